// nevra's own command line, and a file given on it opened at start.
#include "shell/start_arguments.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/application.h"
#include "shell_fixture.h"
#include "support/source_dir.h"

namespace nevra {
namespace {

using Action = StartArguments::Action;

// Each row is compared in all three fields, so a help or version row also requires the file to
// stay empty, even when one was given. Help wins over a --version that comes before it. After "--"
// nothing is read as an option, so "--help" there is a file name, and a lone "-" is a file name as
// well.
TEST(StartArguments, ReadsAFileHelpVersionAndRefusesTheRest) {
  struct Case {
    std::vector<const char*> args;
    Action action;
    std::string file;
    std::string error;
  };
  const Case cases[] = {
      {{}, Action::run, "", ""},
      {{"room_fan.nvb"}, Action::run, "room_fan.nvb", ""},
      {{"--", "-odd.nvb"}, Action::run, "-odd.nvb", ""},
      {{"-"}, Action::run, "-", ""},
      {{"--help"}, Action::help, "", ""},
      {{"a.nvb", "-platform", "-h"}, Action::help, "", ""},  // before Qt took its options out
      {{"--version", "a.nvb"}, Action::version, "", ""},
      {{"--version", "--help"}, Action::help, "", ""},
      {{"--verbose"}, Action::wrong, "", "unknown option --verbose"},
      {{"a.nvb", "b.nvb"}, Action::wrong, "", "more than one file given"},
      {{"--", "--help"}, Action::run, "--help", ""},
  };
  for (const Case& c : cases) {
    const StartArguments got = parse_start_arguments(c.args);
    // The empty row has no args[0] to name it by, so it gets a label of its own.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(got.action, c.action);
    EXPECT_EQ(got.file, c.file);
    EXPECT_EQ(got.error, c.error);
  }
}

// The transcript is compared whole, which fixes the order: the file is opened only once the about
// box is done, the current directory moves to the file's own, and the title then shows the bare
// name without its path.
TEST(StartWithFile, OpensItAfterTheAboutBoxAndNamesItInTheTitle) {
  testing::TempDir dir;
  write_file(dir.file("room_fan.nvb"), read_file(example_path("room_fan.nvb")));
  ScriptedToolkit tk;
  EXPECT_EQ(run_nevra(tk, dir.file("room_fan.nvb")), 0);
  EXPECT_EQ(tk.transcript(),
            "start(\"NEVRA\")\n"
            "set_menu_text(TASK,1091,\"-\")\n"
            "menu_enable(TASK,1091,0)\n"
            "about_box()\n"
            "chg_dir(\"" +
                dir.path() +
                "\")\n"
                "set_title(TASK,\"room_fan.nvb - NEVRA\")\n"
                "menu_enable(TASK,1111,0)\n"
                "menu_enable(TASK,1112,0)\n");
  EXPECT_EQ(tk.current_dir(), dir.path());
}

TEST(StartWithFile, AMalformedOrMissingFileIsReportedAsOpenReportsIt) {
  testing::TempDir dir;
  write_file(dir.file("broken.nvb"), "NEVRA\t1.02\nSCALE\tx\n");
  for (const auto& [name, error] :
       {std::pair<std::string, std::string>{"broken.nvb", "error(\"Cannot read file broken.nvb: "},
        {"missing.nvb", "error(\"Cannot open file missing.nvb\")"}}) {
    SCOPED_TRACE(name);
    ScriptedToolkit tk;
    // A file that cannot be opened or read does not end the program with a failure: the run still
    // returns 0.
    EXPECT_EQ(run_nevra(tk, dir.file(name)), 0);
    // rfind with position 0 can match only at the start, so this is a prefix test. It leaves the
    // reason after "broken.nvb: " open.
    EXPECT_EQ(tk.transcript_of("error(").rfind(error, 0), 0u) << tk.transcript();
    EXPECT_EQ(tk.transcript_of("set_title"), "");  // still "NEVRA": no file
  }
}

}  // namespace
}  // namespace nevra
