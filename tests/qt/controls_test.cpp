// The Qt backend's controls: user actions arrive as the right events, the
// program's own changes send none.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>

#include "qt/qt_test_support.h"
#include "qt/test_window.h"

namespace nevra::qt_test {
namespace {

using Lines = std::vector<std::string>;

// Opens one window, throws away the events of opening it, and then lets each test act and compare.
// User actions go to the Qt widgets through QTest, the program's own changes go through `tk_`, and
// both are judged by the lines `recorder_` has gathered. `take()` hands those lines over and
// empties the list, so every comparison covers only what happened since the one before it.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    win_ = tk_.open_window(kTestWindow, Window::none, recorder_.handler());
    ASSERT_NE(win_, Window::none);
    frame_ = tk_.widget(win_);
    frame_->activateWindow();
    // Focus lines depend on the window being active. The tests count on field 1 holding the focus
    // from here on, which is why the first click elsewhere gives "focus 1 lost".
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
    QCoreApplication::processEvents();  // the first update
    recorder_.take();
  }

  // Looks the widget up by object name and by type: `control(3)` finds "WIN_901:3". A missing name
  // or a wrong `W` records a failure and gives null.
  template <class W = QWidget>
  W* control(int id) {
    return child<W>(frame_, QStringLiteral("WIN_901:%1").arg(id));
  }
  // The toolkit's handle for the same control, for calls the program would make; `control()` gives
  // the widget the user would touch.
  Window ctl(int id) { return tk_.get_ctl_window(win_, id); }

  QtToolkit tk_;
  Recorder recorder_;
  Window win_ = Window::none;
  QWidget* frame_ = nullptr;
};

TEST_F(ControlsTest, WidgetsArePlacedAtTwoPixelsPerUnit) {
  EXPECT_EQ(frame_->objectName(), "WIN_901");
  EXPECT_EQ(frame_->windowTitle(), "Test Window");
  EXPECT_EQ(frame_->size(), QSize(300, 200));
  // At two pixels per unit this is the rectangle 4, 18, 60, 11 in units.
  EXPECT_EQ(control(kEdit2)->geometry(), QRect(8, 36, 120, 22));
  EXPECT_TRUE(control<QPushButton>(kButton)->isDefault());
  EXPECT_EQ(tk_.get_client_rect(win_), (Rect{0, 0, 300, 200}));
  EXPECT_EQ(tk_.get_title(ctl(kLabel)), "label");
}

// The button takes the focus before it reports the press, so a field can
// check its value before the button acts on it.
TEST_F(ControlsTest, ButtonClickIsReportedAfterTheFieldLosesTheFocus) {
  QTest::mouseClick(control(kButton), Qt::LeftButton);
  EXPECT_EQ(recorder_.take(), (Lines{"focus 1 lost", "button 3"}));
  QTest::mouseClick(control(kButton), Qt::LeftButton);
  // The button already has the focus, so the second press brings no focus line.
  EXPECT_EQ(recorder_.take(), Lines{"button 3"});
}

TEST_F(ControlsTest, UserFocusChangesAndTypingAreReported) {
  QTest::mouseClick(control(kEdit2), Qt::LeftButton);
  EXPECT_EQ(recorder_.take(), (Lines{"focus 1 lost", "focus 2 gained"}));
  QTest::keyClicks(control(kEdit2), "ab");
  // One event for each key, not one for the whole word.
  EXPECT_EQ(recorder_.take(), (Lines{"text 2", "text 2"}));
  // The field starts with "two"; the click in its middle lands beyond that text, so the typing is
  // appended.
  EXPECT_EQ(tk_.get_title(ctl(kEdit2)), "twoab");
  QTest::keyClick(control(kEdit2), Qt::Key_Backtab);
  EXPECT_EQ(recorder_.take(), (Lines{"focus 2 lost", "focus 1 gained"}));
}

