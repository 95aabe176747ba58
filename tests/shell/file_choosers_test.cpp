// The open and save choosers: file kinds, the current directory, the
// error boxes, and saving through a temporary file.
#include "shell/file_choosers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "resources/menu_bar.h"
#include "shell_fixture.h"
#include "support/unprivileged.h"

namespace nevra {
namespace {

constexpr auto kChosen = FileDialogResult::chosen;
constexpr auto kCancelled = FileDialogResult::cancelled;

using FileChooserTest = ShellTest;

// What the save dialog must propose for one file kind, and the menu command that leads to it.
struct SaveKindRow {
  int kind;
  int command;  // 0: no menu command asks for this kind
  const char* default_name;
  const char* prompt;
};

// clang-format off
constexpr SaveKindRow kSaveKindRows[] = {
    {1,  0,                  "save.knb",     "Save KNB knowledge base as:"},
    {2,  kCmdSaveAs,         "save.nvb",     "Save NVB knowledge base as:"},
    {3,  kCmdCreateTextFile, "save.prn",     "Save Print File as:"},
    {4,  kCmdVarda,          "VARDA.asm",    "Save VARDA File as:"},
    {5,  kCmdTolma,          "TOLMA.asm",    "Save TOLMA File as:"},
    {6,  kCmdSerin,          "SERIN.asm",    "Save SERIN File as:"},
    {7,  kCmdKadex,          "KADEX.asm",    "Save KADEX File as:"},
    {8,  kCmdAnsiC,          "Fuzzy.c",      "Save ANSI C File as:"},
    {9,  kCmdTemplate,       "Template.asm", "Save Assembly File as:"},
    {10, 0,                  "PIRAL.asm",    "Save PIRAL File as:"},
};
// clang-format on

TEST_F(FileChooserTest, EachSaveKindProposesItsNameAndPromptAndCancelWritesNothing) {
  // A kind added to output_targets() without a row in the table fails here instead of going
  // untested.
  ASSERT_EQ(output_targets().size(), std::size(kSaveKindRows));
  for (const SaveKindRow& row : kSaveKindRows) {
    SCOPED_TRACE(row.default_name);
    tk.queue_save_file(kCancelled);
    tk.clear_log();
    // Kinds 1 and 10 have no command, so the chooser is called directly for them; that also shows
    // that a cancel returns 1.
    if (row.command != 0)
      tk.command(row.command);
    else
      EXPECT_EQ(run_save_chooser(app, row.kind), 1);
    // The full transcript is compared, so a cancel must show no error box and change no directory.
    EXPECT_EQ(tk.transcript(), std::string("save_file_dlg(\"") + row.prompt + "\",dir=\"" +
                                   start_dir + "\",name=\"" + row.default_name + "\")\n");
  }
  EXPECT_EQ(tk.current_dir(), start_dir);
  EXPECT_TRUE(dir.names().empty());
}

TEST_F(FileChooserTest, EachOpenKindShowsItsPromptWithoutAName) {
  const std::pair<int, const char*> rows[] = {{1, "Select KNB knowledge base file..."},
                                              {2, "Select NVB knowledge base file..."}};
  for (const auto& [kind, prompt] : rows) {
    tk.queue_open_file(kCancelled);
    tk.clear_log();
    // A cancelled open returns 0, unlike a cancelled save, which returns 1.
    EXPECT_EQ(run_open_chooser(app, kind), 0);
    EXPECT_EQ(tk.transcript(), std::string("open_file_dlg(\"") + prompt + "\",dir=\"" + start_dir +
                                   "\",name=\"\")\n");
  }
  // Open asks for kind 2.
  tk.queue_open_file(kCancelled);
  EXPECT_NE(run_command(kCmdOpen).find("Select NVB knowledge base file..."), std::string::npos);
}

TEST_F(FileChooserTest, AChoiceMakesItsDirectoryTheDefaultOfTheNextChooser) {
  tk.queue_save_file(kChosen, dir.path(), "plant.prn");
  EXPECT_EQ(run_save_chooser(app, kPrintKind), 0);
  EXPECT_EQ(tk.current_dir(), dir.path());
  EXPECT_EQ(read_file(dir.file("plant.prn")), "new contents\n");
  // This second dialog is cancelled because only the directory it starts in matters.
  tk.queue_save_file(kCancelled);
  EXPECT_EQ(run_command(kCmdSaveAs), "save_file_dlg(\"Save NVB knowledge base as:\",dir=\"" +
                                         dir.path() + "\",name=\"save.nvb\")\n");
}

// Unlike a cancel, a dialog that fails gets an error box. Both choosers use the same text, and the
// current directory stays as it was.
TEST_F(FileChooserTest, AFailedFileDialogIsReported) {
  tk.queue_save_file(FileDialogResult::failed);
  tk.queue_open_file(FileDialogResult::failed);
  EXPECT_EQ(run_save_chooser(app, kFuzzySystemKind), 1);
  run_open_chooser(app, kFuzzySystemKind);
  EXPECT_EQ(tk.transcript_of("error("),
            "error(\"Error getting file name.\")\nerror(\"Error getting file name.\")\n");
  EXPECT_EQ(tk.current_dir(), start_dir);
}

TEST_F(FileChooserTest, AFileThatCannotBeOpenedIsReportedByName) {
  // This folder is never created, so the output file cannot be opened. The box names the file
  // without its directory.
  tk.queue_save_file(kChosen, dir.file("no such folder"), "out.asm");
  tk.queue_open_file(kChosen, dir.path(), "absent.nvb");
  EXPECT_EQ(run_save_chooser(app, kTolmaKind), 1);
  run_open_chooser(app, kFuzzySystemKind);
  EXPECT_EQ(tk.transcript_of("error("),
            "error(\"Cannot open file out.asm\")\nerror(\"Cannot open file absent.nvb\")\n");
  EXPECT_TRUE(*app.kb == KnowledgeBase());
}

TEST_F(FileChooserTest, AFailedWriteLeavesTheOldFileAndTheModifiedFlag) {
  // The length is given because the text holds a NUL byte: 3 for "old", 2 for the line end, 4 for
  // "file", then the NUL and 0xff make 11. Without it the string would stop at 9 bytes.
  const std::string old_bytes("old\r\nfile\0\xff", 11);
  write_file(dir.file("save.nvb"), old_bytes);
  make_edits();
  // This writer produces some output before it fails, so the old file survives only if the new
  // bytes went somewhere else first.
  save_kinds = save_kinds_writing_with(write_then_fail);
  app.save_kinds = save_kinds;
  tk.queue_save_file(kChosen, dir.path(), "save.nvb");
  EXPECT_EQ(run_save_chooser(app, kFuzzySystemKind), 1);
  EXPECT_EQ(tk.transcript_of("error("), "error(\"Cannot write file save.nvb\")\n");
  EXPECT_EQ(read_file(dir.file("save.nvb")), old_bytes);
  // The old file is alone in the directory: the temporary file must be removed after a failure
  // too.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"save.nvb"}));
  EXPECT_EQ(app.kb->modified, 1);
}

TEST_F(FileChooserTest, AFailedRenameRestoresTheFlagTheWriterCleared) {
  // A directory under the target's name lets the temporary file be written in full and then makes
  // the rename fail, since a file cannot replace a directory.
  std::filesystem::create_directory(dir.file("save.nvb"));
  make_edits();
  tk.queue_save_file(kChosen, dir.path(), "save.nvb");
  EXPECT_EQ(run_save_chooser(app, kFuzzySystemKind), 1);
  EXPECT_EQ(tk.transcript_of("error("), "error(\"Cannot write file save.nvb\")\n");
  // The writer had succeeded and cleared the flag by then. Left at 0, it would let the edits be
  // dropped later without a question.
  EXPECT_EQ(app.kb->modified, 1);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"save.nvb"}));
}

