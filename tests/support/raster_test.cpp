/*
 * Checks the pixel rules of Raster by drawing small figures and counting or sampling colours.
 * Covered are exclusive-or restoring and colouring, pen widths and styles, and how a rectangle
 * shares its area between pen and brush. Each test paints images of its own.
 */
#include "support/raster.h"

#include <gtest/gtest.h>

namespace nevra {
namespace {

const Pen kBlackPen2{2, Pattern::solid, LineStyle::solid, kBlack};
const Brush kHollow{Pattern::hollow, kWhite};

TEST(Raster, ExclusiveOrTwiceRestoresEveryPixel) {
  Raster r(64, 48);
  // Blue pixels under the red line and the rectangle make the restore cover more than a white
  // background.
  r.line({0, 0}, {63, 47}, Pen{1, Pattern::solid, LineStyle::solid, kBlue}, DrawMode::copy);
  const Raster before = r;
  const Pen red{2, Pattern::solid, LineStyle::solid, kRed};
  for (int pass = 0; pass < 2; ++pass) {
    r.line({5, 40}, {20, 5}, red, DrawMode::xor_mode);
    r.rect({10, 10, 30, 20}, kBlackPen2, kHollow, DrawMode::xor_mode);
    r.oval({30, 30, 40, 40}, kBlackPen2, Brush{Pattern::solid, kBlack}, DrawMode::xor_mode);
    if (pass == 0) {
      // Without a change after the first pass, the zero at the end would prove nothing.
      EXPECT_GT(r.count_different(before), 0);
    }
  }
  EXPECT_EQ(r.count_different(before), 0);
}

TEST(Raster, ExclusiveOrShowsThePenColourOnWhite) {
  Raster r(20, 20);
  r.line({2, 10}, {17, 10}, kBlackPen2, DrawMode::xor_mode);
  EXPECT_EQ(r.pixel(10, 10), kBlack);
  r.line({2, 3}, {17, 3}, Pen{1, Pattern::solid, LineStyle::solid, kRed}, DrawMode::xor_mode);
  EXPECT_EQ(r.pixel(10, 3), kRed);
}

TEST(Raster, PenWidthAndStyles) {
  Raster r(40, 10);
  r.line({0, 5}, {39, 5}, kBlackPen2, DrawMode::copy);
  EXPECT_EQ(r.count(kBlack), 80);  // two rows: y = 4 and 5
  EXPECT_EQ(r.pixel(0, 4), kBlack);
  EXPECT_EQ(r.pixel(0, 6), kWhite);

  Raster dotted(40, 10);
  dotted.line({0, 5}, {39, 5}, Pen{1, Pattern::solid, LineStyle::dotted, kBlue}, DrawMode::copy);
  // Points 0 to 39 are 40 steps, and only the even ones are drawn.
  EXPECT_EQ(dotted.count(kBlue), 20);

  Raster hollow(40, 10);
  hollow.line({0, 5}, {39, 5}, Pen{3, Pattern::hollow, LineStyle::solid, kBlack}, DrawMode::copy);
  EXPECT_EQ(hollow.count(kWhite), 400);
}

TEST(Raster, RectangleFillsWithTheBrushInsideThePen) {
  Raster r(20, 20);
  r.rect({0, 0, 20, 20}, Pen{1, Pattern::solid, LineStyle::solid, kBlack},
         Brush{Pattern::solid, kRed}, DrawMode::copy);
  EXPECT_EQ(r.pixel(0, 0), kBlack);
  EXPECT_EQ(r.pixel(19, 19), kBlack);
  EXPECT_EQ(r.pixel(10, 10), kRed);
  // The pen takes one pixel on each side, 20 - 2 = 18.
  EXPECT_EQ(r.count(kRed), 18 * 18);

  // A hollow pen fills the whole rectangle with the brush (the way plots erase).
  r.rect({0, 0, 20, 20}, Pen{1, Pattern::hollow, LineStyle::solid, kBlack},
         Brush{Pattern::solid, kWhite}, DrawMode::copy);
  EXPECT_EQ(r.count(kWhite), 400);
}

}  // namespace
}  // namespace nevra
