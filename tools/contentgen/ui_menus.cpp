// Pictures of the menus: common buttons, icons and panels, and the pieces of each screen
// (song list, skin shop, prize wheel, daily login, reward, results, options, rating,
// loading, settings dialog).
#include <algorithm>
#include <cmath>
#include <string>

#include "characters.h"
#include "jobs.h"
#include "pictures.h"
#include "ui_common.h"

namespace cg {

namespace {
constexpr double kPi = 3.14159265358979323846;
// These are compile-time constants, so Hex has to remain constexpr.
constexpr Rgb kCream = Hex(0xfff4e0);
constexpr Rgb kPurple = Hex(0x7b5cff);
constexpr Rgb kGreen = Hex(0x38c172);
constexpr Rgb kOrange = Hex(0xff9f1c);
constexpr Rgb kRed = Hex(0xe5383b);
constexpr Rgb kBlue = Hex(0x3fa7ff);
constexpr Rgb kGold = Hex(0xffc93c);

// Draws a darker copy 6 px lower first, then the face over it, so only a lip shows along the
// bottom. At h = 140 the face spans 6 to 128 and the base 12 to 134. The last shape is a
// translucent shine inset 22 px from each side.
void Pill(cairo_t* cr, double w, double h, Rgb c) {
  RoundRect(cr, 6, 12, w - 12, h - 18, (h - 18) / 2);
  FillOutline(cr, Darker(c, 0.35), 0);
  RoundRect(cr, 6, 6, w - 12, h - 18, (h - 18) / 2);
  FillOutline(cr, c, 8);
  RoundRect(cr, 22, 14, w - 44, (h - 18) * 0.32, (h - 18) * 0.16);
  SetColor(cr, kWhite, 0.3);
  cairo_fill(cr);
}

// A pill with an optional icon at the left and optional text. An empty text leaves the plate
// blank, or with the icon alone.
void Button(const Context& ctx, const std::string& path, int w, int h, Rgb c,
            const std::string& text = "", bool coin = false, bool video = false) {
  Canvas cv(w, h);
  cairo_t* cr = cv.cr();
  Pill(cr, w, h, c);
  double tx = w / 2.0;
  // Both icons use the same spot, so at most one flag should be set. At h = 140, r is about 39,
  // the icon sits near x = 79 and the text moves right by about 43 to make room.
  if (coin || video) {
    const double r = (h - 18) * 0.32;
    if (coin) DrawCoin(cr, 24 + r * 1.4, (h - 12) / 2.0, r);
    if (video) DrawVideo(cr, 24 + r * 1.4, (h - 12) / 2.0, r * 2.2);
    tx += r * 1.1;
  }
  // The size depends only on the height and is not fitted to the width, so a longer text needs a
  // wider button.
  if (!text.empty()) Label(cr, text, tx, (h - 12) / 2.0 + 1, (h - 18) * 0.42, kWhite, 5);
  Save(ctx, path, cv);
}

// `glyph` receives the centre and a half-size and draws itself in its own colours; null leaves the
// disc blank.
void RoundButton(const Context& ctx, const std::string& path, int size, Rgb c,
                 void (*glyph)(cairo_t*, double, double, double)) {
  Canvas cv(size, size);
  cairo_t* cr = cv.cr();
  const double r = size / 2.0 - 6;
  // The dark disc sits 5 px lower and is 2 px larger in radius than the face, leaving a 7 px lip
  // at the bottom.
  cairo_arc(cr, size / 2.0, size / 2.0 + 3, r, 0, 2 * kPi);
  FillOutline(cr, Darker(c, 0.35), 0);
  cairo_arc(cr, size / 2.0, size / 2.0 - 2, r - 2, 0, 2 * kPi);
  FillOutline(cr, c, 7);
  // At size 140, r is 64, so the glyph gets a half-size of about 35 and is centred on the raised
  // face, not on the canvas.
  if (glyph) glyph(cr, size / 2.0, size / 2.0 - 2, r * 0.55);
  Save(ctx, path, cv);
}

void GlyphX(cairo_t* cr, double x, double y, double s) {
  // The first pass strokes both bars in ink, the second in white 10 px narrower, leaving a 5 px
  // border. Outlining each bar separately would draw ink across the crossing.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, x - s, y - s);
    cairo_line_to(cr, x + s, y + s);
    cairo_move_to(cr, x + s, y - s);
    cairo_line_to(cr, x - s, y + s);
    SetColor(cr, pass ? kWhite : kInk);
    cairo_set_line_width(cr, pass ? s * 0.38 : s * 0.38 + 10);
    cairo_stroke(cr);
  }
}

void GlyphPlay(cairo_t* cr, double x, double y, double s) {
  // The flat side is at -0.6 s and the tip at +s, which puts the triangle's balance point almost
  // on the centre.
  cairo_move_to(cr, x - s * 0.6, y - s);
  cairo_line_to(cr, x + s, y);
  cairo_line_to(cr, x - s * 0.6, y + s);
  cairo_close_path(cr);
  FillOutline(cr, kWhite, 7);
}

void GlyphHome(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x, y - s);
  cairo_line_to(cr, x + s, y);
  cairo_line_to(cr, x + s * 0.7, y);
  cairo_line_to(cr, x + s * 0.7, y + s);
  cairo_line_to(cr, x - s * 0.7, y + s);
  cairo_line_to(cr, x - s * 0.7, y);
  cairo_line_to(cr, x - s, y);
  cairo_close_path(cr);
  FillOutline(cr, kWhite, 7);
}

