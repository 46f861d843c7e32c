/*
 * Draws the singers with cairo as PNG images: animation frames, icons, skin previews and song
 * cards. A clip index and a frame number become a Pose, a set of body offsets plus a face;
 * DrawSinger turns that Pose and the character's Look into joint positions and paints the body
 * from back to front, and DrawFrame places the result on a canvas. Icons and cards take a shorter
 * path through DrawPortrait, which draws only the head. Clip index, clip name and controller state
 * share one numbering, so MakePose, PoseClipNames, RenderCharacter and ControllerJson have to
 * change together.
 */
#include "characters.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "character_art.h"

namespace cg {

namespace {
using namespace art;
// Pixels. At RenderCharacter's scale of 0.9 a singer 400 units tall takes about 360 of the 480
// rows, and the rest is room for raised arms and headwear.
constexpr int kFrameW = 440, kFrameH = 480;

// Offsets from the standing figure, in character units. `drop` lowers the hips while the feet stay
// put, `stretch` and `lift` move the shoulders relative to the hips, and `tilt` is no rotation:
// DrawSinger turns it into a sideways shift of the head.
struct Pose {
  double lean = 0, drop = 0, stretch = 0, tilt = 0, lift = 0;
  int dir = -1;        // screen direction of the free arm, -1 at rest
  double reach = 1.0;  // how far the arm goes toward its direction
  Face face;
  bool miss = false;
};

// Index 0 is the idle bob, 1 to 4 are the lanes left, down, up and right, and 5 to 8 are the
// misses in the same lane order. For example, index 6 gives lane (6 - 1) % 4 = 1, a missed "down".
Pose MakePose(int index, int frame) {
  Pose p;
  if (index == 0) {
    static const double kBob[3] = {0, 5, 9};
    p.drop = kBob[frame % 3];
    // On the lowest frame the shoulders sink 2 units more than the hips, 11 against 9, so the
    // torso compresses slightly.
    p.lift = frame == 2 ? -2 : 0;
    return p;
  }
  const int lane = (index - 1) % 4;
  p.miss = index >= 5;
  // The first frame is the full hit and the next one relaxes to 78%; a miss is scaled down
  // further. A missed "down" on its second frame has amp 0.55 * 0.78 = 0.429, so the hips drop
  // about 11 units instead of 26.
  const double amp = (p.miss ? 0.55 : 1.0) * (frame == 0 ? 1.0 : 0.78);
  p.dir = lane;
  p.reach = amp;
  switch (lane) {
    case 0:
      p.lean = -26 * amp;
      p.tilt = -0.08 * amp;
      break;
    case 1:
      p.drop = 26 * amp;
      p.tilt = 0.1 * amp;
      p.face.eyes = 2;
      break;
    case 2:
      p.stretch = 16 * amp;
      p.tilt = -0.02;
      p.face.eyes = 1;
      break;
    default:
      p.lean = 26 * amp;
      p.tilt = 0.08 * amp;
      break;
  }
  if (p.miss) {
    // This replaces the whole face, including the eye direction set in the switch above, so it has
    // to come after it.
    p.face = {3, 3, true};
  } else {
    p.face.mouth = frame == 0 ? 1 : 2;
  }
  return p;
}

// ---- bodies ----

struct Skeleton {
  // Joint positions in character units, y up; L and R are the sides of the screen, not the
  // singer's own left and right.
  Pt hip, shoulderL, shoulderR, neck, head, footL, footR;
};

// Paints in overlapping order: glow, legs, torso, head, then arms, so that the hands and
// microphone lie over the face and body. Moving a step changes what covers what.
void DrawSinger(cairo_t* cr, const Look& l, const Pose& p) {
  const double h = l.height, g = l.girth, fc = l.facing;
  // A ghost hovers 34 units higher and loses some of that height as it drops, so it sinks 1.3
  // times as far as a walking singer: a drop of 26 lowers it by 33.8.
  const double float_ = l.body == Body::Ghost ? 34 - p.drop * 0.3 : 0;
  Skeleton s;
  // The lean grows from hip (0.3) through shoulders (1) to head (1.25), so the body curves over
  // feet that stay planted.
  s.hip = {p.lean * 0.3, 130 * h - p.drop + float_};
  const double sy = s.hip.y + 112 * h + p.stretch + p.lift;
  const double tw = 52 * g *
                    (l.build == Build::Broad   ? 1.45
                     : l.build == Build::Round ? 0.85
                                               : 1.0);
  s.shoulderL = {p.lean - tw + 10, sy};
  s.shoulderR = {p.lean + tw - 10, sy};
  s.neck = {p.lean, sy + 8};
  // For a full "left" the head moves -26 * 1.25 - 0.08 * 90 = -39.7 units sideways.
  s.head = {p.lean * 1.25 + p.tilt * 90, sy + 66};
  s.footL = {-36 * g, 0};
  s.footR = {36 * g, 0};

  if (l.extras & kGlow) {
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(s.neck.x, s.neck.y, 10, s.neck.x, s.neck.y, 230);
    cairo_pattern_add_color_stop_rgba(glow, 0, l.accent.r, l.accent.g, l.accent.b, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, l.accent.r, l.accent.g, l.accent.b, 0);
    cairo_set_source(cr, glow);
    // Paints the whole clip area, but the gradient reaches zero alpha at radius 230 and stays
    // there, so nothing shows beyond that circle.
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
  }

  // Legs, or a ghost's tail.
  if (l.body == Body::Ghost) {
    cairo_new_path(cr);
    cairo_move_to(cr, s.hip.x - 46 * g, s.hip.y + 10);
    cairo_curve_to(cr, s.hip.x - 70 * g, s.hip.y - 60, -60, 40, -40, 18);
    // Four scallops, each 20 units wide, carry the hem from x = -40 to 40, where the closing curve
    // of the right side takes over.
    for (int i = 0; i < 4; ++i) {
      const double x0 = -40 + i * 20;
      cairo_curve_to(cr, x0 + 5, 34 + (i % 2) * 6, x0 + 15, 34 + (i % 2) * 6, x0 + 20, 18);
    }
    cairo_curve_to(cr, 60, 40, s.hip.x + 70 * g, s.hip.y - 60, s.hip.x + 46 * g, s.hip.y + 10);
    cairo_close_path(cr);
    Blob(cr, l.bottom);
  } else {
    for (double side : {-1.0, 1.0}) {
      const Pt hipJ{s.hip.x + side * 26 * g, s.hip.y};
      const Pt foot = side < 0 ? s.footL : s.footR;
      const double legLen = 72 * h;
      // Each leg is two bones of 72 * h. At h = 1 that is 144 units for a hip about 116 above the
      // ankle, so the knees already bend at rest and bend further as the hips drop.
      const Pt knee = Joint(hipJ, {foot.x, foot.y + 14}, legLen, legLen, side < 0 ? -1 : 1);
      Limb(cr, {hipJ, knee, {foot.x, foot.y + 14}}, l.body == Body::Robot ? 26 : 34, l.bottom);
      Ellipse(cr, {foot.x + fc * 10, 12}, 30, 14);
      Blob(cr, l.body == Body::Robot ? Darker(l.skin, 0.2) : l.shoes);
    }
  }

  // Torso: the waist narrows under broad shoulders and swells into a round belly.
  const double waist = l.build == Build::Broad ? 0.7 : 1.0;
  // Sideways distance of the curve's control point from the hip, not the width of the belly
  // itself; the outline bulges only part of the way there.
  const double belly = l.build == Build::Round ? 105 : 46;
  cairo_new_path(cr);
  cairo_move_to(cr, s.shoulderL.x - 10, s.shoulderL.y);
  cairo_line_to(cr, s.shoulderR.x + 10, s.shoulderR.y);
  cairo_curve_to(cr, s.shoulderR.x + 16 * g, s.shoulderR.y - 50, s.hip.x + belly * g, s.hip.y + 30,
                 s.hip.x + 40 * g * waist, s.hip.y - 8);
  cairo_line_to(cr, s.hip.x - 40 * g * waist, s.hip.y - 8);
  cairo_curve_to(cr, s.hip.x - belly * g, s.hip.y + 30, s.shoulderL.x - 16 * g, s.shoulderL.y - 50,
                 s.shoulderL.x - 10, s.shoulderL.y);
  cairo_close_path(cr);
  Blob(cr, l.top);
  if (l.dress) {
    cairo_new_path(cr);
    cairo_move_to(cr, s.hip.x - 40 * g, s.hip.y + 18);
    cairo_line_to(cr, s.hip.x + 40 * g, s.hip.y + 18);
    cairo_line_to(cr, s.hip.x + 78 * g, s.hip.y - 78 * h);
    cairo_curve_to(cr, s.hip.x + 30, s.hip.y - 90 * h, s.hip.x - 30, s.hip.y - 90 * h,
                   s.hip.x - 78 * g, s.hip.y - 78 * h);
    cairo_close_path(cr);
    Blob(cr, Darker(l.top, 0.12));
  } else if (l.body != Body::Ghost) {
    RoundRect(cr, s.hip.x - 42 * g, s.hip.y - 16, 84 * g, 26, 8);
    Blob(cr, l.bottom);
  }
  if (l.body == Body::Bear) {
    Ellipse(cr, {s.hip.x, s.hip.y + 60}, 40 * g * 0.8, 46);
    Blob(cr, Lighter(l.top, 0.35));
  }
  if (l.body == Body::Robot) {
    RoundRect(cr, s.neck.x - 22, s.neck.y - 70, 44, 34, 8);
    Blob(cr, Darker(l.top, 0.25));
    Ellipse(cr, {s.neck.x - 8, s.neck.y - 53}, 5, 5);
    FillOutline(cr, l.accent, 0);
  }
  if (l.extras & kBowTie) {
    for (double side : {-1.0, 1.0}) {
      cairo_new_path(cr);
      cairo_move_to(cr, s.neck.x, s.neck.y - 10);
      cairo_line_to(cr, s.neck.x + side * 26, s.neck.y + 2);
      cairo_line_to(cr, s.neck.x + side * 26, s.neck.y - 22);
      cairo_close_path(cr);
      Blob(cr, l.accent);
    }
  }

  Head(cr, l, s.head, p.face);

  // Arms. One arm points where the lane points (the arm on that side for left and right,
  // the back arm for up and down); the other holds the microphone, or rests on the hip.
  const double armLen = 64;
  const bool pointWithLeft = p.dir == 0 ? true : p.dir == 3 ? false : fc > 0;
  const double side = pointWithLeft ? -1 : 1;
  const Pt freeShoulder = pointWithLeft ? s.shoulderL : s.shoulderR;
  const Pt micShoulder = pointWithLeft ? s.shoulderR : s.shoulderL;
  const double micSide = -side;
  // Deliberately longer than the arm: 153.6 units against 128. A full hit is cut back by Reach to
  // a straight arm, while a miss at 0.55 aims only about 86 units away to the side and keeps a
  // bent elbow.
  const double reach = 2 * armLen * 1.2;
  Pt freeHand;
  double freeBend = side;
  switch (p.dir) {
    case 0:
      freeHand = {freeShoulder.x - reach * p.reach, freeShoulder.y + 30 * p.reach};
      break;
    case 3:
      freeHand = {freeShoulder.x + reach * p.reach, freeShoulder.y + 30 * p.reach};
      break;
    case 2:
      freeHand = {freeShoulder.x + side * 34, freeShoulder.y + reach * p.reach};
      freeBend = -side;
      break;
    case 1:
      // At least 60% of the reach is kept here, so the arm still hangs low on a weak miss.
      freeHand = {freeShoulder.x + side * 46, freeShoulder.y - reach * (0.6 + 0.4 * p.reach)};
      break;
    default:
      freeHand = {freeShoulder.x + side * 18, s.hip.y - 2};
      break;
  }
  // Stops just short of the full 128 units, so the two 64-unit bones still form a triangle for
  // Joint to solve.
  freeHand = Reach(freeShoulder, freeHand, 2 * armLen * 0.999);
  const Pt freeElbow = Joint(freeShoulder, freeHand, armLen, armLen, freeBend);
  const Rgb sleeve = l.body == Body::Robot ? l.skin : l.top;
  Limb(cr, {freeShoulder, freeElbow, freeHand}, 26, sleeve);
  Ellipse(cr, freeHand, 15, 15);
  Blob(cr, l.skin);

  Pt micHand;
  if (l.mic) {
    micHand = {s.head.x + micSide * 62, s.head.y - 74};
  } else {
    micHand = {micShoulder.x + micSide * 26, s.hip.y + 18};  // hand on the hip
  }
  micHand = Reach(micShoulder, micHand, 2 * armLen * 0.999);
  const Pt micElbow = Joint(micShoulder, micHand, armLen, armLen, l.mic ? -micSide : micSide);
  Limb(cr, {micShoulder, micElbow, micHand}, 26, sleeve);
  if (l.mic) {
    const Pt top{micHand.x - micSide * 10, micHand.y + 38};
    Limb(cr, {micHand, top}, 12, Hex(0x3a3a48));
    Ellipse(cr, top, 15, 15);
    Blob(cr, Hex(0xb9bfcc));
  }
  // The fist comes after the microphone's handle so that it appears to grip it.
  Ellipse(cr, micHand, 15, 15);
  Blob(cr, l.skin);

  if (p.miss) {
    // A cold wash over the whole singer reads as "missed" at a glance.
    cairo_save(cr);
    // ATOP keeps the alpha already on the canvas, so the tint colours painted pixels and leaves
    // the transparent background transparent.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, 0.27, 0.3, 0.65, 0.35);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  // Drawn after the wash to keep its own colour, on the side the singer faces away from.
  if (p.face.sweat) Sweat(cr, {s.head.x - fc * 78, s.head.y + 40});
}

/// Draws the singer (or the duo) into a canvas with its feet near the bottom edge.
void DrawFrame(Canvas& cv, const Look& l, const Pose& p, double scale) {
  cairo_t* cr = cv.cr();
  cairo_save(cr);
  cairo_translate(cr, cv.width() / 2.0, cv.height() - 14 * scale);
  // The negative y scale flips cairo's downward axis into the upward one used by the drawing code;
  // the origin is already between the feet.
  cairo_scale(cr, scale, -scale);
  if (l.twin) {
    const Look partner = TwinPartner(l);
    for (int k = 0; k < 2; ++k) {
      cairo_save(cr);
      cairo_translate(cr, k == 0 ? -104 : 104, 0);
      cairo_scale(cr, 0.82, 0.82);
      Pose q = p;
      if (k == 1) q.drop += 4;  // a half-beat behind its partner
      DrawSinger(cr, k == 0 ? l : partner, q);
      cairo_restore(cr);
    }
  } else {
    DrawSinger(cr, l, p);
  }
  cairo_restore(cr);
}

// Centres the head on the canvas. `dy` is applied before the flip, so it is in pixels and a
// positive value moves the head down.
void DrawPortrait(Canvas& cv, const Look& l, const Face& f, double scale, double dy) {
  cairo_t* cr = cv.cr();
  cairo_save(cr);
  cairo_translate(cr, cv.width() / 2.0, cv.height() / 2.0 + dy);
  cairo_scale(cr, scale, -scale);
  if (l.twin) {
    for (int k = 0; k < 2; ++k) {
      cairo_save(cr);
      cairo_translate(cr, k == 0 ? -40 : 40, k == 0 ? 6 : -6);
      cairo_scale(cr, 0.68, 0.68);
      Head(cr, k == 0 ? l : TwinPartner(l), {0, 0}, f);
      cairo_restore(cr);
    }
  } else {
    Head(cr, l, {0, 0}, f);
  }
  if (f.sweat) Sweat(cr, {-l.facing * 72, 46});
  cairo_restore(cr);
}

}  // namespace

// The order is a contract with MakePose: a name's position is the pose index it shows.
const std::vector<std::string>& PoseClipNames() {
  static const std::vector<std::string> kNames = {
      "idle", "left", "down", "up", "right", "miss_left", "miss_down", "miss_up", "miss_right"};
  return kNames;
}

std::vector<Clip> RenderCharacter(const std::string& id) {
  const Look look = MakeLook(id);
  const int width = look.twin ? 620 : kFrameW;
  std::vector<Clip> clips;
  for (int index = 0; index < 9; ++index) {
    Clip c;
    c.name = PoseClipNames()[static_cast<size_t>(index)];
    c.fps = index == 0 ? 8 : 12;
    c.loop = index == 0;
    // Three idle frames match the three bob heights in MakePose; at 8 frames a second one cycle
    // lasts 0.375 seconds.
    const int frames = index == 0 ? 3 : 2;
    for (int k = 0; k < frames; ++k) {
      Canvas cv(width, kFrameH);
      DrawFrame(cv, look, MakePose(index, k), 0.9);
      c.frames.push_back(cv.Png());
    }
    clips.push_back(std::move(c));
  }
  return clips;
}

// Writes only names and timing, no pixels: each frame is referenced by the string `frameName`
// returns for its clip and position. A state's index is the clip's position in `clips`, so the
// caller must keep RenderCharacter's order.
std::string ControllerJson(const std::vector<Clip>& clips,
                           const std::function<std::string(const std::string&, int)>& frameName) {
  using json = nlohmann::ordered_json;
  json j;
  j["parameter"] = "Index";
  j["clips"] = json::array();
  j["states"] = json::array();
  for (size_t i = 0; i < clips.size(); ++i) {
    json frames = json::array();
    for (size_t k = 0; k < clips[i].frames.size(); ++k) {
      frames.push_back(frameName(clips[i].name, static_cast<int>(k)));
    }
    j["clips"].push_back({{"name", clips[i].name},
                          {"fps", clips[i].fps},
                          {"loop", clips[i].loop},
                          {"frames", frames}});
    j["states"].push_back({{"index", static_cast<int>(i)}, {"clip", clips[i].name}});
  }
  return j.dump(1, '\t') + "\n";
}

Bytes RenderIcon(const std::string& id, bool lose) {
  Look look = MakeLook(id);
  // rfind with position 0 is a prefix test: ids starting with "Boy_" look left, the others right,
  // whatever facing MakeLook gave them.
  look.facing = id.rfind("Boy_", 0) == 0 ? -1 : 1;
  Face f;
  if (lose) f = {3, 3, true};
  Canvas cv(150, 150);
  DrawPortrait(cv, look, f, 0.58, 6);
  if (lose) {
    cairo_save(cv.cr());
    cairo_set_operator(cv.cr(), CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cv.cr(), 0.27, 0.3, 0.65, 0.3);
    cairo_paint(cv.cr());
    cairo_restore(cv.cr());
  }
  return cv.Png();
}

Bytes RenderSkinPreview(const std::string& id) {
  Look look = MakeLook(id);
  look.facing = 1;
  Canvas cv(240, 280);
  DrawFrame(cv, look, MakePose(0, 0), 0.52);
  return cv.Png();
}

// Works directly in pixels with y down; only the portrait flips the axis. The pattern is clipped
// to the card, while the portrait, notes and border are drawn after the clip is lifted.
Bytes RenderSongCard(const std::string& id, Rgb tint, int pattern) {
  Canvas cv(320, 320);
  cairo_t* cr = cv.cr();
  RoundRect(cr, 8, 8, 304, 304, 44);
  FillOutline(cr, tint, 0);
  cairo_save(cr);
  RoundRect(cr, 8, 8, 304, 304, 44);
  cairo_clip(cr);
  SetColor(cr, Lighter(tint, 0.25));
  for (int i = -4; i < 10; ++i) {
    cairo_new_path(cr);
    if (pattern % 3 == 0) {  // stripes
      cairo_move_to(cr, i * 48, 0);
      cairo_line_to(cr, i * 48 + 24, 0);
      cairo_line_to(cr, i * 48 + 24 + 320, 320);
      cairo_line_to(cr, i * 48 + 320, 320);
      cairo_close_path(cr);
      cairo_fill(cr);
    } else if (pattern % 3 == 1) {  // dots
      for (int k = 0; k < 8; ++k) {
        // Starts each dot separately; without it cairo would join one arc to the next with a line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, i * 44 + (k % 2) * 22, k * 44, 9, 0, 2 * kPi);
      }
      cairo_fill(cr);
    } else {  // rays
      // Fourteen steps of pi / 7 make one full turn, and each ray fills half its step, so rays and
      // gaps are equally wide.
      const double a0 = i * kPi / 7, a1 = a0 + kPi / 14;
      cairo_move_to(cr, 160, 200);
      cairo_line_to(cr, 160 + 400 * std::cos(a0), 200 + 400 * std::sin(a0));
      cairo_line_to(cr, 160 + 400 * std::cos(a1), 200 + 400 * std::sin(a1));
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  Look look = MakeLook(id);
  look.facing = 1;
  DrawPortrait(cv, look, Face{1, 0, false}, 1.15, 30);
  // Two notes in the corner: this is a song.
  for (int k = 0; k < 2; ++k) {
    const double x = 54 + k * 34, y = 84 - k * 14;
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 11, 0, 2 * kPi);
    FillOutline(cr, kWhite, 5);
  }
  // One open path makes both stems and the beam; the stems stand 10 pixels right of the note
  // centres at x = 54 and 88.
  cairo_new_path(cr);
  cairo_move_to(cr, 64, 84);
  cairo_line_to(cr, 64, 38);
  cairo_line_to(cr, 98, 26);
  cairo_line_to(cr, 98, 70);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  // The border goes last so that it covers the edges of the pattern and any part of the portrait
  // that reaches it.
  RoundRect(cr, 8, 8, 304, 304, 44);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  return cv.Png();
}

Rgb CharacterColor(const std::string& id) { return MakeLook(id).top; }

}  // namespace cg
