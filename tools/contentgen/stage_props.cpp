/*
 * Draws one floor-standing prop out of simple cairo shapes. StageProp picks the drawing routine
 * for the requested prop and wraps it in a cairo save and restore, while Box, Dot and Line supply
 * the shapes the routines share. Coordinates are relative to a centre x and a floor y, and y grows
 * downwards, so subtracting from the floor value moves up. Shapes are painted back to front, so
 * the order of calls decides which joints and ends stay hidden.
 */
#include "stage_props.h"

#include <cmath>

namespace cg {

namespace {
constexpr double kPi = 3.14159265358979323846;

void Box(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c, double line = 7) {
  RoundRect(cr, x, y, w, h, r);
  FillOutline(cr, c, line);
}

// Starts a new path first, because cairo_arc would otherwise join any current point to the circle
// with a straight line.
void Dot(cairo_t* cr, double x, double y, double r, Rgb c, double line = 5) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  FillOutline(cr, c, line);
}

// A plain stroke without an outline. The round caps reach w / 2 past both ends, and the cap style
// stays set until StageProp restores the state.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double w, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColor(cr, c);
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// The handle comes first: its feet at fy - 170 end inside the body, whose top is at fy - 180, so
// the body covers them.
void Boombox(cairo_t* cr, double cx, double fy, Rgb t) {
  Line(cr, cx - 90, fy - 170, cx - 60, fy - 215, 12, kInk);
  Line(cr, cx + 90, fy - 170, cx + 60, fy - 215, 12, kInk);
  Line(cr, cx - 60, fy - 215, cx + 60, fy - 215, 12, kInk);
  Box(cr, cx - 160, fy - 180, 320, 170, 26, t);
  for (int k = -1; k <= 1; k += 2) {
    Dot(cr, cx + k * 92, fy - 92, 54, Darker(t, 0.5), 6);
    Dot(cr, cx + k * 92, fy - 92, 20, Lighter(t, 0.4), 4);
  }
  Box(cr, cx - 34, fy - 160, 68, 40, 8, Hex(0x9ad1d4), 5);
}

// The tint is unnamed because these colours are fixed. Each pot is drawn after its stem and hides
// the stem's lowest 20 px.
void FlowerPots(cairo_t* cr, double cx, double fy, Rgb) {
  const double xs[3] = {cx - 110, cx, cx + 110}, hs[3] = {150, 230, 120};
  const Rgb petals[3] = {Hex(0xff70a6), Hex(0xffd670), Hex(0xc77dff)};
  for (int i = 0; i < 3; ++i) {
    Line(cr, xs[i], fy - 90, xs[i], fy - 90 - hs[i], 8, Hex(0x386641));
    for (int k = 0; k < 5; ++k) {
      const double a = k * 2 * kPi / 5;
      Dot(cr, xs[i] + 20 * std::cos(a), fy - 90 - hs[i] + 20 * std::sin(a), 16, petals[i], 4);
    }
    Dot(cr, xs[i], fy - 90 - hs[i], 12, Hex(0xfff1e6), 4);
    cairo_new_path(cr);
    cairo_move_to(cr, xs[i] - 52, fy - 110);
    cairo_line_to(cr, xs[i] + 52, fy - 110);
    cairo_line_to(cr, xs[i] + 38, fy - 10);
    cairo_line_to(cr, xs[i] - 38, fy - 10);
    cairo_close_path(cr);
    FillOutline(cr, Hex(0xc8553d), 7);
  }
}

void TrashCans(cairo_t* cr, double cx, double fy, Rgb t) {
  for (int k = -1; k <= 1; k += 2) {
    const double x = cx + k * 85, h = k < 0 ? 200 : 170;
    Box(cr, x - 65, fy - h, 130, h - 10, 12, Lighter(t, 0.35));
    // Three ribs, at x - 20, x and x + 20.
    for (int r = 1; r < 4; ++r)
      Line(cr, x - 40 + r * 20, fy - h + 20, x - 40 + r * 20, fy - 30, 5, Darker(t, 0.1));
    Box(cr, x - 75, fy - h - 24, 150, 28, 12, Lighter(t, 0.5));
    Box(cr, x - 16, fy - h - 40, 32, 18, 8, Lighter(t, 0.5), 5);
  }
}

void Books(cairo_t* cr, double cx, double fy, Rgb) {
  const Rgb colors[5] = {Hex(0x6d597a), Hex(0xb56576), Hex(0x355070), Hex(0xeaac8b), Hex(0x2a9d8f)};
  // y is the top of the stack so far. Five books of 34 px raise it from fy - 10 to fy - 180, where
  // the candle then stands.
  double y = fy - 10;
  for (int i = 0; i < 5; ++i) {
    const double w = 260 - i * 22, h = 34, x = cx - w / 2 + (i % 2 ? 14 : -10);
    Box(cr, x, y - h, w, h, 6, colors[i], 6);
    Line(cr, x + 14, y - h / 2, x + w - 14, y - h / 2, 4, Lighter(colors[i], 0.4));
    y -= h;
  }
  Box(cr, cx - 14, y - 80, 28, 80, 6, Hex(0xf4f1de), 5);
  Dot(cr, cx, y - 96, 10, Hex(0xffd166), 4);
}

void Barrels(cairo_t* cr, double cx, double fy, Rgb) {
  for (int k = -1; k <= 1; k += 2) {
    const double x = cx + k * 82, h = 190;
    cairo_new_path(cr);
    cairo_move_to(cr, x - 58, fy - 10);
    // Both control points coincide, so the side bulges to 74.5 px from the centre at mid-height,
    // (2 * 58 + 6 * 80) / 8, and not to the full 80.
    cairo_curve_to(cr, x - 80, fy - h / 2, x - 80, fy - h / 2, x - 58, fy - h);
    cairo_line_to(cr, x + 58, fy - h);
    cairo_curve_to(cr, x + 80, fy - h / 2, x + 80, fy - h / 2, x + 58, fy - 10);
    cairo_close_path(cr);
    FillOutline(cr, Hex(0xa0522d), 7);
    for (double f : {0.2, 0.8})
      Line(cr, x - 70, fy - 10 - h * f, x + 70, fy - 10 - h * f, 9, Hex(0x5c5c5c));
  }
  // A coil of rope on top of the left barrel.
  cairo_new_path(cr);
  // Stroked without a fill, so the ring stays open. Its lower edge, at fy - 177, overlaps the
  // barrel top at fy - 190.
  cairo_arc(cr, cx - 82, fy - 214, 30, 0, 2 * kPi);
  SetColor(cr, Hex(0xe9c46a));
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);
}