void GlyphRestart(cairo_t* cr, double x, double y, double s) {
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(cr);
    // Sweeps clockwise from -54 to 243 degrees, as y points down, which leaves a 63 degree gap at
    // the top. The two passes give an ink border as in GlyphX.
    cairo_arc(cr, x, y, s * 0.8, -0.3 * kPi, 1.35 * kPi);
    SetColor(cr, pass ? kWhite : kInk);
    cairo_set_line_width(cr, pass ? s * 0.3 : s * 0.3 + 10);
    cairo_stroke(cr);
  }
  // The start of the arc above, from the same radius and angle; change them together or the
  // arrowhead comes loose from the ring.
  const double ax = x + s * 0.8 * std::cos(-0.3 * kPi), ay = y + s * 0.8 * std::sin(-0.3 * kPi);
  cairo_move_to(cr, ax - s * 0.45, ay - s * 0.15);
  cairo_line_to(cr, ax + s * 0.35, ay - s * 0.45);
  cairo_line_to(cr, ax + s * 0.2, ay + s * 0.4);
  cairo_close_path(cr);
  FillOutline(cr, kWhite, 6);
}

void GlyphBack(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x - s, y);
  cairo_line_to(cr, x, y - s);
  cairo_line_to(cr, x, y - s * 0.4);
  cairo_line_to(cr, x + s, y - s * 0.4);
  cairo_line_to(cr, x + s, y + s * 0.4);
  cairo_line_to(cr, x, y + s * 0.4);
  cairo_line_to(cr, x, y + s);
  cairo_close_path(cr);
  FillOutline(cr, kWhite, 7);
}

void GlyphGear(cairo_t* cr, double x, double y, double s) {
  cairo_new_path(cr);
  for (int i = 0; i < 16; ++i) {
    const double a = i * kPi / 8, r = i % 2 ? s * 0.75 : s;
    // With an empty path cairo treats the first line_to as a move_to, so no special case is needed
    // for i = 0. The corners alternate between s and 0.75 s to form eight teeth.
    cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
  }
  cairo_close_path(cr);
  FillOutline(cr, kWhite, 7);
  cairo_arc(cr, x, y, s * 0.32, 0, 2 * kPi);
  FillOutline(cr, kInk, 0);
}

void GlyphStar(cairo_t* cr, double x, double y, double s) {
  StarPath(cr, x, y + s * 0.1, s * 1.1, s * 0.5);
  FillOutline(cr, kGold, 7);
}

Canvas Icon(int size) { return Canvas(size, size); }

void Speaker(cairo_t* cr, double x, double y, double s, bool on) {
  cairo_move_to(cr, x - s, y - s * 0.35);
  cairo_line_to(cr, x - s * 0.45, y - s * 0.35);
  cairo_line_to(cr, x + s * 0.1, y - s * 0.9);
  cairo_line_to(cr, x + s * 0.1, y + s * 0.9);
  cairo_line_to(cr, x - s * 0.45, y + s * 0.35);
  cairo_line_to(cr, x - s, y + s * 0.35);
  cairo_close_path(cr);
  FillOutline(cr, kWhite, 7);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 8);
  if (on) {
    // Two arcs at 0.45 s and 0.9 s from the cone's edge, each spanning 54 degrees above and below
    // the horizontal.
    for (int k = 1; k <= 2; ++k) {
      cairo_new_path(cr);
      cairo_arc(cr, x + s * 0.1, y, s * 0.45 * k, -0.3 * kPi, 0.3 * kPi);
      cairo_stroke(cr);
    }
  } else {
    // Both strokes of the cross are collected in one path and drawn by a single stroke, in the ink
    // and width set above the branch.
    cairo_move_to(cr, x + s * 0.4, y - s * 0.4);
    cairo_line_to(cr, x + s * 1.0, y + s * 0.4);
    cairo_move_to(cr, x + s * 1.0, y - s * 0.4);
    cairo_line_to(cr, x + s * 0.4, y + s * 0.4);
    cairo_stroke(cr);
  }
}

void Phone(cairo_t* cr, double x, double y, double s, bool on) {
  RoundRect(cr, x - s * 0.45, y - s * 0.8, s * 0.9, s * 1.6, s * 0.18);
  FillOutline(cr, kWhite, 7);
  RoundRect(cr, x - s * 0.3, y - s * 0.6, s * 0.6, s * 1.1, s * 0.06);
  FillOutline(cr, Hex(0x9ad1ff), 0);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 7);
  if (on) {
    // `side` mirrors the zigzag to the left and right of the phone. Each move_to begins a separate
    // line, so one stroke after the loop draws both.
    for (double side : {-1.0, 1.0}) {
      cairo_move_to(cr, x + side * s * 0.65, y - s * 0.45);
      cairo_line_to(cr, x + side * s * 0.8, y - s * 0.15);
      cairo_line_to(cr, x + side * s * 0.65, y + s * 0.15);
      cairo_line_to(cr, x + side * s * 0.8, y + s * 0.45);
    }
    cairo_stroke(cr);
  } else {
    cairo_move_to(cr, x - s * 0.8, y + s * 0.8);
    cairo_line_to(cr, x + s * 0.8, y - s * 0.8);
    // Cairo applies colour and width when stroking, not when the path is built, so this overrides
    // the ink set before the branch.
    SetColor(cr, kRed);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
  }
}