TEST_F(FileChooserTest, ASaveReplacesTheFileAndKeepsItsPermissions) {
  // Longer than the new contents, so any old bytes left at the end would show in the comparison.
  write_file(dir.file("save.nvb"), "old contents, longer than the new ones\n");
  ::chmod(dir.file("save.nvb").c_str(), 0640);
  make_edits();
  tk.queue_save_file(kChosen, dir.path(), "save.nvb");
  EXPECT_EQ(run_save_chooser(app, kFuzzySystemKind), 0);
  EXPECT_EQ(read_file(dir.file("save.nvb")), "new contents\n");
  EXPECT_EQ(app.kb->modified, 0);
  struct stat st;
  ASSERT_EQ(::stat(dir.file("save.nvb").c_str(), &st), 0);
  // The mask removes the file type bits. 0640 differs from the 0644 a new file gets under the
  // common umask 022, so it shows that the old mode was carried over.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"save.nvb"}));
}

TEST_F(FileChooserTest, ANewFileGetsTheUsualPermissions) {
  // Fixes the umask so that the result does not depend on who runs the test: 0666 without 022 is
  // 0644. It applies to the whole process, so it is put back before any ASSERT can end the test.
  const mode_t mask = ::umask(022);
  tk.queue_save_file(kChosen, dir.path(), "VARDA.asm");
  EXPECT_EQ(run_save_chooser(app, kVardaKind), 0);
  ::umask(mask);
  struct stat st;
  ASSERT_EQ(::stat(dir.file("VARDA.asm").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FileChooserTest, SavingThroughALinkReplacesTheFileItPointsTo) {
  write_file(dir.file("real.nvb"), "old\n");
  // The target is relative, so it is resolved from the link's own directory and not from the
  // current one.
  std::filesystem::create_symlink("real.nvb", dir.file("link.nvb"));
  tk.queue_save_file(kChosen, dir.path(), "link.nvb");
  EXPECT_EQ(run_save_chooser(app, kFuzzySystemKind), 0);
  // A rename onto the link's path would replace the link itself and leave real.nvb old, so both
  // the link and the file behind it are checked.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.nvb")));
  EXPECT_EQ(read_file(dir.file("real.nvb")), "new contents\n");
}

// Write protection does not hold for root: the save runs as an
// unprivileged user.
TEST_F(FileChooserTest, AWriteProtectedFileIsNotReplaced) {
  // Replacing a file by rename depends on the directory's permissions, so its 0444 mode would not
  // prevent it. The chooser must find the protection itself and report that the file cannot be
  // opened.
  write_file(dir.file("save.nvb"), "protected\n");
  ::chmod(dir.file("save.nvb").c_str(), 0444);
  const std::string failures = testing::as_unprivileged_user(
      [&] {
        tk.queue_save_file(kChosen, dir.path(), "save.nvb");
        std::string failed;
        if (run_save_chooser(app, kFuzzySystemKind) != 1) failed += "the save did not fail; ";
        if (tk.transcript_of("error(") != "error(\"Cannot open file save.nvb\")\n")
          failed += "the box said " + tk.transcript_of("error(") + "; ";
        if (read_file(dir.file("save.nvb")) != "protected\n") failed += "the file changed; ";
        if (dir.names() != std::vector<std::string>{"save.nvb"}) failed += "a file was left; ";
        return failed;
      },
      {dir.path(), dir.file("save.nvb")});
  EXPECT_EQ(failures, "");
}

// ---- Reading ----

TEST_F(FileChooserTest, AMalformedFileKeepsTheKnowledgeBaseAndSaysWhy) {
  make_edits();
  // Taken after the edits, so equality means the failed read touched neither the edits nor the
  // modified flag.
  const KnowledgeBase before = *app.kb;
  write_file(dir.file("plant.nvb"), "bad file\n");
  tk.queue_open_file(kChosen, dir.path(), "plant.nvb");
  run_open_chooser(app, kFuzzySystemKind);
  EXPECT_EQ(tk.transcript_of("error("),
            std::string("error(\"Cannot read file plant.nvb: ") + kStandInReason + "\")\n");
  EXPECT_TRUE(*app.kb == before);
}

TEST_F(FileChooserTest, AFuzzySystemFileReplacesAnUnmodifiedKnowledgeBaseWithoutAQuestion) {
  write_file(dir.file("plant.nvb"), "Pressure\n");
  tk.queue_open_file(kChosen, dir.path(), "plant.nvb");
  // The exact transcript leaves no room for an ask( line, and it fixes the order: the directory
  // changes first, then the title takes the new name.
  EXPECT_EQ(run_command(kCmdOpen), "open_file_dlg(\"Select NVB knowledge base file...\",dir=\"" +
                                       start_dir + "\",name=\"\")\nchg_dir(\"" + dir.path() +
                                       "\")\nset_title(TASK,\"plant.nvb - NEVRA\")\n");
  EXPECT_STREQ(app.kb->input_name(0), "Pressure");
  EXPECT_EQ(app.kb->modified, 0);
}

TEST_F(FileChooserTest, AFuzzySystemFileAsksTheSaveQuestionBeforeReplacingEdits) {
  make_edits();
  write_file(dir.file("plant.nvb"), "Pressure\n");
  tk.queue_open_file(kChosen, dir.path(), "plant.nvb");
  tk.queue_ask(1);  // Discard
  run_open_chooser(app, kFuzzySystemKind);
  EXPECT_EQ(tk.transcript_of("ask("), kSaveQuestion);
  EXPECT_STREQ(app.kb->input_name(0), "Pressure");
  // The file just read is the saved state, so the flag is 0 although the edits before it were
  // discarded.
  EXPECT_EQ(app.kb->modified, 0);
}

TEST_F(FileChooserTest, AKnbFileAsksTheSaveQuestionBeforeReplacingEdits) {
  make_edits();
  write_file(dir.file("plant.knb"), "Flow\n");
  tk.queue_open_file(kChosen, dir.path(), "plant.knb");
  // Answering Save opens a save chooser inside the open, so that dialog needs its own queued
  // answer. The edits are written before the file's contents replace them.
  tk.queue_ask(0);  // Save: the edits go to edits.nvb first
  tk.queue_save_file(kChosen, dir.path(), "edits.nvb");
  run_open_chooser(app, kKnbKind);
  EXPECT_EQ(tk.transcript_of("ask("), kSaveQuestion);
  EXPECT_EQ(read_file(dir.file("edits.nvb")), "new contents\n");
  EXPECT_STREQ(app.kb->input_name(0), "Flow");
  EXPECT_EQ(app.kb->modified, 0);
}

// The file is read before the question is put, so a user is not asked to give up edits for a file
// that cannot be loaded. The input name from before the open is still there afterwards.
TEST_F(FileChooserTest, AMalformedKnbFileAsksNothing) {
  make_edits();
  write_file(dir.file("plant.knb"), "bad\n");
  tk.queue_open_file(kChosen, dir.path(), "plant.knb");
  run_open_chooser(app, kKnbKind);
  EXPECT_EQ(tk.transcript_of("ask("), "");
  EXPECT_STREQ(app.kb->input_name(0), "Level");
}

}  // namespace
}  // namespace nevra
