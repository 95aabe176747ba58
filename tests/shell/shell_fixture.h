// A running task window on the scripted toolkit, a scratch directory for
// the choosers, and stand-in readers and writers for the dispatch tables
// (the chooser mechanics do not depend on what a kind writes).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/application.h"
#include "shell/task_window.h"
#include "support/scripted_toolkit.h"
#include "support/temp_files.h"
#include "toolkit/app.h"
#include "toolkit/file_kinds.h"

namespace nevra {

using testing::read_file;
using testing::write_file;

// Writes "new contents\n".
WriteOutcome write_new_contents(std::FILE* out, const KnowledgeBase& kb,
                                const TargetOptions& options);
// Writes part of a file, then reports a write error.
WriteOutcome write_then_fail(std::FILE* out, const KnowledgeBase& kb, const TargetOptions& options);

// The standard save kinds with every writer replaced by `writer`.
std::vector<OutputTarget> save_kinds_writing_with(TargetWriter writer);
// The standard open kinds with stand-in readers: the first word of the
// file becomes the name of input 0 of a knowledge base with one input; a
// file that begins with "bad" is refused with a reason. Kind 1 reports the
// KNB format and kind 2 the fuzzy system file format, as the real readers
// do for those files.
std::vector<OpenKind> stand_in_open_kinds();
constexpr const char* kStandInReason = "line 1: expected a number, found \"bad\"";

// The transcript line of the save question.
inline const std::string kSaveQuestion =
    "ask(\"Save\",\"Discard\",\"Cancel\",\"The fuzzy system has been modified. Do you want to save "
    "your changes?\")\n";

class ShellTest : public ::testing::Test {
 protected:
  ShellTest();
  ~ShellTest() override;

  // Sends command `id` with a clean transcript and returns the transcript.
  std::string run_command(int id);
  // Marks the knowledge base as holding unsaved edits (one input "Level").
  void make_edits();

  ScriptedToolkit tk;
  App app{tk};
  testing::TempDir dir;
  std::string start_dir;
  std::vector<OutputTarget> save_kinds;
  std::vector<OpenKind> open_kinds;
};

}  // namespace nevra