// Layers a drop edge, the cream sheet, a clipped header band and finally the outline again. The
// header is 150 px high whatever the panel's size, and h must leave room below it.
void Panel(const Context& ctx, const std::string& path, int w, int h, Rgb header) {
  Canvas cv(w, h);
  cairo_t* cr = cv.cr();
  RoundRect(cr, 10, 18, w - 20, h - 24, 56);
  FillOutline(cr, Darker(kCream, 0.35), 0);
  RoundRect(cr, 10, 10, w - 20, h - 26, 56);
  FillOutline(cr, kCream, 12);
  // A clip can only be narrowed, so the save and restore pair is what removes it again before the
  // final outline.
  cairo_save(cr);
  RoundRect(cr, 10, 10, w - 20, h - 26, 56);
  cairo_clip(cr);
  // A plain rectangle is enough here: the clip gives it the panel's rounded top corners. The ink
  // rule below overlaps its bottom edge by 4 px.
  cairo_rectangle(cr, 0, 0, w, 150);
  FillOutline(cr, header, 0);
  cairo_rectangle(cr, 0, 146, w, 10);
  FillOutline(cr, kInk, 0);
  cairo_restore(cr);
  // The header has painted over the inner half of the first outline, so the same rectangle is
  // stroked once more on top.
  RoundRect(cr, 10, 10, w - 20, h - 26, 56);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 12);
  cairo_stroke(cr);
  Save(ctx, path, cv);
}

void Ribbon(const Context& ctx, const std::string& path, int w, int h, Rgb c,
            const std::string& text) {
  Canvas cv(w, h);
  cairo_t* cr = cv.cr();
  for (double side : {-1.0, 1.0}) {
    // `side` is -1 for the left tail and 1 for the right, and every offset is multiplied by it, so
    // one set of points draws both.
    const double x0 = w / 2.0 + side * (w / 2.0 - 8);
    cairo_move_to(cr, x0, h * 0.3);
    cairo_line_to(cr, x0 - side * w * 0.16, h * 0.3);
    cairo_line_to(cr, x0 - side * w * 0.16, h * 0.9);
    cairo_line_to(cr, x0, h * 0.9);
    // The inward notch of the swallowtail: at w = 760 it lies about 46 px in from the tail's end.
    cairo_line_to(cr, x0 - side * w * 0.06, h * 0.6);
    cairo_close_path(cr);
    FillOutline(cr, Darker(c, 0.3), 8);
  }
  // Drawn after the tails to cover their inner ends. At w = 760 the left tail runs from 8 to about
  // 130 and this band starts at 76.
  RoundRect(cr, w * 0.1, h * 0.12, w * 0.8, h * 0.66, 20);
  FillOutline(cr, c, 10);
  if (!text.empty()) Label(cr, text, w / 2.0, h * 0.45, h * 0.36, kWhite, 7);
  Save(ctx, path, cv);
}

void ArrowButton(const Context& ctx, const std::string& path, bool right) {
  Canvas cv(90, 90);
  cairo_t* cr = cv.cr();
  // Flips the triangle about x = 45: the tip is at 75 for right and at 15 for left.
  const double d = right ? 1 : -1;
  cairo_move_to(cr, 45 - d * 24, 12);
  cairo_line_to(cr, 45 + d * 30, 45);
  cairo_line_to(cr, 45 - d * 24, 78);
  cairo_close_path(cr);
  FillOutline(cr, kGold, 9);
  Save(ctx, path, cv);
}

void MenuBackground(const Context& ctx, const std::string& path, Rgb a, Rgb b) {
  Canvas cv(1080, 1920);
  cairo_t* cr = cv.cr();
  for (int i = 0; i < 8; ++i) {
    // Eight steps of 240 fill the 1920 px height. Each band is 1 px taller than its step, so
    // neighbours overlap and no seam shows through.
    cairo_rectangle(cr, 0, i * 240, 1080, 241);
    // Dividing by 7 makes the weight run from 0 in the first band to 1 in the last.
    FillOutline(cr, Mix(a, b, i / 7.0), 0);
  }
  // Faint arrows drifting across, in the four lane directions.
  for (int i = 0; i < 36; ++i) {
    // The multiples wrap round the canvas, giving a scattered but repeatable layout: i = 3 lands
    // at (789, 1293). Both backgrounds therefore have their arrows in the same places.
    const double x = (i * 263) % 1080, y = (i * 431) % 1920;
    // Sizes cycle through 90, 120 and 150 while directions cycle through four, so a size and
    // direction pair repeats only after 12 arrows.
    ArrowPath(cr, x, y, 90 + (i % 3) * 30, i % 4);
    SetColor(cr, kWhite, 0.07);
    cairo_fill(cr);
  }
  Save(ctx, path, cv);
}

// Each wedge is a fixed 60 degrees wide, so it takes exactly six segments to close the circle
// once.
void Wheel(const Context& ctx, int segments) {
  Canvas cv(800, 800);
  cairo_t* cr = cv.cr();
  const double c = 400, r = 370;
  // Larger than the segments and drawn before them, so it remains visible as a rim.
  cairo_arc(cr, c, c, r + 16, 0, 2 * kPi);
  FillOutline(cr, Hex(0x5a2ca0), 12);
  const Rgb colors[6] = {kLane[0], kGold, kLane[1], kOrange, kLane[2], Hex(0xc77dff)};
  for (int i = 0; i < segments; ++i) {
    // Segment i is centred 120 + 60 i degrees counterclockwise from the right: turning the
    // wheel by -(60 i + 30) degrees brings it under the pointer at the top.
    const double centre = -(120.0 + 60.0 * i) * kPi / 180;  // cairo angles run clockwise
    cairo_move_to(cr, c, c);
    // With a current point at the centre, cairo_arc first adds a line to the arc's start;
    // close_path then returns to the centre and completes the wedge.
    cairo_arc(cr, c, c, r, centre - kPi / 6, centre + kPi / 6);
    cairo_close_path(cr);
    FillOutline(cr, colors[i % 6], 8);
    // The coin lies on the segment's middle line, about 289 px out. The centre line is already in
    // cairo's clockwise sense, so the plain cosine and sine apply.
    DrawCoin(cr, c + r * 0.78 * std::cos(centre), c + r * 0.78 * std::sin(centre), 34);
  }
  for (int i = 0; i < 24; ++i) {
    // Studs every 15 degrees at radius 372, drawn after the wedges so they cover the seam between
    // segments and rim.
    const double a = i * kPi / 12;
    cairo_arc(cr, c + (r + 2) * std::cos(a), c + (r + 2) * std::sin(a), 9, 0, 2 * kPi);
    FillOutline(cr, i % 2 ? kWhite : kGold, 4);
  }
  // The hub hides the point where all the wedge outlines meet.
  cairo_arc(cr, c, c, 70, 0, 2 * kPi);
  FillOutline(cr, kGold, 10);
  StarPath(cr, c, c + 4, 44, 20);
  FillOutline(cr, kWhite, 6);
  Save(ctx, "UI/LuckyDraw/wheel", cv);
}

