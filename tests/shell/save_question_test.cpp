// The save question of clearing: only a save that succeeded or "Discard"
// ends it, and the knowledge base is cleared afterwards in every case.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "resources/menu_bar.h"
#include "shell_fixture.h"

namespace nevra {
namespace {

// Answers are button positions in the order the question lists them: Save 0, Discard 1, Cancel 2.
constexpr int kSave = 0;
constexpr int kDiscard = 1;
constexpr auto kChosen = FileDialogResult::chosen;

// Replaces @DIR@ by the scratch directory and @CWD@ by the current one.
std::string expand(std::string text, const std::string& dir, const std::string& cwd) {
  // The search restarts at the beginning after each replacement, so a value must not contain its
  // own key or the loop would not end.
  for (auto [key, value] : {std::pair{std::string("@DIR@"), dir}, {"@CWD@", cwd}})
    for (std::size_t at; (at = text.find(key)) != std::string::npos;)
      text.replace(at, key.size(), value);
  return text;
}

// Holds placeholders because the directories are known only while a test runs; @CWD@ is where the
// file dialog starts.
const std::string kDialog =
    "save_file_dlg(\"Save NVB knowledge base as:\",dir=\"@CWD@\",name=\"save.nvb\")\n";

// One path through the question. The answers are queued before the command runs and used up in
// that order; the transcript still holds the placeholders.
struct Branch {
  const char* what;
  std::function<void(ScriptedToolkit&, const std::string& dir)> answers;
  std::string transcript;
  bool saved;  // save.nvb was written in the scratch directory
};

using SaveQuestionTest = ShellTest;

TEST_F(SaveQuestionTest, EveryBranchEndsWithAClearedKnowledgeBase) {
  std::filesystem::create_directory(dir.file("folder"));
  const Branch branches[] = {
      {"discard", [](ScriptedToolkit& t, const std::string&) { t.queue_ask(kDiscard); },
       kSaveQuestion, false},
      {"save",
       [](ScriptedToolkit& t, const std::string& d) {
         t.queue_ask(kSave);
         t.queue_save_file(kChosen, d, "save.nvb");
       },
       kSaveQuestion + kDialog + "chg_dir(\"@DIR@\")\n", true},
      {"a cancelled save asks again",
       [](ScriptedToolkit& t, const std::string&) {
         t.queue_ask(kSave);
         t.queue_save_file(FileDialogResult::cancelled);
         t.queue_ask(kDiscard);
       },
       kSaveQuestion + kDialog + kSaveQuestion, false},
      {"a failed file dialog asks again",
       [](ScriptedToolkit& t, const std::string& d) {
         t.queue_ask(kSave);
         t.queue_save_file(FileDialogResult::failed);
         t.queue_ask(kSave);
         t.queue_save_file(kChosen, d, "save.nvb");
       },
       kSaveQuestion + kDialog + "error(\"Error getting file name.\")\n" + kSaveQuestion + kDialog +
           "chg_dir(\"@DIR@\")\n",
       true},
      {"a file that cannot be opened asks again",
       [](ScriptedToolkit& t, const std::string& d) {
         t.queue_ask(kSave);
         // The directory change is logged before the file is opened, so it appears even for a
         // directory that does not exist. The next row gets past opening and fails later, hence
         // its different message.
         t.queue_save_file(kChosen, d + "/missing", "save.nvb");
         t.queue_ask(kDiscard);
       },
       kSaveQuestion + kDialog + "chg_dir(\"@DIR@/missing\")\n" +
           "error(\"Cannot open file save.nvb\")\n" + kSaveQuestion,
       false},
      {"a file that cannot be written asks again",
       [](ScriptedToolkit& t, const std::string& d) {
         t.queue_ask(kSave);
         t.queue_save_file(kChosen, d, "folder");  // a directory cannot be replaced by a file
         t.queue_ask(kDiscard);
       },
       kSaveQuestion + kDialog + "chg_dir(\"@DIR@\")\n" + "error(\"Cannot write file folder\")\n" +
           kSaveQuestion,
       false},
  };
  for (const Branch& branch : branches) {
    SCOPED_TRACE(branch.what);
    // Removes what an earlier branch saved, so the existence check below speaks for this branch
    // alone.
    std::filesystem::remove(dir.file("save.nvb"));
    // Clearing also forgets the file: after the branch that saves to save.nvb, the later rows
    // still expect Save to show the file dialog.
    make_edits();
    branch.answers(tk, dir.path());
    // Read before the command, since a chosen file moves the current directory during it. The
    // first dialog starts in the original directory, but after the "save" branch the next one
    // starts in the scratch directory.
    const std::string cwd = tk.current_dir();
    EXPECT_EQ(run_command(kCmdClose), expand(branch.transcript, dir.path(), cwd));
    EXPECT_EQ(std::filesystem::exists(dir.file("save.nvb")), branch.saved);
    EXPECT_TRUE(*app.kb == KnowledgeBase());
    EXPECT_EQ(app.kb->modified, 0);
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"folder"}));  // no temporary file left behind
}

