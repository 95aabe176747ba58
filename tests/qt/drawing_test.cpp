// Drawing on the client image: copy-mode geometry, and exclusive-or mode,
// which shows a black pen on white and erases a figure drawn twice.
#include <gtest/gtest.h>

#include <functional>

#include "qt/qt_test_support.h"
#include "qt/test_window.h"

namespace nevra::qt_test {
namespace {

// The alpha byte is FF because `pixel()` and `qRgb()` both give opaque colours; without it no
// comparison would match.
constexpr QRgb kBlackPixel = 0xFF000000;
constexpr QRgb kWhitePixel = 0xFFFFFFFF;

// Draws through the toolkit on one open window and reads the result back from its client image,
// pixel by pixel or as a whole. The drawing tools and the pen position belong to the window and
// carry over from call to call, so a test sets the tools it depends on before it draws.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    // The handler ignores every event, so whatever appears in the image was drawn by the test
    // itself.
    win_ = tk_.open_window(kTestWindow, Window::none, [](Window, const Event&) { return 0L; });
  }
  QRgb pixel(int x, int y) { return tk_.client_image(win_).pixel(x, y); }
  int count(QRgb colour) {
    // Fetched once for the whole scan, while `pixel()` fetches the image anew for each point.
    const QImage image = tk_.client_image(win_);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
  }
  // `draw_line` starts where the pen stands and leaves it at `to`, so further `draw_line` calls
  // can continue the figure.
  void line(Point from, Point to) {
    tk_.move_to(win_, from);
    tk_.draw_line(win_, to);
  }
  // A background of colours and lines, so erasing is checked on more than white.
  void paint_background() {
    tk_.set_draw_ctools(win_, tk_.get_normal_ctools());
    // Without an outline the black block covers exactly x 100 to 199 and y 20 to 119. The lines
    // are drawn after it so that they cross it.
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
  // The outline of a block 10 wide and 5 high: two full rows of 10, and two sides of the 3 rows
  // between them, 26 in all.
  EXPECT_EQ(count(qRgb(255, 0, 0)), 2 * 10 + 2 * 3);
}

TEST_F(DrawingTest, BlackExclusiveOrLineShowsOnWhite) {
  tk_.set_draw_mode(win_, DrawMode::xor_mode);
  tk_.set_cpen(win_, Pen{1, Pattern::solid, LineStyle::solid, kBlack});
  line({10, 30}, {20, 30});
  EXPECT_EQ(pixel(10, 30), kBlackPixel);
  EXPECT_EQ(pixel(19, 30), kBlackPixel);
  EXPECT_EQ(pixel(20, 30), kWhitePixel);  // a line leaves out its last point
  // Points 10 to 19. Counting the whole image also catches stray pixels elsewhere.
  EXPECT_EQ(count(kBlackPixel), 10);
}

// Text stands on its baseline: a capital letter ends just above y.
TEST_F(DrawingTest, TextIsDrawnAboveItsBaseline) {
  tk_.draw_text(win_, 10, 50, "E");
  const QImage image = tk_.client_image(win_);
  // Starting from the wrong ends lets the first coloured pixel set both. If nothing was drawn,
  // `bottom` stays -1 and the check fails.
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
         // Goes on from 60,20, where the previous segment ended, so the figure has joints where
         // wide segments meet.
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
         // Reaches from x 90 to 209, past both sides of the black block and over the red line, so
         // white, black and red are all inverted and restored.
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
    // Keeps the pen and brush of one figure from reaching the next.
    tk_.set_draw_ctools(win_, tk_.get_normal_ctools());
    tk_.set_draw_mode(win_, DrawMode::xor_mode);
    figure.draw();
    // A figure that drew nothing would pass the restoring check below without proving anything.
    EXPECT_NE(tk_.client_image(win_), before) << figure.name << " drew nothing";
    tk_.set_draw_mode(win_, DrawMode::xor_mode);
    figure.draw();
    EXPECT_EQ(tk_.client_image(win_), before) << figure.name;
  }
}

}  // namespace
}  // namespace nevra::qt_test

namespace nevra::qt_test {
namespace {

// Pixel blocks, resizable windows and the PNG of a client area.
TEST_F(DrawingTest, ImagesPaintInCopyModeAndThePngHoldsTheClientArea) {
  tk_.set_draw_mode(win_, DrawMode::xor_mode);  // ignored by images
  // The colours run row by row, three to a row: point 5,8 is entry 3 and point 7,8 is entry 5.
  const std::vector<Color> block = {kRed, kBlue, kBlack, {10, 200, 30}, kWhite, kRed};
  tk_.draw_image(win_, {5, 7}, 3, 2, block);
  EXPECT_EQ(pixel(5, 7), qRgb(255, 0, 0));
  EXPECT_EQ(pixel(6, 7), qRgb(0, 0, 255));
  EXPECT_EQ(pixel(5, 8), qRgb(10, 200, 30));
  EXPECT_EQ(pixel(7, 8), qRgb(255, 0, 0));
  EXPECT_EQ(pixel(8, 8), kWhitePixel);

  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(tk_.write_client_png(win_, out));
  // Writing left the file position at the end, so reading has to start over.
  std::rewind(out);
  QByteArray bytes;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, out)) > 0;)
    bytes.append(chunk, static_cast<qsizetype>(n));
  std::fclose(out);
  QImage png;
  ASSERT_TRUE(png.loadFromData(bytes, "PNG"));
  // `QImage` comparison also compares the pixel format, and a loaded PNG may come in another one,
  // hence the conversion.
  EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), tk_.client_image(win_));
}

TEST_F(DrawingTest, AResizableWindowGetsAWhiteClientAreaOfItsNewSizeAndAnUpdate) {
  std::vector<std::string> events;
  const Window win = tk_.open_window(kTestWindow, Window::none, [&](Window, const Event& e) {
    if (e.kind == EventKind::update) events.push_back("update");
    return 0L;
  });
  tk_.set_resizable(win, 200, 150);
  // A red mark in the corner; finding white there after the resize shows that the old picture was
  // not kept.
  tk_.draw_image(win, {0, 0}, 1, 1, std::vector<Color>{kRed});
  // Drops updates from opening the window, so the wait below can end only on a later one.
  events.clear();
  tk_.widget(win)->resize(420, 330);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }));
  EXPECT_EQ(tk_.get_client_rect(win), (Rect{0, 0, 420, 330}));
  EXPECT_EQ(tk_.client_image(win).pixel(0, 0), kWhitePixel);
  tk_.widget(win)->resize(50, 50);  // no smaller than the minimum
  EXPECT_TRUE(QTest::qWaitFor([&] { return tk_.get_client_rect(win).right == 200; }));
  // The handler refers to the local `events`, while `tk_` outlives this test body, so the window
  // has to close before `events` is gone.
  tk_.close_window(win);
}

}  // namespace
}  // namespace nevra::qt_test