void DrumKit(cairo_t* cr, double cx, double fy, Rgb t) {
  Line(cr, cx + 120, fy - 10, cx + 120, fy - 230, 6, kInk);
  // The scale flattens the circle to an ellipse of 70 by 17.5. Restoring before FillOutline keeps
  // the path but drops the scale, so the outline is equally thick all round.
  cairo_save(cr);
  cairo_translate(cr, cx + 120, fy - 232);
  cairo_scale(cr, 1, 0.25);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 70, 0, 2 * kPi);
  cairo_restore(cr);
  FillOutline(cr, Hex(0xffd166), 6);
  Dot(cr, cx - 10, fy - 110, 100, kWhite, 8);
  Dot(cr, cx - 10, fy - 110, 84, Lighter(t, 0.2), 6);
  Label(cr, "TT", cx - 10, fy - 110, 70, kWhite, 5);
  Box(cr, cx - 170, fy - 190, 90, 60, 14, Lighter(t, 0.2));
}

void Gramophone(cairo_t* cr, double cx, double fy, Rgb) {
  Box(cr, cx - 120, fy - 110, 240, 100, 12, Hex(0x8b5e34));
  Box(cr, cx - 100, fy - 126, 200, 20, 8, Hex(0x3d2c1e), 5);
  Line(cr, cx + 40, fy - 120, cx + 40, fy - 190, 10, Hex(0xe9c46a));
  cairo_new_path(cr);
  cairo_move_to(cr, cx + 40, fy - 186);
  cairo_line_to(cr, cx - 110, fy - 300);
  cairo_curve_to(cr, cx - 60, fy - 340, cx + 10, fy - 300, cx + 50, fy - 200);
  cairo_close_path(cr);
  FillOutline(cr, Hex(0xe9c46a), 7);
}

