// Save writes the knowledge base back to its file in its format, and the
// task window's title names the file and its unsaved edits.
#include <gtest/gtest.h>

#include "document_fixture.h"
#include "files/knb_file.h"
#include "shell/knowledge_base_state.h"

namespace nevra {
namespace {

using SaveTest = DocumentTest;

TEST_F(SaveTest, WritesBackToTheFileItCameFromWithoutAsking) {
  open_example("room_fan.nvb");
  rename_input_in_crisp_inputs("air");
  ASSERT_EQ(app.kb->modified, 1);
  // The whole transcript is compared, so a dialog, question or note during the save would fail
  // here, not just a wrong title.
  EXPECT_EQ(run_command(kCmdSave), "set_title(TASK,\"room_fan.nvb - NEVRA\")\n");
  EXPECT_EQ(read_file(dir.file("room_fan.nvb")), fuzzy_system_file_text(*app.kb));
  EXPECT_EQ(app.kb->modified, 0);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"room_fan.nvb"}));  // no temporary left
}

TEST_F(SaveTest, KeepsAKnbFileAKnbFile) {
  open_example("room_fan.knb");
  // The format is remembered when the file is opened, and Save goes by it; the KNB text expected
  // below would differ if Save fell back to the default NVB kind.
  ASSERT_EQ(app.kb_file_format, FileFormat::knb);
  rename_input_in_crisp_inputs("air");
  tk.command(kCmdSave);
  EXPECT_EQ(read_file(dir.file("room_fan.knb")), knb_file_text(*app.kb));
  EXPECT_EQ(title(), "room_fan.knb - NEVRA");
}

TEST_F(SaveTest, WithNoFileItIsSaveAsAndTheChosenFileBecomesTheFile) {
  make_edits();
  tk.queue_save_file(FileDialogResult::chosen, dir.path(), "first.nvb");
  EXPECT_EQ(run_command(kCmdSave), "save_file_dlg(\"Save NVB knowledge base as:\",dir=\"" +
                                       start_dir + "\",name=\"save.nvb\")\nchg_dir(\"" +
                                       dir.path() + "\")\nset_title(TASK,\"first.nvb - NEVRA\")\n");
  EXPECT_EQ(app.kb_file, dir.file("first.nvb"));
  // The next Save goes to that file without a dialog.
  make_edits();
  // Changes the name make_edits gave, so the second save has new contents to write and a save that
  // did nothing would leave "Level" in the file.
  app.kb->set_input_name(0, "Height");
  // The edits were put straight into the knowledge base, not through a command, so the title never
  // gained its star and saving has no title change to log.
  EXPECT_EQ(run_command(kCmdSave), "");
  EXPECT_EQ(read_file(dir.file("first.nvb")), fuzzy_system_file_text(*app.kb));
}

TEST_F(SaveTest, AfterAnImportItIsSaveAsAndUndoKeepsTheFileUntouched) {
  open_example("room_fan.nvb");
  import_without_rules();
  EXPECT_EQ(title(), "NEVRA");  // the imported design has no file yet
  tk.queue_save_file(FileDialogResult::cancelled);
  // rfind with position 0 is a prefix test; it leaves the directory and the proposed name out of
  // the comparison.
  EXPECT_EQ(run_command(kCmdSave).rfind("save_file_dlg(\"Save NVB knowledge base as:\"", 0), 0u);
  EXPECT_EQ(read_file(dir.file("room_fan.nvb")), read_file(example_path("room_fan.nvb")));
  // Undo takes back the import, which brings back the two rules of the opened design.
  tk.command(kCmdUndo);
  EXPECT_EQ(app.kb->num_rules, 2);
}

