// The house adverts the advert stand-ins show: full-screen cards for the game's own songs and
// skins, and two banner strips. Drawn in the game's flat style.
#include <cmath>
#include <string>
#include <vector>

#include "jobs.h"
#include "pictures.h"
#include "ui_common.h"

namespace cg {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Paints the card's base, so it has to come before everything else on the card. The path sits 8
// pixels inside the canvas and the 14-pixel outline spreads 7 to each side of it, which leaves one
// clear pixel at the edge.
void Backdrop(cairo_t* cr, int w, int h, Rgb top, Rgb bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  RoundRect(cr, 8, 8, w - 16, h - 16, 48);
  cairo_set_source(cr, g);
  // The path is kept here because the outline below strokes the same shape.
  cairo_fill_preserve(cr);
  // The context holds its own reference to the gradient after cairo_set_source, so ours can be
  // dropped at once.
  cairo_pattern_destroy(g);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);
}

// Rays from the card's centre, for a bit of shine, kept inside the card's rounded edge (the
// corners outside it stay clear, or the advert's frame shows them past its own corners).
void Rays(cairo_t* cr, int w, int h, double cx, double cy, double r, Rgb c) {
  // A clip can only be narrowed, not widened, so the save and restore pair is what lets later
  // drawing reach the whole canvas again.
  cairo_save(cr);
  RoundRect(cr, 8, 8, w - 16, h - 16, 48);
  cairo_clip(cr);
  for (int i = 0; i < 16; ++i) {
    // Rays stand 22.5 degrees apart and reach 9 degrees to either side of their middle, so each is
    // 18 degrees wide with a 4.5 degree gap to the next.
    const double a = i * kPi / 8, d = kPi / 20;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * std::cos(a - d), cy + r * std::sin(a - d));
    cairo_line_to(cr, cx + r * std::cos(a + d), cy + r * std::sin(a + d));
    cairo_close_path(cr);
  }
  // All the triangles are one path filled once, which gives them the same faint tint right up to
  // the centre where they meet.
  SetColor(cr, c, 0.18);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A button centred across the card with its top at y. The corner radius of 65 is half the height
// of 130, so the ends are half circles; changing one means changing the other.
void CallToAction(cairo_t* cr, int w, double y, const std::string& text, Rgb c) {
  RoundRect(cr, w / 2.0 - 300, y, 600, 130, 65);
  FillOutline(cr, c, 10);
  Label(cr, text, w / 2.0, y + 66, 58, kWhite, 6);
}

// Draws one song card and saves it under its number n, which also sets the colours and the first
// arrow's lane. For n = 1 the four arrows show lanes 1, 2, 3 and 0.
void SongCard(const Context& ctx, int n, const std::string& title, int lanes) {
  const int w = 960, h = 1280;
  Canvas cv(w, h);
  cairo_t* cr = cv.cr();
  Backdrop(cr, w, h, Mix(kLane[n % 4], Hex(0x1a1030), 0.35), Hex(0x140c26));
  // From (480, 560) the farthest corner of the canvas is about 865 pixels away, so rays of 900 run
  // past the card and the clip hides their flat ends.
  Rays(cr, w, h, w / 2.0, 560, 900, kWhite);
  Label(cr, "NEW SONG", w / 2.0, 150, 96, Hex(0xffc93c), 10);
  for (int i = 0; i < lanes; ++i) {
    const int lane = (n + i) % 4;
    // The x positions 180, 380, 580 and 780 are centred on the card only for four lanes. The sine
    // takes radians and makes a wave: for n = 0 the heights are about 520, 570, 575 and 528.
    ArrowPath(cr, 180 + i * 200, 520 + 60 * std::sin(i + n), 170, lane);
    FillOutline(cr, kLane[lane], 10);
  }
  Label(cr, title, w / 2.0, 860, 84, kWhite, 9);
  Label(cr, "Tap to play it now in Tugbeat", w / 2.0, 960, 44, Lighter(kLane[n % 4], 0.5), 5);
  CallToAction(cr, w, 1060, "PLAY", Hex(0x38c172));
  Save(ctx, "UI/HouseAds/song_" + std::to_string(n), cv);
}