// `on` changes colours only. Every shape keeps its place, so the two pictures can be swapped
// without anything moving.
void Slot(const Context& ctx, const std::string& path, bool on) {
  Canvas cv(220, 260);
  cairo_t* cr = cv.cr();
  RoundRect(cr, 8, 8, 204, 244, 36);
  FillOutline(cr, on ? kGold : Hex(0xb8b3c9), 9);
  RoundRect(cr, 24, 64, 172, 140, 24);
  FillOutline(cr, on ? Hex(0xfff1c1) : Hex(0xd9d5e4), 0);
  // A gift box.
  const Rgb box = on ? kRed : Hex(0x8e8aa3);
  RoundRect(cr, 64, 110, 92, 74, 8);
  FillOutline(cr, box, 7);
  RoundRect(cr, 56, 92, 108, 28, 8);
  FillOutline(cr, Lighter(box, 0.2), 7);
  // The ribbon is drawn after the box and lid because it crosses both, from y = 92 to 184.
  cairo_rectangle(cr, 101, 92, 18, 92);
  FillOutline(cr, on ? kGold : Hex(0xd9d5e4), 5);
  for (double side : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, 110 + side * 18, 82);
    // Scaling turns the circle into an ellipse 16.8 by 12. The path survives the restore, and
    // outlining only after it keeps the line width even instead of stretched sideways.
    cairo_scale(cr, 1.4, 1);
    cairo_arc(cr, 0, 0, 12, 0, 2 * kPi);
    cairo_restore(cr);
    FillOutline(cr, on ? kGold : Hex(0xd9d5e4), 5);
  }
  Save(ctx, path, cv);
}

}  // namespace

// Layers a lower dark disc for the edge, the gold face, an inner ring and a star, all in
// proportion to r.
void DrawCoin(cairo_t* cr, double cx, double cy, double r) {
  // Clears any current point left by the caller, which cairo_arc would otherwise join to the
  // circle with a line.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy + r * 0.1, r, 0, 2 * kPi);
  FillOutline(cr, Hex(0xd98e04), 0);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  // Proportional with a floor: r = 40 gives 6.4, while anything under r = 18.75 gets 3 so that
  // small coins keep a visible outline.
  FillOutline(cr, kGold, std::max(3.0, r * 0.16));
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.68, 0, 2 * kPi);
  SetColor(cr, Hex(0xe8a317));
  cairo_set_line_width(cr, std::max(2.0, r * 0.1));
  cairo_stroke(cr);
  StarPath(cr, cx, cy + r * 0.04, r * 0.44, r * 0.2);
  FillOutline(cr, Hex(0xfff1c1), 0);
}

// `size` is the width; the height is 0.72 of it, so size 84 is about 60 px tall. The outline stops
// thinning below size 50, where it stays at 4.
void DrawVideo(cairo_t* cr, double cx, double cy, double size) {
  RoundRect(cr, cx - size / 2, cy - size * 0.36, size, size * 0.72, size * 0.14);
  FillOutline(cr, kWhite, std::max(4.0, size * 0.08));
  cairo_move_to(cr, cx - size * 0.12, cy - size * 0.18);
  cairo_line_to(cr, cx + size * 0.2, cy);
  cairo_line_to(cr, cx - size * 0.12, cy + size * 0.18);
  cairo_close_path(cr);
  FillOutline(cr, kRed, 0);
}