TEST_F(SaveTest, AFailedSaveKeepsTheOldFileAndTheModifiedFlag) {
  open_example("room_fan.nvb");
  rename_input_in_crisp_inputs("air");
  // Copies the standard table and replaces just the writers, so the kinds and their names stay as
  // Save expects. Each writer leaves a partial file, closes the stream it was given and reports
  // EOF.
  const std::vector<OutputTarget> failing = [] {
    std::vector<OutputTarget> rows(output_targets().begin(), output_targets().end());
    for (OutputTarget& row : rows)
      row.write = [](std::FILE* out, const KnowledgeBase&, const TargetOptions&) {
        std::fputs("NEVRA\t1.", out);
        std::fclose(out);
        return WriteOutcome{EOF, nullptr};
      };
    return rows;
  }();
  app.save_kinds = failing;
  EXPECT_EQ(run_command(kCmdSave), "error(\"Cannot write file room_fan.nvb\")\n");
  // The old contents survive because the partial text went to another file; the directory check
  // below shows that this file is removed after the failure.
  EXPECT_EQ(read_file(dir.file("room_fan.nvb")), read_file(example_path("room_fan.nvb")));
  EXPECT_EQ(app.kb->modified, 1);
  EXPECT_EQ(title(), "*room_fan.nvb - NEVRA");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"room_fan.nvb"}));
}

TEST_F(SaveTest, TheSaveQuestionsSaveWritesToTheFile) {
  open_example("room_fan.nvb");
  rename_input_in_crisp_inputs("air");
  // Taken before Close, because the knowledge base is empty once the command returns.
  const std::string expected = fuzzy_system_file_text(*app.kb);
  tk.queue_ask(0);  // Save
  const std::string transcript = run_command(kCmdClose);
  EXPECT_EQ(transcript.rfind(kSaveQuestion, 0), 0u) << transcript;
  // The pattern matches both open_file_dlg( and save_file_dlg( lines, but not the ask( line.
  EXPECT_EQ(tk.transcript_of("_dlg("), "");  // no file dialog: it has a file
  EXPECT_EQ(read_file(dir.file("room_fan.nvb")), expected);
}

using TitleTest = DocumentTest;

TEST(TaskWindowTitle, NamesTheFileAndMarksUnsavedEdits) {
  // Without a path there is no name to mark, so the modified flag makes no difference.
  EXPECT_EQ(task_window_title("", false), "NEVRA");
  EXPECT_EQ(task_window_title("", true), "NEVRA");
  EXPECT_EQ(task_window_title("/home/a/room_fan.nvb", false), "room_fan.nvb - NEVRA");
  EXPECT_EQ(task_window_title("/home/a/room_fan.nvb", true), "*room_fan.nvb - NEVRA");
  // A name too long for a title is shortened, never cut inside a character.
  const std::string a66(66, 'a');
  // The name is 79 bytes: 66, then 2 for the accented letter, then 11. With star, dots and " -
  // NEVRA", keeping that letter would take 1+66+2+3+8 = 80 bytes, so the whole letter goes and 78
  // remain; without the star it fits in 79. The literals are split because "b" after \xa9 would be
  // read as another hex digit.
  const std::string long_name = a66 + "\xc3\xa9" + "bcdefgh.nvb";
  EXPECT_EQ(task_window_title("/d/" + long_name, true), "*" + a66 + "... - NEVRA");
  EXPECT_EQ(task_window_title("/d/" + long_name, false), a66 + "\xc3\xa9" + "... - NEVRA");
}

TEST_F(TitleTest, FollowsStartOpenEditSaveAndNew) {
  EXPECT_EQ(title(), "NEVRA");
  open_example("room_fan.nvb");
  EXPECT_EQ(title(), "room_fan.nvb - NEVRA");
  delete_first_rule();
  EXPECT_EQ(title(), "*room_fan.nvb - NEVRA");
  tk.command(kCmdSave);
  EXPECT_EQ(title(), "room_fan.nvb - NEVRA");
  // Store in a membership function window is seen though it is no menu
  // command of the task window.
  store_output_mf_name("quick");
  EXPECT_EQ(title(), "*room_fan.nvb - NEVRA");
  // The store above left unsaved edits, so New asks first and needs this answer before its input
  // fields dialog opens.
  tk.queue_ask(1);  // Discard
  tk.queue_dialog(101, [](ScriptedToolkit&, Window) {});
  tk.command(kCmdNew);
  EXPECT_EQ(title(), "NEVRA");
}

}  // namespace
}  // namespace nevra