// Cancel (Escape, the close box) abandons whatever asked: no file dialog,
// no note, no window closed, the edits and their flag kept.
TEST_F(SaveQuestionTest, CancelAbandonsTheCommandThatAsked) {
  constexpr int kCancel = 2;
  const struct {
    const char* what;
    std::function<void()> ask;
  } askers[] = {
      {"Quit", [&] { tk.command(kCmdQuit); }},
      {"New", [&] { tk.command(kCmdNew); }},
      {"Close", [&] { tk.command(kCmdClose); }},
      {"Open",
       [&] {
         write_file(dir.file("plant.nvb"), "Pressure\n");
         tk.queue_open_file(kChosen, dir.path(), "plant.nvb");
         tk.command(kCmdOpen);
       }},
      {"the close box", [&] { tk.send(tk.task_window(), Event::of(EventKind::close)); }},
  };
  // All rows use the same task window, so each also relies on the earlier ones having left it
  // open.
  for (const auto& asker : askers) {
    SCOPED_TRACE(asker.what);
    make_edits();
    const KnowledgeBase before = *app.kb;
    tk.queue_ask(kCancel);
    tk.clear_log();
    asker.ask();
    // Equality with a single line also shows that the question is asked just once.
    EXPECT_EQ(tk.transcript_of("ask("), kSaveQuestion);
    // Names save_file_dlg in full because the Open row rightly logs its own open_file_dlg line.
    for (const char* none : {"note(", "create_res", "save_file_dlg", "close_window", "error("})
      EXPECT_EQ(tk.transcript_of(none), "") << none;
    EXPECT_TRUE(*app.kb == before);
    EXPECT_EQ(app.kb->modified, 1);
    EXPECT_TRUE(tk.is_open(tk.task_window()));
  }
}

// Cancel after a save that did not happen still keeps the edits.
TEST_F(SaveQuestionTest, CancelAfterACancelledSaveKeepsTheEdits) {
  make_edits();
  const KnowledgeBase before = *app.kb;
  tk.queue_ask(kSave);
  tk.queue_save_file(FileDialogResult::cancelled);
  tk.queue_ask(2);
  // A cancelled dialog does not change the directory, so it does not matter whether current_dir()
  // is read before or after the command runs.
  EXPECT_EQ(run_command(kCmdQuit),
            kSaveQuestion + expand(kDialog, dir.path(), tk.current_dir()) + kSaveQuestion);
  EXPECT_TRUE(*app.kb == before);
  EXPECT_TRUE(tk.is_open(tk.task_window()));
}

TEST_F(SaveQuestionTest, NotAskedWithoutUnsavedEdits) {
  // The modified flag stays 0, so this shows that the question depends on the flag and not on
  // whether there is content; Close still clears it.
  app.kb->num_inputs = 1;  // present but saved
  EXPECT_EQ(run_command(kCmdClose), "");
  EXPECT_TRUE(*app.kb == KnowledgeBase());
}

}  // namespace
}  // namespace nevra
