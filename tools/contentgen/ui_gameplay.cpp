/*
 * Paints each gameplay picture on its own transparent-backed canvas and writes it as a PNG asset.
 * A helper stacks cairo shapes from back to front, so later shapes cover earlier ones, then passes
 * the canvas to Save; tails also get a sprite sidecar. UiGameplay drives the helpers, looping over
 * lanes 0 to 3, where the lane picks both the kLane colour and the arrow's direction, and listing
 * texts, sizes and colours for the rest. The helpers keep no state between calls, so their order
 * is free.
 */
#include <algorithm>
// Pictures of the gameplay screen: arrows and tails, lane targets and buttons, hit effects,
// hit texts, combo digits, the countdown, difficulty badges and the health bar.
#include <cmath>
#include <string>

#include "jobs.h"
#include "pictures.h"
#include "ui_common.h"

namespace cg {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Pulls a lane colour towards grey violet, so enemy arrows, enemy tails and unlit buttons still
// hint at their lane.
Rgb Muted(Rgb c) { return Mix(c, Hex(0x6b6880), 0.45); }

void Arrow(const Context& ctx, const std::string& path, Rgb color, int lane) {
  Canvas cv(128, 128);
  cairo_t* cr = cv.cr();
  // Size 106 on a 128 canvas leaves 11 px on each side for the outline.
  ArrowPath(cr, 64, 64, 106, lane);
  FillOutline(cr, color, 10);
  // A soft shine on the upper part reads as a rounded, glossy button.
  ArrowPath(cr, 64, 58, 62, lane);
  SetColor(cr, kWhite, 0.3);
  cairo_fill(cr);
  Save(ctx, path, cv);
}

void Tail(const Context& ctx, const std::string& path, Rgb color) {
  Canvas cv(50, 100);
  cairo_t* cr = cv.cr();
  // Runs from -10 to 110 on a 100 px canvas, so the top and bottom outlines fall outside and only
  // the side borders show.
  cairo_rectangle(cr, 12, -10, 26, 120);
  FillOutline(cr, color, 6);
  cairo_rectangle(cr, 17, 0, 6, 100);
  SetColor(cr, kWhite, 0.35);
  cairo_fill(cr);
  Save(ctx, path, cv);
  // The tail hangs from its top edge, so it grows back along the lane from the head.
  ctx.out.Asset(path + ".sprite.json", SpriteSidecar(0.5, 1.0));
}

void Target(const Context& ctx, const std::string& path, int lane, bool hit) {
  Canvas cv(140, 140);
  cairo_t* cr = cv.cr();
  if (hit) {
    // Fades from radius 20 to 70. Beyond the last stop cairo repeats its colour, here fully
    // transparent, so the corners stay empty.
    cairo_pattern_t* glow = cairo_pattern_create_radial(70, 70, 20, 70, 70, 70);
    cairo_pattern_add_color_stop_rgba(glow, 0, kLane[lane].r, kLane[lane].g, kLane[lane].b, 0.7);
    cairo_pattern_add_color_stop_rgba(glow, 1, kLane[lane].r, kLane[lane].g, kLane[lane].b, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    // Drops the creator's reference; without it each hit target would leak a pattern.
    cairo_pattern_destroy(glow);
    ArrowPath(cr, 70, 70, 112, lane);
    FillOutline(cr, Lighter(kLane[lane], 0.35), 10, kWhite);
  } else {
    ArrowPath(cr, 70, 70, 112, lane);
    FillOutline(cr, Hex(0x8a87a3), 10);
    ArrowPath(cr, 70, 70, 66, lane);
    SetColor(cr, Hex(0x5e5b78));
    cairo_fill(cr);
  }
  Save(ctx, path, cv);
}

void LaneButton(const Context& ctx, const std::string& path, int lane, bool on) {
  Canvas cv(220, 220);
  cairo_t* cr = cv.cr();
  cairo_arc(cr, 110, 110, 100, 0, 2 * kPi);
  // The lit and unlit versions share all their geometry, so swapping the pictures changes only the
  // colour and the added inner glow.
  FillOutline(cr, on ? Darker(kLane[lane], 0.35) : Hex(0x2b2840), 10);
  if (on) {
    cairo_arc(cr, 110, 110, 88, 0, 2 * kPi);
    SetColor(cr, kLane[lane], 0.35);
    cairo_fill(cr);
  }
  ArrowPath(cr, 110, 110, 120, lane);
  FillOutline(cr, on ? Lighter(kLane[lane], 0.2) : Muted(kLane[lane]), 9);
  Save(ctx, path, cv);
}

void Flash(const Context& ctx, const std::string& path, int lane) {
  Canvas cv(260, 260);
  cairo_t* cr = cv.cr();
  cairo_pattern_t* glow = cairo_pattern_create_radial(130, 130, 60, 130, 130, 130);
  const Rgb c = kLane[lane];
  cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, 0);
  // Offset 0.55 falls at radius 60 + 0.55 * 70 = 98.5, so the colour peaks just around the white
  // ring of radius 96.
  cairo_pattern_add_color_stop_rgba(glow, 0.55, c.r, c.g, c.b, 0.85);
  cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  cairo_arc(cr, 130, 130, 96, 0, 2 * kPi);
  SetColor(cr, kWhite, 0.9);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  Save(ctx, path, cv);
}

void Burst(const Context& ctx, const std::string& path, int lane) {
  Canvas cv(256, 256);
  cairo_t* cr = cv.cr();
  const Rgb c = kLane[lane];
  cairo_new_path(cr);
  for (int i = 0; i < 16; ++i) {
    // Sixteen corners alternate between radius 118 and 56, making an eight-pointed star.
    const double a = i * kPi / 8, r = i % 2 ? 56 : 118;
    const double x = 128 + r * std::cos(a), y = 128 + r * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
  FillOutline(cr, Lighter(c, 0.3), 8);
  cairo_arc(cr, 128, 128, 40, 0, 2 * kPi);
  FillOutline(cr, kWhite, 0);
  Save(ctx, path, cv);
}

void Word(const Context& ctx, const std::string& path, const std::string& text, Rgb color, int w,
          int h, double size) {
  Canvas cv(w, h);
  // Shrink the word until it and its outline fit the box with a margin.
  const double outline = 9;
  // For w = 320 the room is 320 - 18 - 16 = 286; a word measuring 400 gives 0.715, so size 78
  // becomes about 56. The min below stops short words from growing.
  const double fit = (w - 2 * outline - 16) / LabelWidth(cv.cr(), text, size);
  Label(cv.cr(), text, w / 2.0, h / 2.0, size * std::min(1.0, fit), color, outline);
  Save(ctx, path, cv);
}

void Badge(const Context& ctx, const std::string& path, const std::string& text, Rgb color, int w,
           int h) {
  Canvas cv(w, h);
  cairo_t* cr = cv.cr();
  // A radius of half the height makes the ends full half circles.
  RoundRect(cr, 6, 6, w - 12, h - 12, (h - 12) / 2.0);
  FillOutline(cr, color, 8);
  RoundRect(cr, 16, 12, w - 32, (h - 12) * 0.35, (h - 12) * 0.17);
  SetColor(cr, kWhite, 0.25);
  cairo_fill(cr);
  // The text size follows the height alone, unlike in Word, so w has to suit the text.
  Label(cr, text, w / 2.0, h / 2.0 + 1, h * 0.46, kWhite, 5);
  Save(ctx, path, cv);
}

void Countdown(const Context& ctx, const std::string& path, const std::string& text, Rgb color,
               int w, int h) {
  Canvas cv(w, h);
  cairo_t* cr = cv.cr();
  const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 10;
  // A wide picture gets a burst stretched to its width.
  const double stretch = (w / 2.0 - 10) / r;
  cairo_new_path(cr);
  for (int i = 0; i < 24; ++i) {
    // Twelve points, with the notches between them at 0.8 of the radius.
    const double a = i * kPi / 12, rr = i % 2 ? r * 0.8 : r;
    const double x = cx + rr * std::cos(a) * stretch;
    const double y = cy + rr * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
  FillOutline(cr, color, 10);
  // The text, outline included, stays inside the burst's inner points.
  const double inner = r * 0.8;
  double size = h * 0.56;
  // Text width is taken to scale with size. For "GO!", inner is 120, so the limit is 1.3 * 120 *
  // 1.8 - 24 = 256.8 px.
  size = std::min(size, size * (1.3 * inner * stretch - 24) / LabelWidth(cr, text, size));
  // Bounds the height as well: 138 for the 560 by 320 picture, below its starting 179.
  size = std::min(size, inner * 1.15);
  Label(cr, text, cx, cy + 4, size, kWhite, 12);
  Save(ctx, path, cv);
}

// Frame and fills use the same rounded rectangle, so equal sizes line up when stacked. The frame
// is stroked only, leaving its middle transparent, and ignores `fill`.
void Bar(const Context& ctx, const std::string& path, int w, int h, Rgb fill, bool frame) {
  Canvas cv(w, h);
  cairo_t* cr = cv.cr();
  RoundRect(cr, 5, 5, w - 10, h - 10, (h - 10) / 2.0);
  if (frame) {
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
  } else {
    FillOutline(cr, fill, 0);
    RoundRect(cr, 12, 8, w - 24, (h - 10) * 0.3, (h - 10) * 0.15);
    SetColor(cr, kWhite, 0.3);
    cairo_fill(cr);
  }
  Save(ctx, path, cv);
}

}  // namespace

void UiGameplay(const Context& ctx) {
  for (int lane = 0; lane < 4; ++lane) {
    const std::string n = std::to_string(lane);
    Arrow(ctx, "UI/Arrows/arrow_player_" + n, kLane[lane], lane);
    Arrow(ctx, "UI/Arrows/arrow_enemy_" + n, Muted(kLane[lane]), lane);
    Tail(ctx, "UI/Arrows/tail_player_" + n, kLane[lane]);
    Tail(ctx, "UI/Arrows/tail_enemy_" + n, Muted(kLane[lane]));
    Target(ctx, "UI/Arrows/target_" + n, lane, false);
    Target(ctx, "UI/Arrows/target_hit_" + n, lane, true);
    LaneButton(ctx, "UI/Arrows/button_off_" + n, lane, false);
    LaneButton(ctx, "UI/Arrows/button_on_" + n, lane, true);
    Flash(ctx, "UI/Arrows/flash_" + n, lane);
    Burst(ctx, "UI/Effects/hit_burst_" + n, lane);
  }
  const char* words[4] = {"NICE!", "GREAT!", "SWEET!", "WOW!"};
  for (int i = 0; i < 4; ++i) {
    // Shifts the palette by two lanes: the words take lane colours 2, 3, 0 and 1.
    Word(ctx, "UI/HitTexts/hit_text_" + std::to_string(i), words[i], kLane[(i + 2) % 4], 320, 120,
         78);
  }
  for (int d = 0; d < 10; ++d) {
    Word(ctx, "UI/Combo/num_" + std::to_string(d), std::to_string(d), Hex(0xffd23f), 80, 100, 86);
  }
  Countdown(ctx, "UI/Countdown/countdown_3", "3", kLane[0], 400, 400);
  Countdown(ctx, "UI/Countdown/countdown_2", "2", kLane[1], 400, 400);
  Countdown(ctx, "UI/Countdown/countdown_1", "1", kLane[2], 400, 400);
  Countdown(ctx, "UI/Countdown/go", "GO!", kLane[3], 560, 320);
  Badge(ctx, "UI/Difficulty/badge_easy", "EASY", Hex(0x38b000), 300, 100);
  Badge(ctx, "UI/Difficulty/badge_normal", "NORMAL", Hex(0xf4a100), 300, 100);
  Badge(ctx, "UI/Difficulty/badge_hard", "HARD", Hex(0xe5383b), 300, 100);
  // The labels repeat the badge texts and colours at a smaller size; change both together to keep
  // them matching.
  Badge(ctx, "UI/Difficulty/label_easy", "EASY", Hex(0x38b000), 180, 64);
  Badge(ctx, "UI/Difficulty/label_normal", "NORMAL", Hex(0xf4a100), 180, 64);
  Badge(ctx, "UI/Difficulty/label_hard", "HARD", Hex(0xe5383b), 180, 64);

  Bar(ctx, "UI/Gameplay/health_frame", 820, 60, kInk, true);
  Bar(ctx, "UI/Gameplay/health_player", 820, 60, Hex(0x52d273), false);
  Bar(ctx, "UI/Gameplay/health_enemy", 820, 60, Hex(0xe5383b), false);
  {
    Canvas cv(1040, 150);
    RoundRect(cv.cr(), 8, 8, 1024, 134, 40);
    SetColor(cv.cr(), Hex(0x1d1830), 0.78);
    // Keeps the path so the border below strokes the same rectangle that was filled.
    cairo_fill_preserve(cv.cr());
    SetColor(cv.cr(), Hex(0x4b4270));
    cairo_set_line_width(cv.cr(), 8);
    cairo_stroke(cv.cr());
    Save(ctx, "UI/Gameplay/panel_score", cv);
  }
  {
    Canvas cv(200, 72);
    RoundRect(cv.cr(), 6, 6, 188, 60, 24);
    FillOutline(cv.cr(), Hex(0x2b2840), 7);
    Save(ctx, "UI/Gameplay/frame_time", cv);
  }
  {
    Canvas cv(110, 110);
    cairo_t* cr = cv.cr();
    cairo_arc(cr, 55, 55, 48, 0, 2 * kPi);
    FillOutline(cr, Hex(0xffd23f), 8);
    RoundRect(cr, 37, 33, 13, 44, 5);
    // Both bars join one path and are filled by the single call below.
    RoundRect(cr, 60, 33, 13, 44, 5);
    FillOutline(cr, kInk, 0);
    Save(ctx, "UI/Gameplay/btn_pause", cv);
  }
}

}  // namespace cg
