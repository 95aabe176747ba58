#include "shell_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace nevra {

WriteOutcome write_new_contents(std::FILE* out, const KnowledgeBase&, const TargetOptions&) {
  std::fputs("new contents\n", out);
  // Returns the result of fclose, so an error while flushing the buffered text is reported as a
  // failed write.
  return {std::fclose(out), nullptr};
}

WriteOutcome write_then_fail(std::FILE* out, const KnowledgeBase&, const TargetOptions&) {
  std::fputs("new con", out);
  std::fclose(out);
  return {EOF, nullptr};
}

std::vector<OutputTarget> save_kinds_writing_with(TargetWriter writer) {
  std::vector<OutputTarget> kinds(output_targets().begin(), output_targets().end());
  for (OutputTarget& kind : kinds) kind.write = writer;
  return kinds;
}

namespace {

template <FileFormat kFormat>
ReadResult read_stand_in(std::FILE* in, KnowledgeBase& kb) {
  char word[40] = "";
  // Reads at most 39 characters, leaving room for the terminator in the 40-byte buffer. An empty
  // file yields an empty name, which is accepted.
  const int fields = std::fscanf(in, "%39s", word);
  std::fclose(in);
  const std::string name = fields == 1 ? word : "";
  // Refuses before clear(), so a failed read leaves the knowledge base as it was.
  if (name.rfind("bad", 0) == 0) return ReadResult::failure(kStandInReason, kFormat);
  kb.clear();
  kb.num_inputs = 1;
  kb.set_input_name(0, name);
  if (kFormat == FileFormat::knb) kb.modified = 0;
  return ReadResult{true, "", kFormat};
}

}  // namespace

std::vector<OpenKind> stand_in_open_kinds() {
  std::vector<OpenKind> kinds(standard_open_kinds().begin(), standard_open_kinds().end());
  kinds[0].read = read_stand_in<FileFormat::knb>;
  kinds[1].read = read_stand_in<FileFormat::fuzzy_system>;
  return kinds;
}

ShellTest::ShellTest()
    : save_kinds(save_kinds_writing_with(write_new_contents)), open_kinds(stand_in_open_kinds()) {
  app.save_kinds = save_kinds;
  app.open_kinds = open_kinds;
  // Kept because choosers move the current directory later, while tests still need the one the
  // first dialog starts in.
  start_dir = tk.current_dir();
  tk.start(nevra_config(),
           [this](Window win, const Event& event) { return task_window_handler(app, win, event); });
  tk.clear_log();
}

ShellTest::~ShellTest() {
  tk.close_window(tk.task_window());  // its destroy event releases the knowledge base
  EXPECT_EQ(tk.pending_answers(), 0u) << "scripted answers left unused";
}

std::string ShellTest::run_command(int id) {
  tk.clear_log();
  tk.command(id);
  return tk.transcript();
}

void ShellTest::make_edits() {
  app.kb->num_inputs = 1;
  app.kb->set_input_name(0, "Level");
  app.kb->modified = 1;
}

}  // namespace nevra
