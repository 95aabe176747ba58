// A file written by nevra-cli generate is byte for byte the file the GUI
// writes for the same knowledge base: the GUI opens each example with
// Open, saves it with Save As and Create Text File, and nevra-cli generates
// from the same example.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli/run_cli.h"
#include "resources/menu_bar.h"
#include "shell/application.h"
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

}  // namespace
}  // namespace nevra