TEST_F(ControlsTest, ListSelectionsByTheUserAreReported) {
  for (const char* line : {"a", "b", "c"}) {
    tk_.list_add(ctl(kCombo), -1, line);
    tk_.list_add(ctl(kList), -1, line);
  }
  EXPECT_EQ(tk_.list_get_sel_index(ctl(kCombo)), -1);  // adding lines selects none
  tk_.list_set_sel(ctl(kCombo), 0, true);
  // QTest hands the key straight to the combo box, which does not take the focus, so no focus line
  // is expected.
  QTest::keyClick(control(kCombo), Qt::Key_Down);
  EXPECT_EQ(recorder_.take(), Lines{"select 4"});
  EXPECT_EQ(tk_.list_get_sel_index(ctl(kCombo)), 1);
  EXPECT_EQ(tk_.list_get_sel(ctl(kCombo)), std::vector<std::string>{"b"});

  auto* list = control<QListWidget>(kList);
  // `visualItemRect` answers in viewport coordinates, so the clicks below go to the viewport and
  // not to the list widget.
  const QPoint third = list->visualItemRect(list->item(2)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
  EXPECT_EQ(recorder_.take(), (Lines{"focus 1 lost", "select 5"}));
  EXPECT_EQ(tk_.list_get_sel_index(ctl(kList)), 2);
  // A click that changes no selection is reported too: the rule editor
  // brings its list up to date on any click in it.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
  EXPECT_EQ(recorder_.take(), Lines{"select 5"});
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
  EXPECT_EQ(recorder_.take(), Lines{"double 5"});
  tk_.list_clear(ctl(kList));
  // The point is still inside the viewport, but no line lies under it any more.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
  EXPECT_EQ(recorder_.take(), Lines{"select 5"});  // even in an empty list
}

// The program's changes through the toolkit send no event, and show.
TEST_F(ControlsTest, ProgramChangesSendNoEvents) {
  tk_.set_title(ctl(kEdit1), "typed by the program");
  tk_.set_title(ctl(kLabel), "<b>not markup</b>");
  tk_.set_title(win_, "Renamed");
  for (Window list : {ctl(kCombo), ctl(kList)}) {
    tk_.list_suspend(list);
    tk_.list_add(list, -1, "x");
    tk_.list_add(list, 0, "w");
    tk_.list_add(list, -1, "y");
    tk_.list_resume(list);
    tk_.list_set_sel(list, 1, true);
    tk_.list_delete(list, 2);
  }
  // The range goes first, because a Qt scroll bar holds its value within its range.
  tk_.set_scroll_range(ctl(kBar), 0, 100);
  tk_.set_scroll_pos(ctl(kBar), 40);
  // This also moves the focus from field 1 to field 2, as checked below, and neither field may
  // report it.
  tk_.select_item_text(ctl(kEdit2));
  tk_.enable_window(ctl(kButton), false);
  tk_.show_window(ctl(kLabel), false);
  // Lets anything that was posted arrive before the list is read; an event still waiting in the
  // queue would otherwise go unnoticed.
  QCoreApplication::processEvents();
  EXPECT_EQ(recorder_.take(), Lines{});

  EXPECT_EQ(tk_.get_title(ctl(kEdit1)), "typed by the program");
  EXPECT_EQ(tk_.get_title(ctl(kLabel)), "<b>not markup</b>");
  EXPECT_EQ(frame_->windowTitle(), "Renamed");
  EXPECT_EQ(tk_.list_count_all(ctl(kCombo)), 2);
  EXPECT_EQ(tk_.list_get_sel(ctl(kCombo)), std::vector<std::string>{"x"});
  EXPECT_EQ(tk_.list_get_sel(ctl(kList)), std::vector<std::string>{"x"});
  EXPECT_EQ(control<QScrollBar>(kBar)->value(), 40);
  EXPECT_TRUE(control(kEdit2)->hasFocus());
  EXPECT_EQ(control<QLineEdit>(kEdit2)->selectedText(), "two");
  EXPECT_FALSE(control(kButton)->isEnabled());
  EXPECT_FALSE(control(kLabel)->isVisible());

  // Index -1 with false takes the selection away from the whole list.
  tk_.list_set_sel(ctl(kList), -1, false);
  tk_.list_clear(ctl(kCombo));
  EXPECT_EQ(tk_.list_get_sel_index(ctl(kList)), -1);
  EXPECT_EQ(tk_.list_count_all(ctl(kCombo)), 0);
  EXPECT_EQ(recorder_.take(), Lines{});
}

TEST_F(ControlsTest, TitlesAreCutAt79BytesOnACharacterBoundary) {
  const std::string long_ascii(100, 'x');
  tk_.set_title(ctl(kEdit1), long_ascii);
  EXPECT_EQ(tk_.get_title(ctl(kEdit1)), std::string(79, 'x'));
  // 78 ASCII bytes and a two-byte character: the character does not fit whole.
  tk_.set_title(ctl(kEdit1), std::string(78, 'x') + "\xC3\xA9");
  // The character would fill bytes 79 and 80. Keeping byte 79 alone would leave half a character,
  // so the cut falls back to 78.
  EXPECT_EQ(tk_.get_title(ctl(kEdit1)), std::string(78, 'x'));
  // A byte that is not UTF-8 (a Latin-1 degree sign) is shown, not replaced.
  tk_.set_title(ctl(kEdit1),
                "20 \xB0"
                "C");
  // Reads the widget, since what counts is the character shown. The literal above is in two pieces
  // because C would otherwise be read as a further hex digit of the escape.
  EXPECT_EQ(control<QLineEdit>(kEdit1)->text(), QString::fromUtf8("20 \u00B0C"));
}

// Scroll bar actions: the handler decides the position, the bar shows it.
class ScrollTest : public ControlsTest {
 protected:
  // The base class must run first, as `ctl()` and `control()` need the open window. Position 50 of
  // 0 to 100 leaves a page area on both sides of the thumb.
  void SetUp() override {
    ControlsTest::SetUp();
    bar_ = control<QScrollBar>(kBar);
    tk_.set_scroll_range(ctl(kBar), 0, 100);
    tk_.set_scroll_pos(ctl(kBar), 50);
  }
  QRect part(QStyle::SubControl sub) { return scroll_bar_part(bar_, sub); }
  QScrollBar* bar_ = nullptr;
};

TEST_F(ScrollTest, ArrowAndPageClicksAreReportedAndMoveNothingByThemselves) {
  struct Case {
    QStyle::SubControl where;
    const char* event;
  };
  const Case cases[] = {
      {QStyle::SC_ScrollBarSubLine, "scroll 6 line_up 0"},
      {QStyle::SC_ScrollBarAddLine, "scroll 6 line_down 0"},
      {QStyle::SC_ScrollBarSubPage, "scroll 6 page_up 0"},
      {QStyle::SC_ScrollBarAddPage, "scroll 6 page_down 0"},
  };
  for (const Case& c : cases) {
    QTest::mouseClick(bar_, Qt::LeftButton, {}, part(c.where).center());
    EXPECT_EQ(recorder_.take(), Lines{c.event});
    // No handler moves the bar in this test, so it must still stand at 50. That also keeps the
    // parts in place for the next case.
    EXPECT_EQ(bar_->value(), 50) << c.event;
  }
}

TEST_F(ScrollTest, ThumbDragReportsTrackingThenTheReleasePosition) {
  // Plays the program's part: it moves the bar to each tracked position. `dragged` can exceed 50
  // only if the tracking event reached it.
  recorder_.also = [this](Window, const Event& e) {
    if (e.kind == EventKind::control && e.ctl.scroll == ScrollAction::thumb_track)
      tk_.set_scroll_pos(ctl(kBar), e.ctl.thumb_pos);
  };
  const QPoint start = part(QStyle::SC_ScrollBarSlider).center();
  QTest::mousePress(bar_, Qt::LeftButton, {}, start);
  QTest::mouseMove(bar_, start + QPoint(40, 0));
  const int dragged = bar_->value();
  // Released where the last move ended, so the final position equals the tracked one.
  QTest::mouseRelease(bar_, Qt::LeftButton, {}, start + QPoint(40, 0));
  const Lines events = recorder_.take();
  // Stops the test here if the count is wrong, since both entries are indexed below.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_GT(dragged, 50);
  EXPECT_EQ(events[0], "scroll 6 thumb_track " + std::to_string(dragged));
  EXPECT_EQ(events[1], "scroll 6 thumb " + std::to_string(dragged));
}

TEST_F(ControlsTest, ClientAreaReportsMouseAndCanTrapIt) {
  QWidget* client = child(frame_, "WIN_901:client");
  QTest::mousePress(client, Qt::LeftButton, {}, QPoint(200, 180));
  tk_.trap_mouse(win_);
  EXPECT_EQ(QWidget::mouseGrabber(), client);
  QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(210, 181));
  tk_.release_mouse();
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  // Positions are relative to the client area, and trapping or releasing the mouse adds no line of
  // its own.
  EXPECT_EQ(recorder_.take(), (Lines{"mouse_down 200,180", "mouse_up 210,181"}));
}