// The ribbon and all the buttons here are given no text, so they come out as plain plates or with
// an icon alone. Each block below works on its own canvas, so they can be reordered freely.
void UiCommon(const Context& ctx) {
  Panel(ctx, "UI/Common/panel_large", 960, 1400, kPurple);
  Panel(ctx, "UI/Common/panel_medium", 900, 1000, kPurple);
  Panel(ctx, "UI/Common/panel_small", 820, 640, kPurple);
  Ribbon(ctx, "UI/Common/title_ribbon", 760, 170, kLane[0], "");
  Button(ctx, "UI/Common/btn_green", 360, 140, kGreen);
  Button(ctx, "UI/Common/btn_orange", 360, 140, kOrange);
  Button(ctx, "UI/Common/btn_blue", 360, 140, kBlue);
  Button(ctx, "UI/Common/btn_red", 360, 140, kRed);
  Button(ctx, "UI/Common/btn_purple", 360, 140, kPurple);
  Button(ctx, "UI/Common/btn_ads", 360, 140, kPurple, "", false, true);
  RoundButton(ctx, "UI/Common/btn_close", 110, kRed, GlyphX);
  RoundButton(ctx, "UI/Common/btn_back", 120, kBlue, GlyphBack);
  RoundButton(ctx, "UI/Common/btn_home", 140, kBlue, GlyphHome);
  RoundButton(ctx, "UI/Common/btn_restart", 140, kOrange, GlyphRestart);
  RoundButton(ctx, "UI/Common/btn_resume", 140, kGreen, GlyphPlay);
  RoundButton(ctx, "UI/Common/btn_settings", 120, kPurple, GlyphGear);
  RoundButton(ctx, "UI/Common/btn_rate", 120, kPurple, GlyphStar);
  RoundButton(ctx, "UI/Common/btn_round", 140, kPurple, nullptr);
  ArrowButton(ctx, "UI/Common/arrow_left", false);
  ArrowButton(ctx, "UI/Common/arrow_right", true);
  {
    Canvas cv = Icon(96);
    DrawCoin(cv.cr(), 48, 46, 40);
    Save(ctx, "UI/Common/coin", cv);
  }
  {
    Canvas cv = Icon(220);
    DrawCoin(cv.cr(), 110, 106, 96);
    Save(ctx, "UI/Common/coin_big", cv);
  }
  {
    Canvas cv(96, 116);
    cairo_t* cr = cv.cr();
    cairo_arc(cr, 48, 48, 26, kPi, 2 * kPi);
    cairo_line_to(cr, 74, 62);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 22);
    cairo_stroke(cr);
    // Going from pi to 2 pi traces the top half circle from left to right, ending at (74, 48),
    // from where the line runs down the right leg. The left leg needs its own move_to.
    cairo_arc(cr, 48, 48, 26, kPi, 2 * kPi);
    cairo_line_to(cr, 74, 62);
    cairo_move_to(cr, 22, 48);
    cairo_line_to(cr, 22, 62);
    SetColor(cr, Hex(0xc0c7d1));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // The body starts at y = 54 and is drawn after the shackle, so it hides the leg ends at y =
    // 62.
    RoundRect(cr, 10, 54, 76, 56, 12);
    FillOutline(cr, kGold, 8);
    cairo_arc(cr, 48, 78, 8, 0, 2 * kPi);
    FillOutline(cr, kInk, 0);
    cairo_rectangle(cr, 45, 80, 6, 16);
    FillOutline(cr, kInk, 0);
    Save(ctx, "UI/Common/lock", cv);
  }
  {
    Canvas cv = Icon(96);
    DrawVideo(cv.cr(), 48, 48, 84);
    Save(ctx, "UI/Common/icon_video", cv);
  }
  {
    Canvas cv = Icon(110);
    GlyphStar(cv.cr(), 55, 55, 46);
    Save(ctx, "UI/Common/icon_star", cv);
  }
  for (int on = 0; on < 2; ++on) {
    Canvas v = Icon(110), s = Icon(110);
    // The loop counter doubles as the flag: 0 draws the off icon and 1 the on icon, matching the
    // names chosen below.
    Phone(v.cr(), 55, 55, 44, on);
    Speaker(s.cr(), 48, 55, 40, on);
    Save(ctx, on ? "UI/Common/icon_vibrate_on" : "UI/Common/icon_vibrate_off", v);
    Save(ctx, on ? "UI/Common/icon_sound_on" : "UI/Common/icon_sound_off", s);
  }
  {
    Canvas cv = Icon(130);  // skins: a T-shirt
    cairo_t* cr = cv.cr();
    cairo_move_to(cr, 40, 20);
    // The neckline dips to (65, 32), the middle of this curve; the remaining edges are straight
    // and run clockwise round the shirt.
    cairo_curve_to(cr, 52, 36, 78, 36, 90, 20);
    cairo_line_to(cr, 122, 40);
    cairo_line_to(cr, 106, 66);
    cairo_line_to(cr, 96, 60);
    cairo_line_to(cr, 96, 112);
    cairo_line_to(cr, 34, 112);
    cairo_line_to(cr, 34, 60);
    cairo_line_to(cr, 24, 66);
    cairo_line_to(cr, 8, 40);
    cairo_close_path(cr);
    FillOutline(cr, kLane[0], 8);
    Save(ctx, "UI/Common/icon_skin", cv);
  }
  {
    Canvas cv = Icon(130);  // prize wheel
    cairo_t* cr = cv.cr();
    for (int i = 0; i < 6; ++i) {
      cairo_move_to(cr, 65, 68);
      cairo_arc(cr, 65, 68, 54, i * kPi / 3, (i + 1) * kPi / 3);
      cairo_close_path(cr);
      // Odd wedges are gold. The even ones, 0, 2 and 4, take lane colours 0, 2 and 0.
      FillOutline(cr, i % 2 ? kGold : kLane[i % 4], 6);
    }
    // Drawn last so the pointer overlaps the wheel: the wheel's top is at y = 14 and the tip
    // reaches y = 26.
    cairo_move_to(cr, 52, 4);
    cairo_line_to(cr, 78, 4);
    cairo_line_to(cr, 65, 26);
    cairo_close_path(cr);
    FillOutline(cr, kRed, 6);
    Save(ctx, "UI/Common/icon_wheel", cv);
  }
  {
    Canvas cv = Icon(130);  // daily login: a calendar page
    cairo_t* cr = cv.cr();
    RoundRect(cr, 14, 22, 102, 96, 16);
    FillOutline(cr, kWhite, 8);
    cairo_rectangle(cr, 18, 26, 94, 26);
    FillOutline(cr, kRed, 0);
    // The rings come after the red strip so that they appear to pass in front of it.
    for (double x : {40.0, 90.0}) {
      RoundRect(cr, x - 6, 10, 12, 28, 6);
      FillOutline(cr, Hex(0xc0c7d1), 6);
    }
    Label(cr, "7", 65, 86, 54, kInk);
    Save(ctx, "UI/Common/icon_calendar", cv);
  }
  {
    Canvas cv = Icon(130);  // the hot list: a flame
    cairo_t* cr = cv.cr();
    cairo_move_to(cr, 65, 10);
    cairo_curve_to(cr, 120, 60, 110, 120, 65, 122);
    cairo_curve_to(cr, 20, 120, 14, 70, 44, 44);
    cairo_curve_to(cr, 46, 66, 56, 70, 60, 66);
    // This last curve returns to the starting tip at (65, 10), so closing the path adds no visible
    // straight edge.
    cairo_curve_to(cr, 50, 44, 56, 26, 65, 10);
    cairo_close_path(cr);
    FillOutline(cr, kOrange, 8);
    cairo_move_to(cr, 66, 60);
    cairo_curve_to(cr, 92, 84, 88, 112, 66, 112);
    cairo_curve_to(cr, 46, 112, 44, 90, 66, 60);
    cairo_close_path(cr);
    FillOutline(cr, kGold, 0);
    Save(ctx, "UI/Common/icon_hot", cv);
  }
  {
    Canvas cv = Icon(56);
    cairo_arc(cv.cr(), 28, 28, 22, 0, 2 * kPi);
    FillOutline(cv.cr(), kRed, 6, kWhite);
    Label(cv.cr(), "!", 28, 29, 30, kWhite);
    Save(ctx, "UI/Common/badge_notify", cv);
  }
  {
    Canvas cv = Icon(220);  // no network
    cairo_t* cr = cv.cr();
    for (int k = 1; k <= 3; ++k) {
      cairo_new_path(cr);
      // From 225 to 315 degrees is the quarter circle facing up, since y points down. The radii
      // are 36, 72 and 108 round one shared centre.
      cairo_arc(cr, 110, 160, 36 * k, 1.25 * kPi, 1.75 * kPi);
      SetColor(cr, kInk);
      cairo_set_line_width(cr, 24);
      // The preserved path is stroked again in grey at half the width, leaving a 6 px ink border
      // on each side. The slash below is built in the same way.
      cairo_stroke_preserve(cr);
      SetColor(cr, Hex(0xc0c7d1));
      cairo_set_line_width(cr, 12);
      cairo_stroke(cr);
    }
    cairo_arc(cr, 110, 160, 14, 0, 2 * kPi);
    FillOutline(cr, Hex(0xc0c7d1), 6);
    cairo_move_to(cr, 40, 190);
    cairo_line_to(cr, 180, 30);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 26);
    cairo_stroke_preserve(cr);
    SetColor(cr, kRed);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    Save(ctx, "UI/Common/icon_nointernet", cv);
  }
  {
    Canvas cv = Icon(128);
    for (int i = 0; i < 8; ++i) {
      const double a = i * kPi / 4;
      // The dots grow from 8 to 14.3 px and their opacity from 0.25 to 0.88 going clockwise, which
      // reads as a head with a fading trail.
      cairo_arc(cv.cr(), 64 + 44 * std::cos(a), 64 + 44 * std::sin(a), 8 + i * 0.9, 0, 2 * kPi);
      SetColor(cv.cr(), kWhite, 0.25 + i * 0.09);
      cairo_fill(cv.cr());
    }
    Save(ctx, "UI/Common/spinner", cv);
  }
  {
    Canvas cv(860, 340);
    cairo_t* cr = cv.cr();
    // Two arrows pulling on a rope under the name.
    cairo_move_to(cr, 120, 280);
    // The rope runs from 120 to 740, and the arrows drawn after it at 90 and 770 cover both ends.
    cairo_line_to(cr, 740, 280);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 30);
    cairo_stroke_preserve(cr);
    SetColor(cr, Hex(0xd4a373));
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    ArrowPath(cr, 90, 280, 120, 0);
    FillOutline(cr, kLane[0], 9);
    // The last argument is a direction and is independent of the colour: the right arrow points
    // along lane 3 but takes lane colour 1, the same as the word BEAT.
    ArrowPath(cr, 770, 280, 120, 3);
    FillOutline(cr, kLane[1], 9);
    const double tug = LabelWidth(cr, "TUG", 150), beat = LabelWidth(cr, "BEAT", 150);
    // Centres both words and the 30 px gap on x = 430. With widths 240 and 320, x0 is 135, and the
    // words are centred at 255 and 565.
    const double x0 = 430 - (tug + beat + 30) / 2;
    // A thin outline keeps the holes of A, B and G open; the shadow gives the weight.
    Label(cr, "TUG", x0 + tug / 2, 148, 150, kInk, 7);
    // The ink copies sit 8 px below the coloured ones and must be drawn first, or they would cover
    // the words.
    Label(cr, "BEAT", x0 + tug + 30 + beat / 2, 148, 150, kInk, 7);
    Label(cr, "TUG", x0 + tug / 2, 140, 150, kLane[0], 7);
    Label(cr, "BEAT", x0 + tug + 30 + beat / 2, 140, 150, kLane[1], 7);
    Save(ctx, "UI/Common/logo", cv);
  }
}