void SkinCard(const Context& ctx, int n, const std::string& line) {
  const int w = 960, h = 1280;
  Canvas cv(w, h);
  cairo_t* cr = cv.cr();
  const Rgb tint = n == 0 ? Hex(0xff5fa2) : Hex(0x3fa7ff);
  Backdrop(cr, w, h, Mix(tint, Hex(0x1a1030), 0.3), Hex(0x140c26));
  Rays(cr, w, h, w / 2.0, 560, 900, tint);
  Label(cr, "NEW LOOK", w / 2.0, 150, 96, Hex(0xffc93c), 10);
  // A figure on a stage light.
  cairo_arc(cr, w / 2.0, 640, 300, 0, 2 * kPi);
  SetColor(cr, kWhite, 0.12);
  cairo_fill(cr);
  // cairo_arc draws a line from the current point if there is one; the fill just above has emptied
  // the path, so the head starts clean.
  cairo_arc(cr, w / 2.0, 430, 110, 0, 2 * kPi);
  FillOutline(cr, Lighter(tint, 0.2), 10);
  RoundRect(cr, w / 2.0 - 150, 560, 300, 300, 90);
  FillOutline(cr, tint, 10);
  StarPath(cr, w / 2.0 + 230, 360, 70, 30);
  FillOutline(cr, Hex(0xffc93c), 8);
  Label(cr, line, w / 2.0, 960, 60, kWhite, 7);
  CallToAction(cr, w, 1060, "GET IT", Hex(0x7b5cff));
  Save(ctx, "UI/HouseAds/skin_" + std::to_string(n), cv);
}

void Banner(const Context& ctx, int n, const std::string& text) {
  const int w = 1080, h = 150;
  Canvas cv(w, h);
  cairo_t* cr = cv.cr();
  cairo_rectangle(cr, 0, 0, w, h);
  SetColor(cr, n == 0 ? Hex(0x2b1d4a) : Hex(0x13324a));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, w, 6);
  SetColor(cr, Hex(0xffc93c));
  cairo_fill(cr);
  for (int lane = 0; lane < 4; ++lane) {
    ArrowPath(cr, 60 + lane * 70, 78, 54, lane);
    FillOutline(cr, kLane[lane], 5);
  }
  Label(cr, text, 600, 78, 44, kWhite, 5);
  // The button spans 930 to 1050 across and 40 to 116 down, so its label below is placed near the
  // middle, at 990 and 79.
  RoundRect(cr, 930, 40, 120, 76, 38);
  FillOutline(cr, Hex(0x38c172), 5);
  Label(cr, "GO", 990, 79, 40, kWhite, 4);
  cairo_rectangle(cr, 8, 8, 54, 26);
  SetColor(cr, kWhite, 0.85);
  cairo_fill(cr);
  Label(cr, "AD", 35, 22, 20, kInk);
  Save(ctx, "UI/HouseAds/banner_" + std::to_string(n), cv);
}

}  // namespace

// Takes the first three non-tutorial titles in catalogue order. The song filter of the run is not
// consulted, so limiting the songs does not change the adverts.
void HouseAdsJob(const Context& ctx) {
  std::vector<std::string> titles;
  for (const SongSpec* s : ctx.cat.AllSongs())
    if (!s->tutorial && titles.size() < 3) titles.push_back(s->title);
  while (titles.size() < 3) titles.push_back("Tug of Beats");
  // The filler titles above guarantee three entries, so this index is valid even for a catalogue
  // with fewer songs; one usable song gives its own card and two with the filler.
  for (int i = 0; i < 3; ++i) SongCard(ctx, i, titles[i], 4);
  SkinCard(ctx, 0, "Dress the girl for the stage");
  SkinCard(ctx, 1, "A fresh look for the boy");
  Banner(ctx, 0, "New songs every week!");
  Banner(ctx, 1, "Free spins every day!");
}

}  // namespace cg
