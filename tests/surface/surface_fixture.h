// A scripted toolkit with a started task window, an App on it and a
// knowledge base the test fills, with drivers for the two surface dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/dlg_105_106_control_surface.h"
#include "resources/win_504_control_surface.h"
#include "support/scripted_toolkit.h"
#include "toolkit/app.h"
#include "views/control_surface_view.h"

namespace nevra {

// What one constant dialog showed when it opened.
struct AskedConstant {
  std::string kind, name, range, value;
  friend bool operator==(const AskedConstant&, const AskedConstant&) = default;
};

inline void PrintTo(const AskedConstant& a, std::ostream* os) {
  *os << a.kind << " " << a.name << " [" << a.range << "] \"" << a.value << "\"";
}

class SurfaceTest : public ::testing::Test {
 protected:
  SurfaceTest() {
    tk.start(AppConfig{}, [](Window, const Event&) { return 0L; });
    app.kb = &kb;
  }

  void add_input(const char* name, const char* units, int min, int max) {
    const int i = kb.num_inputs++;
    kb.set_input_name(i, name);
    kb.set_input_units(i, units);
    kb.set_input_min(i, static_cast<std::int16_t>(min));
    kb.set_input_max(i, static_cast<std::int16_t>(max));
  }
  void add_output(const char* name, const char* units, int min, int max) {
    const int o = kb.num_outputs++;
    kb.set_output_name(o, name);
    kb.set_output_units(o, units);
    kb.set_output_min(o, static_cast<std::int16_t>(min));
    kb.set_output_max(o, static_cast<std::int16_t>(max));
  }
  // Three inputs and three outputs, no rules: nothing fires anywhere.
  void add_three_of_each() {
    add_input("speed", "rpm", 0, 3000);
    add_input("load", "%", 0, 100);
    add_input("temp", "C", -40, 120);
    add_output("valve", "%", 0, 100);
    add_output("fan", "%", 0, 100);
    add_output("alarm", "-", 0, 1);
  }

  // The axes dialog: picks the lines (-1 leaves a list untouched) and
  // presses OK.
  void queue_axes(int input_line, int output_line) {
    tk.queue_dialog(kSurfaceAxesDialogId, [=](ScriptedToolkit& t, Window dlg) {
      if (input_line >= 0) t.choose(dlg, surface_axes::kInputList, input_line);
      if (output_line >= 0) t.choose(dlg, surface_axes::kOutputList, output_line);
      t.press(dlg, surface_axes::kOk);
    });
  }
  // One constant dialog: records what it showed, then types `text` and
  // presses OK.
  void queue_constant(std::string text) {
    queue_constant_action([text](ScriptedToolkit& t, Window dlg) {
      t.type(dlg, surface_constant::kValue, text);
      t.press(dlg, surface_constant::kOk);
    });
  }
  void queue_constant_action(ScriptedToolkit::DialogDriver act) {
    tk.queue_dialog(kSurfaceConstantDialogId, [this, act](ScriptedToolkit& t, Window dlg) {
      using namespace surface_constant;
      asked.push_back(
          {t.text(dlg, kKind), t.text(dlg, kName), t.text(dlg, kRange), t.text(dlg, kValue)});
      act(t, dlg);
    });
  }
  void queue_constant_cancel() {
    queue_constant_action(
        [](ScriptedToolkit& t, Window dlg) { t.press(dlg, surface_constant::kCancel); });
  }

  std::vector<std::string> asked_names() const {
    std::vector<std::string> names;
    for (const AskedConstant& a : asked) names.push_back(a.name);
    return names;
  }

  // Redraws the newest surface window and returns its drawing transcript.
  std::string redraw(Window win) {
    tk.clear_log();
    tk.update(win);
    return tk.transcript();
  }

  ScriptedToolkit tk;
  KnowledgeBase kb;
  App app{tk};
  std::vector<AskedConstant> asked;
};

}  // namespace nevra