// Paints the pictures that belong to particular screens, reusing the buttons, ribbons and slots
// above. Pairs meant to replace each other are drawn in a two-step loop or by one helper with a
// flag, which keeps their sizes equal.
void UiScreens(const Context& ctx) {
  MenuBackground(ctx, "UI/SongSelect/bg", Hex(0x3a1c71), Hex(0xd76d77));
  MenuBackground(ctx, "UI/Loading/bg", Hex(0x0f2027), Hex(0x2c5364));
  const Rgb frames[3] = {kPurple, kBlue, Hex(0xff5fa2)};
  for (int i = 0; i < 3; ++i) {
    Canvas cv(960, 250);
    cairo_t* cr = cv.cr();
    RoundRect(cr, 8, 16, 944, 226, 48);
    FillOutline(cr, Darker(frames[i], 0.4), 0);
    RoundRect(cr, 8, 8, 944, 226, 48);
    FillOutline(cr, frames[i], 10);
    // A light rim inside the outline and studs at the right corners: a frame, not a flat slab.
    RoundRect(cr, 22, 20, 916, 202, 38);
    SetColor(cr, Lighter(frames[i], 0.45));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (const auto& [x, y] : {std::pair{916.0, 40.0}, {916.0, 204.0}}) {
      cairo_arc(cr, x, y, 9, 0, 2 * kPi);
      FillOutline(cr, Hex(0xffd166), 4);
    }
    // The light square is 6 px larger on every side than the dark one drawn over it, which leaves
    // a thin rim round the opening.
    RoundRect(cr, 30, 24, 202, 202, 34);
    FillOutline(cr, Lighter(frames[i], 0.6), 6);
    RoundRect(cr, 36, 30, 190, 190, 30);
    FillOutline(cr, Darker(frames[i], 0.25), 0);
    Save(ctx, "UI/SongSelect/card_frame_" + std::to_string(i), cv);
  }
  {
    Canvas cv(200, 200);
    RoundRect(cv.cr(), 8, 8, 184, 184, 34);
    FillOutline(cv.cr(), Hex(0x4b4270), 8);
    Label(cv.cr(), "...", 100, 92, 70, kWhite, 4);
    Save(ctx, "UI/SongSelect/card_loading", cv);
  }
  const char* modes[3] = {"STORY", "STREET", "COSMIC"};
  for (int m = 0; m < 3; ++m) {
    Button(ctx, "UI/SongSelect/tab_mode_" + std::to_string(m), 300, 120, kLane[m], modes[m]);
  }
  Button(ctx, "UI/SongSelect/tab_hot", 300, 120, kOrange, "HOT");
  {
    Canvas cv(320, 140);
    // Stroked without a fill, so the middle is transparent. The canvas is 20 px wider and taller
    // than the 300 by 120 tabs, enough to surround one.
    RoundRect(cv.cr(), 8, 8, 304, 124, 50);
    SetColor(cv.cr(), kWhite);
    cairo_set_line_width(cv.cr(), 12);
    cairo_stroke(cv.cr());
    Save(ctx, "UI/SongSelect/tab_marker", cv);
  }
  Button(ctx, "UI/SongSelect/btn_play", 240, 110, kGreen, "PLAY");
  Button(ctx, "UI/SongSelect/btn_buy", 240, 110, kOrange, "", true);
  Button(ctx, "UI/SongSelect/btn_ads", 240, 110, kPurple, "PLAY", false, true);

  // Skin shop.
  for (int sel = 0; sel < 2; ++sel) {
    Canvas cv(240, 280);
    RoundRect(cv.cr(), 8, 8, 224, 264, 34);
    // Selection changes the fill, the outline width and its colour, while the tile itself keeps
    // its size.
    FillOutline(cv.cr(), sel ? Hex(0xfff1c1) : kCream, sel ? 12 : 8, sel ? kOrange : kInk);
    Save(ctx, sel ? "UI/Skin/tile_selected" : "UI/Skin/tile", cv);
  }
  {
    // Has the same canvas size as the tiles above but no background of its own, so it can be laid
    // over one.
    Canvas cv(240, 280);
    cairo_t* cr = cv.cr();
    cairo_arc(cr, 120, 92, 46, 0, 2 * kPi);
    FillOutline(cr, Hex(0x8e8aa3), 0);
    RoundRect(cr, 60, 140, 120, 110, 40);
    FillOutline(cr, Hex(0x8e8aa3), 0);
    Label(cr, "?", 120, 96, 64, kWhite, 5);
    Save(ctx, "UI/Skin/tile_locked", cv);
  }
  Button(ctx, "UI/Skin/price_tag", 210, 84, kOrange, "1000", true);
  Button(ctx, "UI/Skin/tab_boy_on", 300, 120, kBlue, "BOY");
  Button(ctx, "UI/Skin/tab_boy_off", 300, 120, Hex(0x8e8aa3), "BOY");
  Button(ctx, "UI/Skin/tab_girl_on", 300, 120, kLane[0], "GIRL");
  Button(ctx, "UI/Skin/tab_girl_off", 300, 120, Hex(0x8e8aa3), "GIRL");

  // Prize wheel.
  Wheel(ctx, 6);
  {
    Canvas cv(120, 160);
    cairo_t* cr = cv.cr();
    cairo_move_to(cr, 14, 14);
    cairo_line_to(cr, 106, 14);
    // The tip points down, towards a wheel placed below it.
    cairo_line_to(cr, 60, 148);
    cairo_close_path(cr);
    FillOutline(cr, kRed, 10);
    cairo_arc(cr, 60, 44, 16, 0, 2 * kPi);
    FillOutline(cr, kWhite, 6);
    Save(ctx, "UI/LuckyDraw/pointer", cv);
  }
  Button(ctx, "UI/LuckyDraw/btn_spin", 380, 150, kGreen, "SPIN");
  Button(ctx, "UI/LuckyDraw/btn_spin_ads", 380, 150, kPurple, "SPIN", false, true);

  // Daily login.
  Slot(ctx, "UI/DailyLogin/slot_on", true);
  Slot(ctx, "UI/DailyLogin/slot_off", false);
  {
    // Matches the canvas and rounded rectangle of Slot, so it can be laid over one: the
    // translucent ink dims what is beneath and the tick stays bright.
    Canvas cv(220, 260);
    cairo_t* cr = cv.cr();
    RoundRect(cr, 8, 8, 204, 244, 36);
    SetColor(cr, kInk, 0.55);
    cairo_fill(cr);
    cairo_move_to(cr, 60, 132);
    cairo_line_to(cr, 98, 170);
    cairo_line_to(cr, 166, 92);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 34);
    cairo_stroke_preserve(cr);
    SetColor(cr, kGreen);
    cairo_set_line_width(cr, 20);
    cairo_stroke(cr);
    Save(ctx, "UI/DailyLogin/slot_claimed", cv);
  }

  // Reward popup.
  {
    Canvas cv(800, 800);
    cairo_t* cr = cv.cr();
    for (int i = 0; i < 16; ++i) {
      const double a = i * kPi / 8;
      cairo_move_to(cr, 400, 400);
      // Each ray spans 11.25 degrees of a 22.5 degree step, so rays and gaps are equally wide.
      cairo_arc(cr, 400, 400, 400, a, a + kPi / 16);
      cairo_close_path(cr);
    }
    // All 16 rays form one path, filled once below with this gradient. It fades to nothing at
    // radius 400, the canvas edge, so the rays have no hard ends.
    cairo_pattern_t* p = cairo_pattern_create_radial(400, 400, 40, 400, 400, 400);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.3, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.3, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Save(ctx, "UI/Reward/rays", cv);
  }
  Ribbon(ctx, "UI/Reward/banner", 700, 180, kOrange, "REWARD!");

  // Results and pause.
  Ribbon(ctx, "UI/Result/banner_win", 860, 230, kGreen, "YOU WIN!");
  Ribbon(ctx, "UI/Result/banner_lose", 860, 230, kRed, "YOU LOSE");
  Ribbon(ctx, "UI/Result/banner_pause", 860, 230, kBlue, "PAUSED");
  Button(ctx, "UI/Result/btn_x5", 380, 150, kPurple, "x5", false, true);

  // Options: the two scroll choices.
  for (int on = 0; on < 2; ++on) {
    Canvas cv(400, 420);
    RoundRect(cv.cr(), 10, 10, 380, 400, 44);
    FillOutline(cv.cr(), on ? Hex(0xfff1c1) : Hex(0xe4e0ee), on ? 14 : 8, on ? kOrange : kInk);
    Save(ctx, on ? "UI/Options/frame_on" : "UI/Options/frame_off", cv);
  }
  for (int up = 0; up < 2; ++up) {
    Canvas cv(220, 220);
    cairo_t* cr = cv.cr();
    for (int k = 0; k < 3; ++k) {
      // Later arrows lie further along the direction of travel: y goes 170, 110, 50 for up and 50,
      // 110, 170 for down.
      ArrowPath(cr, 110, up ? 170 - k * 60 : 50 + k * 60, 90, up ? 2 : 1);
      // Opacity climbs through 0.35, 0.65 and 0.95, so the leading arrow is the strongest.
      SetColor(cr, kLane[up ? 2 : 1], 0.35 + 0.3 * k);
      cairo_fill_preserve(cr);
      SetColor(cr, kInk);
      cairo_set_line_width(cr, 7);
      cairo_stroke(cr);
    }
    Save(ctx, up ? "UI/Options/icon_upscroll" : "UI/Options/icon_downscroll", cv);
  }

  // Rating.
  {
    Canvas cv(560, 130);
    for (int i = 0; i < 5; ++i) {
      // Centres run from x = 60 to 500 in steps of 110, which leaves 60 px at both ends of the 560
      // px canvas.
      StarPath(cv.cr(), 60 + i * 110, 68, 52, 24);
      FillOutline(cv.cr(), kGold, 8);
    }
    Save(ctx, "UI/Rate/stars", cv);
  }

  // Loading bar.
  for (int fill = 0; fill < 2; ++fill) {
    Canvas cv(820, 64);
    // Back and fill use the same rectangle, so the fill lines up when laid over the back; only the
    // back has an outline.
    RoundRect(cv.cr(), 6, 6, 808, 52, 26);
    FillOutline(cv.cr(), fill ? kGreen : Hex(0x2b2840), fill ? 0 : 8);
    Save(ctx, fill ? "UI/Loading/bar_fill" : "UI/Loading/bar_back", cv);
  }

  // Settings dialog toggles.
  for (int on = 0; on < 2; ++on) {
    Canvas cv(170, 90);
    cairo_t* cr = cv.cr();
    RoundRect(cr, 6, 6, 158, 78, 39);
    FillOutline(cr, on ? kGreen : Hex(0x8e8aa3), 7);
    // The track's round ends have radius 39 and are centred at x = 45 and x = 125, so the knob
    // sits concentric with one end or the other.
    cairo_arc(cr, on ? 125 : 45, 45, 30, 0, 2 * kPi);
    FillOutline(cr, kWhite, 6);
    Save(ctx, on ? "UI/Dialog/toggle_on" : "UI/Dialog/toggle_off", cv);
  }
}

// Writes one card per song in the catalogue's order. The running index also goes to
// RenderSongCard, so inserting a song changes the number passed for all the songs after it.
void UiSongCards(const Context& ctx) {
  int i = 0;
  for (const SongSpec* s : ctx.cat.AllSongs()) {
    const Rgb tint = Mix(CharacterColor(s->icons), Hex(0x3a1c71), 0.35);
    ctx.out.Asset(SongCardPath(*s) + ".png", RenderSongCard(s->icons, tint, i++));
  }
}

// Must agree with the switch in UiJob: parts 0 to 2 have their own cases and part 3 reaches the
// default.
int UiJobParts() { return 4; }

// Runs one share of the picture work. The parts pass nothing to each other here, so no part relies
// on another having run first. Any number outside 0 to 2 renders the song cards, so a new part
// needs its own case as well as a higher count above.
void UiJob(const Context& ctx, int part) {
  switch (part) {
    case 0:
      UiGameplay(ctx);
      break;
    case 1:
      UiCommon(ctx);
      break;
    case 2:
      UiScreens(ctx);
      break;
    default:
      UiSongCards(ctx);
      break;
  }
}

}  // namespace cg