void Dish(cairo_t* cr, double cx, double fy, Rgb) {
  for (int k = -1; k <= 1; ++k) Line(cr, cx, fy - 120, cx + k * 80, fy - 10, 10, Hex(0x8d99ae));
  cairo_new_path(cr);
  // With y downwards these angles, 27 to 153 degrees, trace the lower part of the circle. Closing
  // the path adds the flat rim, so the bowl opens upwards.
  cairo_arc(cr, cx, fy - 200, 120, 0.15 * kPi, 0.85 * kPi);
  cairo_close_path(cr);
  FillOutline(cr, Hex(0xdee2e6), 8);
  Line(cr, cx, fy - 150, cx, fy - 260, 6, kInk);
  Dot(cr, cx, fy - 264, 12, Hex(0xff4fa3), 4);
}

void Crates(cairo_t* cr, double cx, double fy, Rgb) {
  const Rgb fruit[3] = {Hex(0xff7b00), Hex(0xd00000), Hex(0x70e000)};
  const double spots[3][2] = {{cx - 150, fy - 100}, {cx + 10, fy - 100}, {cx - 70, fy - 190}};
  for (int i = 0; i < 3; ++i) {
    const double x = spots[i][0], y = spots[i][1];
    // The fruit goes in before its crate, which hides the lower half. The upper crate comes last
    // and covers the fruit beneath it.
    for (int k = 0; k < 4; ++k) Dot(cr, x + 25 + k * 34, y + 2, 18, fruit[i], 4);
    Box(cr, x, y, 150, 90, 6, Hex(0xc9a66b));
    Line(cr, x + 10, y + 45, x + 140, y + 45, 5, Hex(0x8b5e34));
  }
}

void Console(cairo_t* cr, double cx, double fy, Rgb t) {
  Box(cr, cx - 150, fy - 120, 300, 110, 14, Lighter(t, 0.3));
  Box(cr, cx - 110, fy - 240, 220, 120, 14, Hex(0x1b263b));
  Box(cr, cx - 92, fy - 224, 184, 88, 8, Hex(0x06d6a0), 5);
  // Lights run from cx - 105 to cx + 105 in lane order, left, down, up, right.
  for (int k = 0; k < 4; ++k) Dot(cr, cx - 105 + k * 70, fy - 70, 14, kLane[k], 4);
}

void LogPile(cairo_t* cr, double cx, double fy, Rgb) {
  // Each row holds its log count and its centre height.
  const double rows[3][2] = {{3, fy - 50}, {2, fy - 130}, {1, fy - 210}};
  for (const auto& row : rows) {
    const int n = static_cast<int>(row[0]);
    for (int k = 0; k < n; ++k) {
      // Centres the row on cx: three logs sit at -84, 0 and 84, two at -42 and 42, so upper logs
      // lie over the gaps below.
      const double x = cx + (k - (n - 1) / 2.0) * 84;
      Dot(cr, x, row[1], 40, Hex(0x9c6644), 7);
      Dot(cr, x, row[1], 22, Hex(0xddb892), 4);
    }
  }
}
}  // namespace

// The save and restore keep colour, line width, cap and join changes from reaching the caller. A
// new Prop value needs its own case here, since an unmatched one draws nothing.
void StageProp(cairo_t* cr, Prop prop, double cx, double floorY, Rgb tint) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  switch (prop) {
    case Prop::Boombox:
      Boombox(cr, cx, floorY, tint);
      break;
    case Prop::FlowerPots:
      FlowerPots(cr, cx, floorY, tint);
      break;
    case Prop::TrashCans:
      TrashCans(cr, cx, floorY, tint);
      break;
    case Prop::Books:
      Books(cr, cx, floorY, tint);
      break;
    case Prop::Barrels:
      Barrels(cr, cx, floorY, tint);
      break;
    case Prop::DrumKit:
      DrumKit(cr, cx, floorY, tint);
      break;
    case Prop::Gramophone:
      Gramophone(cr, cx, floorY, tint);
      break;
    case Prop::Dish:
      Dish(cr, cx, floorY, tint);
      break;
    case Prop::Crates:
      Crates(cr, cx, floorY, tint);
      break;
    case Prop::Console:
      Console(cr, cx, floorY, tint);
      break;
    case Prop::LogPile:
      LogPile(cr, cx, floorY, tint);
      break;
  }
  cairo_restore(cr);
}

}  // namespace cg
