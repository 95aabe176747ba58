// Batch replay of a logged CSV file through a knowledge base: the rows of
// IN evaluated as `nevra-cli eval` evaluates crisp inputs, written to OUT
// as IN with one column per output appended.
#pragma once

#include <string>

#include "kb/knowledge_base.h"

namespace nevra::cli {

// Reads IN (a path, or "-" for standard input) and writes OUT (a path, or
// "-" or "" for standard output); returns the exit status.
//
// IN's first row names its columns. Every input must have a column of its
// name (surrounding spaces ignored); further columns are passed through.
// Each row's input values are decimal numbers in the input's units,
// rounded half away from zero and clamped into the input's range as eval
// clamps. Each row of OUT is the row's text as it stood in IN followed by
// ",VALUE" per output, the crisp output, or nothing where no rule carries
// weight; the header gets the outputs' names. An empty line is copied as
// it is.
//
// Memory does not grow with the number of rows. A malformed row writes
// "nevra-cli: IN:LINE: REASON" and returns 1, and OUT is left as it was: a
// file is written through a temporary file that replaces it only when
// every row was good, and for standard output the rows are collected in an
// unnamed temporary file that is copied out only then, so a failed run
// writes nothing there either.
//
// When standard error is a terminal and the run takes more than a second,
// a progress line is shown there and removed at the end.
int replay_csv(const KnowledgeBase& kb, const std::string& in_path, const std::string& out_path);

}  // namespace nevra::cli
