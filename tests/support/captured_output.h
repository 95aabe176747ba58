// What a writer writes, captured in memory, and streams that read a text.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace nevra::testing {

// Everything `write` writes to the stream it is given (and closes, as every
// writer does); its result goes to *status when asked for.
std::string written_by(const std::function<int(std::FILE*)>& write, int* status = nullptr);

// A stream that reads `text`; closing it is the reader's job.
std::FILE* stream_of(const std::string& text);

}  // namespace nevra::testing
