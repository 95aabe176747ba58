// A scripted toolkit with a started task window and an App on a knowledge
// base that the test fills.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "kb/scaled_domain.h"
#include "support/scripted_toolkit.h"
#include "support/two_rule_example_kb.h"
#include "toolkit/app.h"

namespace nevra {

class ViewsTest : public ::testing::Test {
 protected:
  ViewsTest() {
    tk.start(AppConfig{}, [](Window, const Event&) { return 0L; });
    app.kb = &kb;
  }
  // Closing the task window closes the windows a test left open, so that
  // their destroy events release what they hold.
  ~ViewsTest() override { tk.close_window(tk.task_window()); }

  // An input with trapezoids given as {P1, P2, P3, P4}; returns its index.
  int add_input(const char* name, int min, int max,
                std::initializer_list<std::vector<int>> mfs = {}) {
    const int i = kb.num_inputs++;
    kb.set_input_name(i, name);
    kb.set_input_units(i, "mm");
    kb.set_input_min(i, static_cast<std::int16_t>(min));
    kb.set_input_max(i, static_cast<std::int16_t>(max));
    int m = 0;
    for (const std::vector<int>& points : mfs) {
      kb.set_input_mf_name(i, m, "MF" + std::to_string(m + 1));
      for (int k = 0; k < kInputMfPoints; ++k)
        kb.set_input_mf_point(i, m, k, static_cast<std::int16_t>(points[k]));
      ++m;
    }
    kb.num_input_mfs[i] = static_cast<std::int16_t>(m);
    rescale_knowledge_base(kb);
    return i;
  }

  // An output with singletons at `positions`; returns its index.
  int add_output(const char* name, int min, int max, std::initializer_list<int> positions = {}) {
    const int o = kb.num_outputs++;
    kb.set_output_name(o, name);
    kb.set_output_units(o, "V");
    kb.set_output_min(o, static_cast<std::int16_t>(min));
    kb.set_output_max(o, static_cast<std::int16_t>(max));
    int m = 0;
    for (int p : positions) {
      kb.set_output_mf_name(o, m, "S" + std::to_string(m + 1));
      kb.set_output_mf_point(o, m, 0, static_cast<std::int16_t>(p));
      ++m;
    }
    kb.num_output_mfs[o] = static_cast<std::int16_t>(m);
    rescale_knowledge_base(kb);
    return o;
  }

  // What one update event draws.
  std::string redraw(Window win) {
    tk.clear_log();
    tk.update(win);
    return tk.transcript();
  }

  // The transcript from the first line containing `from` up to, not
  // including, the next line containing `to` after it.
  static std::string excerpt(const std::string& transcript, const std::string& from,
                             const std::string& to) {
    const std::size_t begin = transcript.find(from);
    if (begin == std::string::npos) return "";
    const std::size_t line_begin = transcript.rfind('\n', begin);
    const std::size_t start = line_begin == std::string::npos ? 0 : line_begin + 1;
    const std::size_t end = transcript.find(to, begin + from.size());
    const std::size_t end_line =
        end == std::string::npos ? transcript.size() : transcript.rfind('\n', end) + 1;
    return transcript.substr(start, end_line - start);
  }

  ScriptedToolkit tk;
  KnowledgeBase kb;
  App app{tk};
};

}  // namespace nevra
