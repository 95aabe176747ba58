// Open of a FIS, FCL or FLL design imports it; File > Export writes the
// knowledge base in the format its file type picks.
#include "shell/design_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "files/kb_fixtures.h"
#include "interop/design_export.h"
#include "interop/design_import.h"
#include "interop/interop_fixtures.h"
#include "interop/original_design.h"
#include "resources/menu_bar.h"
#include "shell/file_choosers.h"
#include "shell_fixture.h"
#include "support/source_dir.h"
#include "support/unprivileged.h"

namespace nevra {
namespace {

// Drives File > Open and File > Export with scripted dialog answers, then checks the boxes shown,
// the state of the app and the files on disk. Import tests go through open_design(), and export
// tests fill app.kb first; where possible the expected result comes from calling the importer or
// exporter directly, so what is tested is the shell's handling and not the conversion. Answers are
// queued before the command that asks for them, because the command runs its dialogs before it
// returns.
constexpr auto kChosen = FileDialogResult::chosen;

class DesignFilesTest : public ShellTest {
 protected:
  // Copies a design of tests/interop/data into the scratch directory and
  // opens it through File > Open.
  void open_design(const std::string& name) {
    write_file(dir.file(name), read_file(source_dir() + "/tests/interop/data/" + name));
    tk.queue_open_file(kChosen, dir.path(), name);
    // Drops what earlier steps such as make_edits() logged, so checks after open_design() see the
    // output of this Open alone.
    tk.clear_log();
    tk.command(kCmdOpen);
  }
};

TEST_F(DesignFilesTest, OpenImportsADesignAndShowsWhatChanged) {
  open_design("hybrid_tipper.fll");
  // The same file imported without the shell gives both the expected knowledge base and the report
  // text the box must show.
  KnowledgeBase expected;
  const ImportResult result = import_design_file(dir.file("hybrid_tipper.fll"), expected);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(tk.transcript_of("note_details("),
            "note_details(\"hybrid_tipper.fll: the design was imported with changes.\",\"" +
                report_text(result.report) + "\")\n");
  // The shell marks an import as unsaved and the direct import does not, so the mark is set by
  // hand to let the whole knowledge bases be compared.
  expected.modified = 1;
  EXPECT_EQ(*app.kb, expected);
  // The name for a later Save is the design's own with the extension changed to .nvb. It is taken
  // here because no such file exists yet.
  EXPECT_EQ(app.kb_file, dir.file("hybrid_tipper.nvb"));
  ASSERT_NE(app.imported_design, nullptr);
  EXPECT_EQ(app.imported_design->num_inputs(), 2);
  EXPECT_EQ(tk.transcript_of("error("), "");
}

TEST_F(DesignFilesTest, AnExactImportShowsNoBoxAndTheSaveQuestionProtectsIt) {
  make_edits();
  tk.queue_ask(1);  // Discard the edits
  open_design("takagi-sugeno_SimpleDimmer.fcl");
  EXPECT_EQ(tk.transcript_of("ask("), kSaveQuestion);
  // The short prefix covers note_details( as well as a plain note.
  EXPECT_EQ(tk.transcript_of("note"), "");
  EXPECT_STREQ(app.kb->input_name(0), "Ambient");
  // An import counts as unsaved even when nothing was lost in it; this is what makes the New below
  // ask.
  EXPECT_EQ(app.kb->modified, 1);
  // The next New asks before the import is lost.
  tk.queue_ask(1);
  // New goes on to open dialog 101 after the question; the script closes it at once so that the
  // command can finish.
  tk.queue_dialog(101, [](ScriptedToolkit& t, Window w) { t.close_window(w); });
  EXPECT_NE(run_command(kCmdNew).find(kSaveQuestion), std::string::npos);
  EXPECT_EQ(app.imported_design, nullptr);
}

TEST_F(DesignFilesTest, ANameThatExistsIsNotTakenForSave) {
  // Occupies the name the import would otherwise take. The design is still imported, but kb_file
  // stays empty, so the user's own file does not become the target of Save.
  write_file(dir.file("takagi-sugeno_SimpleDimmer.nvb"), "mine\n");
  open_design("takagi-sugeno_SimpleDimmer.fll");
  EXPECT_EQ(app.kb_file, "");
  EXPECT_EQ(app.kb->num_inputs, 1);
}

TEST_F(DesignFilesTest, ARefusedDesignSaysWhyAndChangesNothing) {
  make_edits();
  // Copied after the edits, so the comparison also shows that the edits and their modified mark
  // survive the refusal.
  const KnowledgeBase before = *app.kb;
  open_design("octave_linear_tip_calculator.fis");
  EXPECT_EQ(tk.transcript_of("error("),
            "error(\"Cannot import file octave_linear_tip_calculator.fis: output 1 \"Tip\" term "
            "\"TenPercent\": Linear outputs (first-order or other non-constant Sugeno) cannot be "
            "singletons\")\n");
  EXPECT_EQ(*app.kb, before);
  EXPECT_EQ(app.imported_design, nullptr);
}

TEST_F(DesignFilesTest, ExportWritesTheFormatItsFileTypePicks) {
  *app.kb = testing::room_fan();
  app.kb->modified = 1;
  struct Case {
    const char* type;
    const char* name;
    DesignFormat format;
  };
  // The second row gives type fcl to a .txt name, which shows that the file type wins over the
  // extension. The last has no type, so the extension .fcl decides.
  const Case cases[] = {{"fis", "a.fis", DesignFormat::fis},
                        {"fcl", "b.txt", DesignFormat::fcl},
                        {"fll", "c.fll", DesignFormat::fll},
                        {"", "d.fcl", DesignFormat::fcl}};  // a dialog without types: the name
  for (const Case& c : cases) {
    tk.queue_save_file(kChosen, dir.path(), c.name, c.type);
    const std::string transcript = run_command(kCmdExport);
    EXPECT_EQ(transcript.substr(0, transcript.find('\n')),
              "save_file_dlg(\"Export the knowledge base as\",dir=\"" + start_dir +
                  "\",name=\"save.fis\",type=\"fis;fcl;fll\")")
        << c.name;
    // The expected text is made from a fresh room_fan(), so neither the modified mark nor an
    // earlier round may influence what is written.
    EXPECT_EQ(read_file(dir.file(c.name)), export_design(testing::room_fan(), c.format).text)
        << c.name;
    // The choice moved the current directory to the scratch one; without going back, the next
    // round's dialog would not start in start_dir as expected above.
    tk.chg_dir(start_dir);
  }
  // An export is not a save: the knowledge base stays unsaved and takes no file name from it.
  EXPECT_EQ(app.kb->modified, 1);
  EXPECT_EQ(app.kb_file, "");
}

TEST_F(DesignFilesTest, ExportNotesWhatTheFormatCannotSay) {
  ASSERT_TRUE(import_design_text(kSharedSingletonFll, *app.kb).ok);
  // antecedent_code() takes an input and then its term, so (0, 0) is a lo and (1, 0) is b lo. The
  // first rule ends with two antecedents and the second with one.
  app.kb->set_rule_ant(0, 0, antecedent_code(0, 0));
  app.kb->num_rule_ants[0] = 2;
  app.kb->set_rule_ant(0, 1, antecedent_code(1, 0));  // a lo and b lo -> s, b lo -> s
  tk.queue_save_file(kChosen, dir.path(), "s.fis", "fis");
  run_command(kCmdExport);
  // The whole box is compared with a single note, so a second note would fail the test; at(0)
  // throws if there is none.
  EXPECT_EQ(tk.transcript_of("note_details("),
            "note_details(\"s.fis: some parts cannot be written exactly in this format.\",\"" +
                export_design(*app.kb, DesignFormat::fis).notes.at(0) + "\n\")\n");
}

TEST_F(DesignFilesTest, AFailedExportKeepsTheOldFile) {
  // A rename needs write permission on the directory and not on the file, so the 0444 mode alone
  // would not stop a replacement. The export has to refuse by itself.
  write_file(dir.file("old.fll"), "old\n");
  ::chmod(dir.file("old.fll").c_str(), 0444);
  const std::string failures = testing::as_unprivileged_user(
      [&] {
        tk.queue_save_file(kChosen, dir.path(), "old.fll", "fll");
        std::string failed;
        if (run_export_chooser(app) != 1) failed += "the export did not fail; ";
        if (tk.transcript_of("error(") != "error(\"Cannot open file old.fll\")\n")
          failed += "the box said " + tk.transcript_of("error(") + "; ";
        if (read_file(dir.file("old.fll")) != "old\n") failed += "the file changed; ";
        if (dir.names() != std::vector<std::string>{"old.fll"}) failed += "a file was left; ";
        return failed;
      },
      {dir.path(), dir.file("old.fll")});
  EXPECT_EQ(failures, "");
}

}  // namespace
}  // namespace nevra