TEST_F(ControlsTest, UpdatesArePostedAndMerged) {
  tk_.invalidate(win_);
  tk_.invalidate(win_);
  EXPECT_EQ(recorder_.take(), Lines{});  // never from inside the caller's handler
  QCoreApplication::processEvents();
  EXPECT_EQ(recorder_.take(), Lines{"update"});
}

TEST_F(ControlsTest, CloseBoxAsksAndCloseWindowDestroysOnce) {
  frame_->close();
  EXPECT_EQ(recorder_.take(), Lines{"close"});
  EXPECT_TRUE(frame_->isVisible());
  // Becomes null by itself when the widget is deleted, whereas `frame_` would be left dangling.
  QPointer<QWidget> frame = frame_;
  tk_.close_window(win_);
  // Closing a window that is already closed must do nothing, so only one "destroy" is expected.
  tk_.close_window(win_);
  EXPECT_EQ(recorder_.take(), Lines{"destroy"});
  EXPECT_EQ(tk_.widget(win_), nullptr);
  EXPECT_EQ(tk_.get_ctl_window(win_, kButton), Window::none);
  // Carries out deletions that were put off until later. The toolkit forgets the window at once,
  // but the widget may live until this point.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.isNull());
}

// A modal dialog returns from create_res_dialog only after it has closed.
TEST(DialogTest, RunsModallyUntilTheHandlerClosesIt) {
  app();
  QtToolkit tk;
  Recorder recorder;
  // Only the button closes the dialog. The close box and Escape each give a "close" line that goes
  // unanswered, so the dialog stays up for the click.
  recorder.also = [&](Window win, const Event& e) {
    if (e.kind == EventKind::create) tk.show_window(win, true);  // still modal
    if (e.kind == EventKind::control && e.ctl.id == kButton) tk.close_window(win);
  };
  // Arranged before `run_dialog`, which does not return until the dialog has closed.
  when_modal("DLG_902", [](QWidget* dialog) {
    dialog->close();                          // the close box only asks
    QTest::keyClick(dialog, Qt::Key_Escape);  // and so does Escape
    click(dialog, "DLG_902:3");
  });
  tk.run_dialog(kTestDialog, recorder.handler());
  EXPECT_EQ(recorder.take(),
            (Lines{"create", "update", "close", "close", "focus 1 lost", "button 3", "destroy"}));
  EXPECT_EQ(tk.find(902), Window::none);
}

}  // namespace
}  // namespace nevra::qt_test
