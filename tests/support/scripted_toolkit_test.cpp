#include "support/scripted_toolkit.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace nevra {
namespace {

// Two edit fields are needed so that focus can move from one to the other. These tables are
// constants at namespace scope because the toolkit keeps pointers to the registered resources,
// which must outlive it.
constexpr ControlDef kControls[] = {
    {1, ControlKind::push_button, 10, 10, 40, 12, "OK", true},
    {2, ControlKind::edit_field, 10, 30, 40, 11, "NAME"},
    {3, ControlKind::list_button, 10, 50, 40, 59, ""},
    {4, ControlKind::edit_field, 10, 70, 40, 11, "MIN"},
};
constexpr ResourceDef kDialog{901, "DLG_901", ResourceKind::dialog, "Test", 0, 0, 100, 90,
                              2,   kControls};
constexpr ResourceDef kWindow{902, "WIN_902", ResourceKind::window, "Plot", 0, 0, 50, 40, 2, {}};

class ScriptedToolkitTest : public ::testing::Test {
 protected:
  ScriptedToolkitTest() {
    tk.add_test_resource(kDialog);
    tk.add_test_resource(kWindow);
  }
  ScriptedToolkit tk;
  std::vector<std::string> events;
  // Encodes an event as its kind number, with control id and notification added for control
  // events: focus gained on field 2 becomes "4:2:3+". The numbers are enumerator values, so
  // reordering those enums changes the expected strings. The handler never closes a window itself.
  EventHandler recorder() {
    return [this](Window, const Event& e) {
      std::string s = std::to_string(static_cast<int>(e.kind));
      if (e.kind == EventKind::control)
        s += ":" + std::to_string(e.ctl.id) + ":" + std::to_string(static_cast<int>(e.ctl.notify)) +
             (e.ctl.notify == ControlNotify::edit_focus ? (e.ctl.focus_gained ? "+" : "-") : "");
      events.push_back(s);
      return 0L;
    };
  }
};

TEST_F(ScriptedToolkitTest, ModalDialogRunsItsDriverAndRecordsATranscript) {
  tk.queue_dialog(901, [](ScriptedToolkit& t, Window dlg) {
    t.set_title(t.get_ctl_window(dlg, 2), "Level");
    t.list_add(t.get_ctl_window(dlg, 3), -1, "one");
    t.list_add(t.get_ctl_window(dlg, 3), 0, "zero");
    t.choose(dlg, 3, 1);
    t.focus(dlg, 2);
    t.focus(dlg, 4);
    EXPECT_EQ(t.text(dlg, 2), "Level");
    EXPECT_EQ(t.lines(dlg, 3), (std::vector<std::string>{"zero", "one"}));
    EXPECT_EQ(t.list_get_sel_index(t.get_ctl_window(dlg, 3)), 1);
    // The recorder ignores the button, so the dialog is still open when the driver returns. The
    // toolkit then closes it, which gives the last transcript line and the final destroy event.
    t.press(dlg, 1);
  });
  tk.create_res_dialog(901, recorder());
  // Choosing, focusing and pressing play the user and leave no line here; they show up only in the
  // recorded events.
  EXPECT_EQ(tk.transcript(),
            "create_res_dialog(DLG_901)\n"
            "set_title(DLG_901:2,\"Level\")\n"
            "list_add(DLG_901:3,-1,\"one\")\n"
            "list_add(DLG_901:3,0,\"zero\")\n"
            "close_window(DLG_901)\n");
  // create, list_select, focus gained on 2, lost on 2, gained on 4, button, destroy
  EXPECT_EQ(events,
            (std::vector<std::string>{"0", "4:3:1", "4:2:3+", "4:2:3-", "4:4:3+", "4:1:0", "1"}));
  EXPECT_EQ(tk.find(901), Window::none);
  EXPECT_EQ(tk.pending_answers(), 0u);
}

TEST_F(ScriptedToolkitTest, UnansweredQuestionsFailTheTestInsteadOfBlocking) {
  // The macro catches the expected failure and passes only if exactly one occurs and its message
  // contains the given text.
  EXPECT_NONFATAL_FAILURE(tk.ask("Save", "Discard", std::nullopt, "Sure?"), "no answer queued");
  FileChoice file_choice;
  EXPECT_NONFATAL_FAILURE(tk.save_file_dlg(file_choice, "Save as:"), "no answer queued");
  EXPECT_NONFATAL_FAILURE(tk.create_res_dialog(901, recorder()), "no driver queued");
}

TEST_F(ScriptedToolkitTest, ActingOnADisabledControlFailsTheTest) {
  tk.queue_dialog(901, [](ScriptedToolkit& t, Window dlg) {
    t.enable_window(t.get_ctl_window(dlg, 1), false);
    EXPECT_NONFATAL_FAILURE(t.press(dlg, 1), "disabled");
  });
  tk.create_res_dialog(901, recorder());
}

TEST_F(ScriptedToolkitTest, AnswersComeFromTheQueuesInOrder) {
  tk.queue_ask(0);
  tk.queue_ask(1);
  EXPECT_EQ(tk.ask("Save", "Discard", std::nullopt, "q"), 0);
  EXPECT_EQ(tk.ask("Save", "Discard", std::nullopt, "q"), 1);
  tk.queue_save_file(FileDialogResult::chosen, "/tmp", "a.nvb");
  FileChoice file_choice{"/home", "", "save.nvb"};
  EXPECT_EQ(tk.save_file_dlg(file_choice, "Save NVB knowledge base as:"), FileDialogResult::chosen);
  EXPECT_EQ(file_choice.dir, "/tmp");
  EXPECT_EQ(file_choice.name, "a.nvb");
  // The transcript shows what the dialog was offered, "/home" and "save.nvb", although the answer
  // has since replaced the directory and name.
  EXPECT_EQ(tk.transcript_of("save_file_dlg"),
            "save_file_dlg(\"Save NVB knowledge base as:\",dir=\"/home\",name=\"save.nvb\")\n");
  // One failure after one success: the first allocation works, the second returns null and the
  // third works again.
  tk.fail_alloc(1, 1);
  void* a = tk.mem_alloc(8);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(tk.mem_alloc(8), nullptr);
  void* b = tk.mem_alloc(8);
  EXPECT_NE(b, nullptr);
  tk.mem_free(a);
  tk.mem_free(b);
}

TEST_F(ScriptedToolkitTest, WindowsDrawIntoTheirRasterAndMouseFollowsTheTrap) {
  const Window win = tk.create_res_window(902, Window::none, recorder());
  EXPECT_EQ(tk.get_client_rect(win), (Rect{0, 0, 100, 80}));
  tk.set_cpen(win, Pen{2, Pattern::solid, LineStyle::solid, kRed});
  tk.move_to(win, {10, 10});
  tk.draw_line(win, {50, 10});
  EXPECT_EQ(tk.raster(win).pixel(30, 10), kRed);
  EXPECT_EQ(tk.transcript_of("draw_line"), "draw_line(WIN_902,(10,10)->(50,10))\n");

  const Window other = tk.create_res_window(902, Window::none, [](Window, const Event& e) {
    if (e.kind == EventKind::mouse_move) ADD_FAILURE() << "the trapped window should get the mouse";
    return 0L;
  });
  tk.trap_mouse(win);
  // Drops the events recorded since the window was created, so that only the mouse move remains to
  // compare.
  events.clear();
  // Aimed at the other window, whose handler would fail the test, but the trap redirects it to the
  // first.
  tk.mouse(other, EventKind::mouse_move, 3, 4);
  EXPECT_EQ(events, (std::vector<std::string>{"7"}));
  tk.release_mouse();
  tk.close_window(win);
  EXPECT_FALSE(tk.is_open(win));
  EXPECT_EQ(tk.find(902), other);
}

}  // namespace
}  // namespace nevra
