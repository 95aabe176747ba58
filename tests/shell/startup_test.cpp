// Start-up, the task window's lifecycle and the ways the program ends.
#include <gtest/gtest.h>

#include "resources/menu_bar.h"
#include "shell/application.h"
#include "shell_fixture.h"
#include "support/scripted_toolkit.h"

namespace nevra {
namespace {

// Without a file the transcript goes straight from the about box to disabling items 1111 and 1112,
// with no chg_dir and no set_title in between.
TEST(StartUp, ShowsTheAboutBoxWithTheTemplateItemDisabled) {
  ScriptedToolkit tk;
  EXPECT_EQ(run_nevra(tk), 0);
  EXPECT_EQ(tk.transcript(),
            "start(\"NEVRA\")\n"
            "set_menu_text(TASK,1091,\"-\")\n"
            "menu_enable(TASK,1091,0)\n"
            "about_box()\n"
            "menu_enable(TASK,1111,0)\n"
            "menu_enable(TASK,1112,0)\n");
  EXPECT_EQ(tk.menu_text(kCmdTemplate), "-");
  EXPECT_FALSE(tk.menu_enabled(kCmdTemplate));
}

TEST(StartUp, ConfiguresTheMenuBarAboutBoxAndNames) {
  const AppConfig config = nevra_config();
  EXPECT_EQ(config.menu_bar_id, 1064);
  EXPECT_EQ(config.about_box_id, 107);
  EXPECT_EQ(config.base_appl_name, "NVR");
  EXPECT_EQ(config.appl_name, "NEVRA");
  EXPECT_EQ(config.taskwin_title, "NEVRA");
}

using TaskWindowTest = ShellTest;

TEST_F(TaskWindowTest, StartsWithAnEmptyUnmodifiedKnowledgeBase) {
  ASSERT_NE(app.kb, nullptr);
  EXPECT_TRUE(*app.kb == KnowledgeBase());
  EXPECT_EQ(app.kb->modified, 0);
  // An input slot that nothing has named yet reads as "~", not as an empty string.
  EXPECT_STREQ(app.kb->input_name(7), "~");
}

// The first allocation fails, yet both error messages appear, one for the inputs and one for the
// outputs, before the window is closed. The about box is never reached and the run returns 1,
// where a start that only failed to read its file returns 0.
TEST(StartUp, EndsCleanlyWhenTheKnowledgeBaseCannotBeAllocated) {
  ScriptedToolkit tk;
  tk.fail_alloc(1);
  EXPECT_EQ(run_nevra(tk), 1);
  EXPECT_EQ(tk.transcript(),
            "start(\"NEVRA\")\n"
            "set_menu_text(TASK,1091,\"-\")\n"
            "menu_enable(TASK,1091,0)\n"
            "mem_alloc failed\n"
            "error(\"xvt_malloc failed for struct In *Inputs\")\n"
            "error(\"xvt_malloc failed for struct Out *Outputs\")\n"
            "close_window(TASK)\n");
  EXPECT_FALSE(tk.is_open(tk.task_window()));
}

TEST(StartUp, CommandsAfterAFailedAllocationTouchNothing) {
  ScriptedToolkit tk;
  App app(tk);
  tk.fail_alloc(1);
  // The test starts the toolkit itself instead of calling run_nevra, so that app outlives the
  // failed start and can be inspected and sent further events.
  tk.start(nevra_config(),
           [&](Window w, const Event& e) { return task_window_handler(app, w, e); });
  EXPECT_EQ(app.kb, nullptr);
  EXPECT_TRUE(app.start_failed);
  // Straight to the handler: a toolkit may still deliver a queued event.
  tk.clear_log();
  // app.kb is null here, so the handler has to leave both the command and the destroy event before
  // it uses the knowledge base or calls the toolkit.
  task_window_handler(app, tk.task_window(), Event::command(kCmdSaveAs));
  task_window_handler(app, tk.task_window(), Event::of(EventKind::destroy));
  EXPECT_EQ(tk.transcript(), "");
}

TEST_F(TaskWindowTest, QuitAsksOnceAboutUnsavedEditsAndCloses) {
  make_edits();
  // The answer is queued first because the question comes up while the command runs. Exact
  // comparison of the transcript shows that it is asked once.
  tk.queue_ask(1);  // Discard
  EXPECT_EQ(run_command(kCmdQuit), kSaveQuestion + "close_window(TASK)\n");
  EXPECT_EQ(app.kb, nullptr);  // released by the destroy event
}

TEST_F(TaskWindowTest, CloseBoxIsTheQuitCommand) {
  make_edits();
  tk.queue_ask(1);
  tk.clear_log();
  tk.send(tk.task_window(), Event::of(EventKind::close));
  EXPECT_EQ(tk.transcript(), kSaveQuestion + "close_window(TASK)\n");
  EXPECT_EQ(app.kb, nullptr);
}

// A query only asks whether quitting is acceptable, so the answer is quit_ok() and the window
// stays open even with unsaved edits.
TEST_F(TaskWindowTest, EnvironmentQuitQueryIsAcceptedWithoutAQuestion) {
  make_edits();
  tk.send(tk.task_window(), Event::quit(true));
  EXPECT_EQ(tk.transcript(), "quit_ok()\n");
  EXPECT_TRUE(tk.is_open(tk.task_window()));
}

// This quit is an order and not a request: the window closes with no save question, and the
// unsaved edits go with the knowledge base.
TEST_F(TaskWindowTest, QuitThatIsNotAQueryClosesTheTaskWindow) {
  make_edits();
  tk.send(tk.task_window(), Event::quit(false));
  EXPECT_EQ(tk.transcript(), "close_window(TASK)\n");
  EXPECT_EQ(app.kb, nullptr);
}

TEST_F(TaskWindowTest, AboutCommandShowsTheAboutBox) {
  EXPECT_EQ(run_command(kCmdAbout), "about_box()\n");
}

}  // namespace
}  // namespace nevra
