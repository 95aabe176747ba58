// The two-rule example end to end on the real engine: one input, one output,
// no constant asked, the curve of the sweep in the new window.
#include <gtest/gtest.h>

#include "support/two_rule_example_kb.h"
#include "surface_fixture.h"

namespace nevra {
namespace {

TEST_F(SurfaceTest, TwoRuleExampleDrawsTheSweepUpToItsFirstGap) {
  kb = two_rule_example_kb();
  queue_axes(-1, -1);
  open_control_surface(app);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(tk.pending_answers(), 0u);
  EXPECT_EQ(app.surface.surface[77], 43);
  EXPECT_EQ(app.surface.surface[204], NO_OUTPUT);
  // The state is the last sample's.
  EXPECT_EQ(app.inference.scaled_inputs[0], 254);
  EXPECT_EQ(app.inference.scaled_outputs[0], NO_OUTPUT);

  const Window win = tk.find(kSurfaceWindowId);
  ASSERT_NE(win, Window::none);
  tk.clear_log();
  tk.update(win);
  const std::string red = "set_cpen(WIN_504,2,solid,solid,#FF0000)\n";
  const std::string drawn = tk.transcript();
  const std::size_t from = drawn.find(red);
  ASSERT_NE(from, std::string::npos);
  const std::string curve =
      drawn.substr(from, drawn.find("draw_text(WIN_504,10,320,\"Constant Inputs\")") - from);
  EXPECT_EQ(curve.find("move_to"), curve.rfind("move_to"));
  EXPECT_NE(curve.find(red + "move_to(WIN_504,(200,265))\n"), std::string::npos);
  EXPECT_NE(curve.find("->(277,222))\n"), std::string::npos);
  EXPECT_NE(curve.find("->(353,150))\n"), std::string::npos);
  // 203 segments, the last ending at sample 203; nothing after the gap.
  const std::string last = "draw_line(WIN_504,(402,137)->(403,137))\n";
  EXPECT_EQ(curve.size() - curve.rfind(last), last.size());
  int segments = 0;
  for (std::size_t at = curve.find("draw_line"); at != std::string::npos;
       at = curve.find("draw_line", at + 1))
    ++segments;
  EXPECT_EQ(segments, 203);

  const Raster& r = tk.raster(win);
  EXPECT_EQ(r.pixel(200, 265), kRed);
  EXPECT_EQ(r.pixel(277, 222), kRed);
  EXPECT_EQ(r.pixel(353, 150), kRed);
  EXPECT_EQ(r.pixel(403, 137), kRed);
  for (int x = 404; x < r.width(); ++x)
    for (int y = 0; y < r.height(); ++y) ASSERT_NE(r.pixel(x, y), kRed) << x << "," << y;
}

}  // namespace
}  // namespace nevra
