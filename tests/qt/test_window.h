// A small window of every control kind, and a handler that records the
// events it gets as short lines ("button 3", "focus 1 lost", "scroll 6
// thumb_track 40"), for the backend's own tests.
#pragma once

#include <string>
#include <vector>

#include "resources/resource.h"
#include "toolkit/toolkit.h"

namespace nevra::qt_test {

// Puts one set of controls into a window and a dialog, and turns the events they send into short
// text lines that a test can compare. The ids here link the parts: kTestControls gives them to the
// controls, an event brings them back in ctl.id, and describe() prints them. Recorder::handler()
// stores the line for an event as it arrives; a test acts on a control and then checks what take()
// returns, which also clears the list for the next action.
enum TestControl {
  kEdit1 = 1,
  kEdit2 = 2,
  kButton = 3,
  kCombo = 4,
  kList = 5,
  kBar = 6,
  kLabel = 7
};

// clang-format off
inline constexpr ControlDef kTestControls[] = {
    {kEdit1,  ControlKind::edit_field,   4,  4, 60, 11, "one"},
    {kEdit2,  ControlKind::edit_field,   4, 18, 60, 11, "two"},
    {kButton, ControlKind::push_button,  4, 32, 55, 12, "Press", true},
    {kCombo,  ControlKind::list_button, 70,  4, 60, 59, ""},
    {kList,   ControlKind::list_box,    70, 20, 60, 40, ""},
    {kBar,    ControlKind::hscroll,      4, 70, 120, 8, ""},
    {kLabel,  ControlKind::static_text,  4, 50, 60,  8, "label", false, TextAlign::center},
};
// clang-format on

inline constexpr ResourceDef kTestWindow = {
    901, "WIN_901", ResourceKind::window, "Test Window", 10, 10, 150, 100, 2, kTestControls};
// Shares kTestControls with the window, so an id means the same control in both and a test can run
// unchanged on either.
inline constexpr ResourceDef kTestDialog = {
    902, "DLG_902", ResourceKind::dialog, "Test Dialog", 10, 10, 150, 100, 2, kTestControls};

// An action without a case of its own comes out as "none", so it still leaves a readable line in
// the record.
inline const char* scroll_name(ScrollAction a) {
  switch (a) {
    case ScrollAction::line_up:
      return "line_up";
    case ScrollAction::line_down:
      return "line_down";
    case ScrollAction::page_up:
      return "page_up";
    case ScrollAction::page_down:
      return "page_down";
    case ScrollAction::thumb:
      return "thumb";
    case ScrollAction::thumb_track:
      return "thumb_track";
    default:
      return "none";
  }
}

// The first switch returns for everything but control events; those break out of it and are told
// apart by their notify code in the second.
inline std::string describe(const Event& e) {
  const std::string id = std::to_string(e.ctl.id);
  switch (e.kind) {
    case EventKind::create:
      return "create";
    case EventKind::destroy:
      return "destroy";
    case EventKind::update:
      return "update";
    case EventKind::close:
      return "close";
    case EventKind::command:
      return "command " + std::to_string(e.cmd.id);
    case EventKind::quit:
      return e.query ? "quit query" : "quit";
    case EventKind::mouse_down:
    case EventKind::mouse_up:
    case EventKind::mouse_move:
    case EventKind::mouse_double: {
      // Indexed by the distance from mouse_down, so the four mouse kinds must stay consecutive in
      // EventKind and in this order. A mouse_move is 2 past mouse_down and takes names[2]; at h
      // 12, v 7 the line is "mouse_move 12,7".
      const char* names[] = {"mouse_down", "mouse_up", "mouse_move", "mouse_double"};
      const int index = static_cast<int>(e.kind) - static_cast<int>(EventKind::mouse_down);
      return std::string(names[index]) + " " + std::to_string(e.mouse.where.h) + "," +
             std::to_string(e.mouse.where.v);
    }
    case EventKind::control:
      break;
  }
  switch (e.ctl.notify) {
    case ControlNotify::button:
      return "button " + id;
    case ControlNotify::list_select:
      return "select " + id;
    case ControlNotify::list_double:
      return "double " + id;
    case ControlNotify::edit_focus:
      return "focus " + id + (e.ctl.focus_gained ? " gained" : " lost");
    case ControlNotify::edit_text:
      return "text " + id;
    case ControlNotify::scroll:
      return "scroll " + id + " " + scroll_name(e.ctl.scroll) + " " +
             std::to_string(e.ctl.thumb_pos);
  }
  return "?";
}

// Records every event; `also` runs after recording (to answer it).
struct Recorder {
  std::vector<std::string> events;
  std::function<void(Window, const Event&)> also;

  // The handler keeps a pointer to this Recorder, so the Recorder must stay in place and outlive
  // the window that uses it. The result is 0 whatever `also` does.
  EventHandler handler() {
    return [this](Window win, const Event& e) -> long {
      events.push_back(describe(e));
      // If `also` causes further events, their lines follow the one just stored, so the record
      // keeps the order in which events began.
      if (also) also(win, e);
      return 0;
    };
  }
  // The events recorded since the last take(), and forgets them.
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

}  // namespace nevra::qt_test
