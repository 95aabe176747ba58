// A file written by nevra-cli generate is byte for byte the file the GUI
// writes for the same knowledge base: the GUI opens each example with
// Open, saves it with Save As and Create Text File, and nevra-cli generates
// from the same example.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>

#include "cli/run_cli.h"
#include "codegen/targets.h"
#include "resources/menu_bar.h"
#include "shell/application.h"
#include "shell/file_choosers.h"
#include "shell/menu_commands.h"
#include "shell/task_window.h"
#include "support/scripted_toolkit.h"
#include "support/source_dir.h"
#include "toolkit/app.h"

namespace nevra {
namespace {

using testing::read_file;
using testing::run_cli;

class SameBytesAsGuiTest : public ::testing::Test {
 protected:
  SameBytesAsGuiTest() {
    examples_ = source_dir() + "/examples";
    tk_.start(nevra_config(), [this](Window win, const Event& event) {
      return task_window_handler(app_, win, event);
    });
  }
  ~SameBytesAsGuiTest() override {
    tk_.close_window(tk_.task_window());
    std::filesystem::remove_all(dir_);
  }

  ScriptedToolkit tk_;
  App app_{tk_};
  std::string examples_;
  std::string dir_ = testing::make_temp_dir();
};

TEST_F(SameBytesAsGuiTest, SaveAsAndCreateTextFileMatchGenerate) {
  for (const char* example : {"room_fan.knb", "water_tank.nvb", "greenhouse.nvb"}) {
    SCOPED_TRACE(example);
    tk_.queue_open_file(FileDialogResult::chosen, examples_, example);
    tk_.command(kCmdOpen);
    ASSERT_EQ(tk_.transcript_of("error("), "");
    tk_.queue_save_file(FileDialogResult::chosen, dir_, "gui.nvb");
    tk_.command(kCmdSaveAs);
    tk_.queue_save_file(FileDialogResult::chosen, dir_, "gui.prn");
    tk_.command(kCmdCreateTextFile);
    ASSERT_EQ(tk_.transcript_of("error("), "");

    const std::string file = examples_ + "/" + example;
    const auto nvb = run_cli({"generate", "nvb", file});
    const auto print = run_cli({"generate", "print", file});
    ASSERT_EQ(nvb.status, 0) << nvb.err;
    ASSERT_EQ(print.status, 0) << print.err;
    EXPECT_EQ(nvb.out, read_file(dir_ + "/gui.nvb"));
    EXPECT_EQ(print.out, read_file(dir_ + "/gui.prn"));
  }
}

// Every row of the output-target table is written by a menu command
// (but for the KNB file and PIRAL, which no command issues: their save
// chooser is reached through the kind alone) and by nevra-cli generate,
// and both write the same bytes.
TEST_F(SameBytesAsGuiTest, EveryOutputTargetIsReachableFromTheMenuAndFromGenerate) {
  std::map<int, int> command_of_kind;
  for (const MenuDef& menu : menu_bar())
    for (const MenuItemDef& item : menu.items)
      if (const int kind = save_kind_of_command(item.id)) command_of_kind[kind] = item.id;
  std::filesystem::copy_file(examples_ + "/c/Fuzzy.alg", dir_ + "/Fuzzy.alg");
  const std::string file = examples_ + "/water_tank.nvb";
  tk_.queue_open_file(FileDialogResult::chosen, examples_, "water_tank.nvb");
  tk_.command(kCmdOpen);

  for (const OutputTarget& target : output_targets()) {
    SCOPED_TRACE(target.name);
    const auto command = command_of_kind.find(target.kind);
    const bool without_command =
        std::string_view(target.name) == "knb" || std::string_view(target.name) == "piral";
    EXPECT_EQ(command == command_of_kind.end(), without_command);
    tk_.queue_save_file(FileDialogResult::chosen, dir_, target.default_name);
    if (command != command_of_kind.end()) {
      tk_.command(command->second);
    } else {
      run_save_chooser(app_, target.kind);
    }
    ASSERT_EQ(tk_.transcript_of("error("), "");
    const std::string cli_out = dir_ + "/cli-" + target.default_name;
    const auto generated = run_cli({"generate", target.name, file, "-o", cli_out});
    ASSERT_EQ(generated.status, 0) << generated.err;
    EXPECT_EQ(read_file(cli_out), read_file(dir_ + "/" + target.default_name));
  }
}

}  // namespace
}  // namespace nevra
