// Drawing on the client image: copy-mode geometry, and exclusive-or mode,
// which shows a black pen on white and erases a figure drawn twice.
#include <gtest/gtest.h>

#include <functional>

#include "qt/qt_test_support.h"
#include "qt/test_window.h"

namespace nevra::qt_test {
namespace {

constexpr QRgb kBlackPixel = 0xFF000000;
constexpr QRgb kWhitePixel = 0xFFFFFFFF;

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    win_ = tk_.open_window(kTestWindow, Window::none, [](Window, const Event&) { return 0L; });
  }
  QRgb pixel(int x, int y) { return tk_.client_image(win_).pixel(x, y); }
  int count(QRgb colour) {
    const QImage image = tk_.client_image(win_);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
  }
  void line(Point from, Point to) {
    tk_.move_to(win_, from);
    tk_.draw_line(win_, to);
  }
  // A background of colours and lines, so erasing is checked on more than white.
  void paint_background() {
    tk_.set_draw_ctools(win_, tk_.get_normal_ctools());
    tk_.set_std_cpen(win_, StdPen::hollow);
    tk_.set_std_cbrush(win_, StdBrush::black);
    tk_.draw_rect(win_, {100, 20, 200, 120});
    tk_.set_cpen(win_, Pen{3, Pattern::solid, LineStyle::solid, kRed});
    line({0, 60}, {300, 70});
    tk_.set_cpen(win_, Pen{1, Pattern::solid, LineStyle::dotted, kBlue});
    line({150, 0}, {160, 200});
  }

  QtToolkit tk_;
  Window win_ = Window::none;
};

TEST_F(DrawingTest, CopyModeRectangleCoversLeftToRightMinusOne) {
  tk_.set_draw_ctools(win_, tk_.get_normal_ctools());
  tk_.set_std_cbrush(win_, StdBrush::black);
  tk_.set_cpen(win_, Pen{1, Pattern::solid, LineStyle::solid, kRed});
  tk_.draw_rect(win_, {10, 10, 20, 15});
  EXPECT_EQ(pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(pixel(19, 14), qRgb(255, 0, 0));
  EXPECT_EQ(pixel(15, 12), kBlackPixel);  // the brush inside the outline
  EXPECT_EQ(pixel(20, 12), kWhitePixel);
  EXPECT_EQ(pixel(15, 15), kWhitePixel);
  EXPECT_EQ(count(qRgb(255, 0, 0)), 2 * 10 + 2 * 3);
}

TEST_F(DrawingTest, BlackExclusiveOrLineShowsOnWhite) {
  tk_.set_draw_mode(win_, DrawMode::xor_mode);
  tk_.set_cpen(win_, Pen{1, Pattern::solid, LineStyle::solid, kBlack});
  line({10, 30}, {20, 30});
  EXPECT_EQ(pixel(10, 30), kBlackPixel);
  EXPECT_EQ(pixel(19, 30), kBlackPixel);
  EXPECT_EQ(pixel(20, 30), kWhitePixel);  // a line leaves out its last point
  EXPECT_EQ(count(kBlackPixel), 10);
}

// Text stands on its baseline: a capital letter ends just above y.
TEST_F(DrawingTest, TextIsDrawnAboveItsBaseline) {
  tk_.draw_text(win_, 10, 50, "E");
  const QImage image = tk_.client_image(win_);
  int top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != kWhitePixel) top = std::min(top, y), bottom = std::max(bottom, y);
  EXPECT_EQ(bottom, 49);
  EXPECT_GE(top, 50 - 11);  // font 2 is 11 pixels high
}

TEST_F(DrawingTest, ExclusiveOrFigureDrawnTwiceRestoresEveryPixel) {
  struct Figure {
    const char* name;
    std::function<void()> draw;
  };
  const Pen thick{2, Pattern::solid, LineStyle::solid, kBlack};
  const Figure figures[] = {
      {"thin line",
       [this] {
         line({5, 5}, {290, 190});
       }},
      {"polyline of a width-2 pen",
       [this, thick] {
         tk_.set_cpen(win_, thick);
         line({20, 150}, {60, 20});
         tk_.draw_line(win_, {120, 20});
         tk_.draw_line(win_, {180, 150});
       }},
      {"dotted line",
       [this] {
         tk_.set_cpen(win_, Pen{1, Pattern::solid, LineStyle::dotted, kBlue});
         line({0, 100}, {300, 101});
       }},
      {"marker rectangle, hollow brush",
       [this, thick] {
         tk_.set_cpen(win_, thick);
         tk_.set_std_cbrush(win_, StdBrush::hollow);
         tk_.draw_rect(win_, {146, 112, 154, 120});
       }},
      {"filled rectangle",
       [this] {
         tk_.set_std_cbrush(win_, StdBrush::black);
         tk_.draw_rect(win_, {90, 50, 210, 90});
       }},
      {"filled oval",
       [this, thick] {
         tk_.set_cpen(win_, thick);
         tk_.set_std_cbrush(win_, StdBrush::black);
         tk_.draw_oval(win_, {120, 40, 180, 100});
       }},
      {"text", [this] { tk_.draw_text(win_, 110, 66, "12.50"); }},
  };
  paint_background();
  const QImage before = tk_.client_image(win_);
  for (const Figure& figure : figures) {
    tk_.set_draw_ctools(win_, tk_.get_normal_ctools());
    tk_.set_draw_mode(win_, DrawMode::xor_mode);
    figure.draw();
    EXPECT_NE(tk_.client_image(win_), before) << figure.name << " drew nothing";
    tk_.set_draw_mode(win_, DrawMode::xor_mode);
    figure.draw();
    EXPECT_EQ(tk_.client_image(win_), before) << figure.name;
  }
}

}  // namespace
}  // namespace nevra::qt_test
