// Drawing primitives and the heads of the singers.
#include <algorithm>
#include <cmath>

#include "character_art.h"

namespace cg::art {

// Appends an ellipse to the current path and paints nothing. The path isn't cleared first, so
// segments already there are painted along with it. Both radii must be non-zero, because a zero
// scale puts the cairo context into an error state.
void Ellipse(cairo_t* cr, Pt c, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_scale(cr, rx, ry);
  // Without a new sub-path, cairo would draw a straight line from the current point to the start
  // of the arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // Undoing the scale before the caller strokes keeps the outline equally thick all round. The
  // path survives, since cairo does not keep it in the saved state.
  cairo_restore(cr);
}

// Shapes that need a different outline width call FillOutline directly.
void Blob(cairo_t* cr, Rgb fill) { FillOutline(cr, fill, kLine); }

/// A thick limb with an outline: a dark wide stroke under a coloured narrower one.
void Limb(cairo_t* cr, const std::vector<Pt>& pts, double width, Rgb color) {
  // The whole ink stroke goes down before the colour, so no dark seam crosses the limb at a bend.
  // The points must not be empty, as the first is read unconditionally. Caps and joins are
  // whatever the context has set.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    SetColor(cr, pass == 0 ? kInk : color);
    // A stroke is centred on its path, so the ink needs twice kLine extra to show kLine on both
    // sides: a limb of width 20 gets a stroke of 32 beneath it.
    cairo_set_line_width(cr, pass == 0 ? width + 2 * kLine : width);
    cairo_stroke(cr);
  }
}

/// Elbow or knee for a two-part limb from `a` to `b`, bending toward `bendSide`.
Pt Joint(Pt a, Pt b, double l1, double l2, double bendSide) {
  // Law of cosines: the distance and both lengths give the angle at `a`, which is then added to or
  // subtracted from the direction to `b`. With a = (0,0), b = (6,0) and both lengths 5, the cosine
  // is 36 / 60 = 0.6, so the joint lands at (3,4) for bendSide +1 and (3,-4) for -1.
  const double dx = b.x - a.x, dy = b.y - a.y;
  double d = std::hypot(dx, dy);
  // The lower bound avoids dividing by zero when the ends coincide, and the upper one keeps a
  // slight bend at full stretch. If `b` is out of reach, the joint is still l1 from `a`, but
  // farther than l2 from `b`; limiting the target with Reach first avoids that stretch.
  d = std::clamp(d, 1e-3, (l1 + l2) * 0.999);
  const double base = std::atan2(dy, dx);
  // Ends closer than the difference of the lengths push the ratio outside acos's domain. Lengths 5
  // and 1 at distance 1 give 2.5, which is clamped to 1 and yields a straight limb instead of NaN.
  const double c = std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0, 1.0);
  const double ang = base + bendSide * std::acos(c);
  return {a.x + l1 * std::cos(ang), a.y + l1 * std::sin(ang)};
}

Pt Reach(Pt from, Pt toward, double maxLen) {
  const double dx = toward.x - from.x, dy = toward.y - from.y;
  const double d = std::hypot(dx, dy);
  // For a non-negative maxLen this also catches coincident points, so the division below never
  // sees zero. From (0,0) toward (6,8) with maxLen 5, the distance is 10 and the result is (3,4).
  if (d <= maxLen) return toward;
  return {from.x + dx / d * maxLen, from.y + dy / d * maxLen};
}

// The drop hangs around `at`, with its pointed tip 22 units above and its round bottom 12 below.
// The second curve mirrors the first back to the tip.
void Sweat(cairo_t* cr, Pt at) {
  cairo_new_path(cr);
  cairo_move_to(cr, at.x, at.y + 22);
  cairo_curve_to(cr, at.x + 14, at.y + 2, at.x + 12, at.y - 12, at.x, at.y - 12);
  cairo_curve_to(cr, at.x - 12, at.y - 12, at.x - 14, at.y + 2, at.x, at.y + 22);
  cairo_close_path(cr);
  FillOutline(cr, Hex(0x7fd3ff), 4);
}

namespace {

// Paints the parts that belong behind the head, so it must run before the skull is drawn. Sizes
// are multiples of the head radius `r`. Styles that have nothing behind the head fall through to
// the default.
void BackHair(cairo_t* cr, const Look& l, Pt c, double r) {
  switch (l.hairStyle) {
    case Hair::Long:
      cairo_new_path(cr);
      cairo_move_to(cr, c.x - r * 1.05, c.y + r * 0.2);
      cairo_curve_to(cr, c.x - r * 1.25, c.y - r * 1.2, c.x - r * 0.9, c.y - r * 1.75,
                     c.x - r * 0.4, c.y - r * 1.6);
      cairo_line_to(cr, c.x + r * 0.4, c.y - r * 1.6);
      cairo_curve_to(cr, c.x + r * 0.9, c.y - r * 1.75, c.x + r * 1.25, c.y - r * 1.2,
                     c.x + r * 1.05, c.y + r * 0.2);
      cairo_curve_to(cr, c.x + r, c.y + r * 1.3, c.x - r, c.y + r * 1.3, c.x - r * 1.05,
                     c.y + r * 0.2);
      cairo_close_path(cr);
      Blob(cr, l.hair);
      break;
    case Hair::Afro:
      for (int i = 0; i < 9; ++i) {
        // Nine puffs fan from 0.05 pi on the right to 0.95 pi on the left. Dividing by 8.0 keeps
        // the fraction real; integer division would stack the first eight on one spot.
        const double a = kPi * (0.05 + i / 8.0 * 0.9);
        Ellipse(cr, {c.x + std::cos(a) * r * 0.95, c.y + std::sin(a) * r * 0.8 + r * 0.25},
                r * 0.48, r * 0.48);
        Blob(cr, l.hair);
      }
      // This fill covers the ink where the puffs overlap, leaving their outlines around the rim.
      Ellipse(cr, {c.x, c.y + r * 0.55}, r * 1.05, r * 0.75);
      FillOutline(cr, l.hair, 0);
      break;
    case Hair::Bob:
      RoundRect(cr, c.x - r * 1.12, c.y - r * 0.75, r * 2.24, r * 1.9, r * 0.6);
      Blob(cr, l.hair);
      break;
    case Hair::Twintails:
      // The side factor flips the horizontal offsets, so one set of numbers draws both tails.
      // Their roots start just inside the skull's edge, which later hides the join.
      for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, c.x + s * r * 0.8, c.y + r * 0.5);
        cairo_curve_to(cr, c.x + s * r * 1.9, c.y + r * 0.6, c.x + s * r * 1.7, c.y - r * 0.9,
                       c.x + s * r * 1.35, c.y - r * 1.35);
        cairo_curve_to(cr, c.x + s * r * 1.1, c.y - r * 0.7, c.x + s * r * 1.0, c.y,
                       c.x + s * r * 0.8, c.y + r * 0.5);
        cairo_close_path(cr);
        Blob(cr, l.hair);
      }
      break;
    default:
      break;
  }
  // Ears come after the hair, so they lie over it. Their centres are about 1.06 r from the head's
  // centre, so the skull covers the inner part and they look attached.
  if (l.body == Body::Bear) {
    for (double s : {-1.0, 1.0}) {
      Ellipse(cr, {c.x + s * r * 0.72, c.y + r * 0.78}, r * 0.34, r * 0.34);
      Blob(cr, l.skin);
      Ellipse(cr, {c.x + s * r * 0.72, c.y + r * 0.78}, r * 0.17, r * 0.17);
      FillOutline(cr, Lighter(l.skin, 0.35), 0);
    }
  }
}

// Paints hair and headwear that overlap the face, so it runs after the eyes and mouth. `facing`
// moves the parting and the cap's brim; the other styles ignore it.
void FrontHair(cairo_t* cr, const Look& l, Pt c, double r, double facing) {
  switch (l.hairStyle) {
    case Hair::Spiky:
      cairo_new_path(cr);
      cairo_move_to(cr, c.x - r * 1.0, c.y + r * 0.1);
      for (int i = 0; i < 6; ++i) {
        // Tips run clockwise from 0.95 pi to 0.15 pi, 0.16 pi (about 0.5 radian) apart. The notch
        // after a tip is 0.16 radian further on, not half-way, which makes the spikes lean.
        const double a0 = kPi * (0.95 - i * 0.16);
        const double a1 = a0 - 0.08;
        cairo_line_to(cr, c.x + std::cos(a0) * r * 1.45, c.y + std::sin(a0) * r * 1.45);
        cairo_line_to(cr, c.x + std::cos(a1 - 0.08) * r * 0.95,
                      c.y + std::sin(a1 - 0.08) * r * 0.95);
      }
      cairo_line_to(cr, c.x + r * 1.0, c.y + r * 0.1);
      cairo_curve_to(cr, c.x + r * 0.5, c.y + r * 0.55, c.x - r * 0.5, c.y + r * 0.55,
                     c.x - r * 1.0, c.y + r * 0.1);
      cairo_close_path(cr);
      Blob(cr, l.hair);
      break;
    case Hair::Beanie:
      cairo_new_path(cr);
      cairo_move_to(cr, c.x - r * 1.0, c.y + r * 0.5);
      cairo_curve_to(cr, c.x - r * 0.96, c.y + r * 1.5, c.x + r * 0.96, c.y + r * 1.5,
                     c.x + r * 1.0, c.y + r * 0.5);
      cairo_close_path(cr);
      Blob(cr, l.hair);
      // The cuff is painted after the dome to hide its lower edge, and the bobble goes last to sit
      // on top.
      RoundRect(cr, c.x - r * 1.06, c.y + r * 0.36, r * 2.12, r * 0.3, r * 0.14);
      Blob(cr, Darker(l.hair, 0.25));
      Ellipse(cr, {c.x, c.y + r * 1.32}, r * 0.22, r * 0.22);
      Blob(cr, Lighter(l.hair, 0.4));
      break;
    case Hair::Cap: {
      cairo_new_path(cr);
      cairo_move_to(cr, c.x - r * 1.0, c.y + r * 0.42);
      cairo_curve_to(cr, c.x - r * 0.96, c.y + r * 1.4, c.x + r * 0.96, c.y + r * 1.4,
                     c.x + r * 1.0, c.y + r * 0.42);
      cairo_close_path(cr);
      Blob(cr, l.accent);
      // Worn backwards: the brim points away from where the singer looks.
      const double s = -facing;
      cairo_new_path(cr);
      cairo_move_to(cr, c.x + s * r * 0.7, c.y + r * 0.5);
      cairo_curve_to(cr, c.x + s * r * 1.45, c.y + r * 0.56, c.x + s * r * 1.6, c.y + r * 0.36,
                     c.x + s * r * 1.48, c.y + r * 0.28);
      cairo_line_to(cr, c.x + s * r * 0.7, c.y + r * 0.3);
      cairo_close_path(cr);
      Blob(cr, Darker(l.accent, 0.25));
      // A strip of hair shows under the crown on the side the singer faces, opposite the brim.
      Ellipse(cr, {c.x - s * r * 0.35, c.y + r * 0.4}, r * 0.55, r * 0.1);
      FillOutline(cr, l.hair, 0);
      break;
    }
    case Hair::Long:
    case Hair::Bob:
    case Hair::Twintails:
    case Hair::Bun:
    case Hair::Slick:
      cairo_new_path(cr);
      cairo_move_to(cr, c.x - r * 1.06, c.y + r * 0.05);
      cairo_curve_to(cr, c.x - r * 1.1, c.y + r * 1.45, c.x + r * 1.1, c.y + r * 1.45,
                     c.x + r * 1.06, c.y + r * 0.05);
      // The fringe meets in a parting at 0.2 r on the side away from where the singer looks: for
      // facing +1 and r = 70, 14 units left of centre and 56 up.
      cairo_curve_to(cr, c.x + r * 0.6, c.y + r * 0.65, c.x + facing * r * 0.1, c.y + r * 0.55,
                     c.x - facing * r * 0.2, c.y + r * 0.8);
      cairo_curve_to(cr, c.x - r * 0.5, c.y + r * 0.5, c.x - r * 0.8, c.y + r * 0.55,
                     c.x - r * 1.06, c.y + r * 0.05);
      cairo_close_path(cr);
      Blob(cr, l.hair);
      if (l.hairStyle == Hair::Bun) {
        Ellipse(cr, {c.x, c.y + r * 1.35}, r * 0.42, r * 0.38);
        Blob(cr, l.hair);
      }
      break;
    case Hair::Mohawk:
      cairo_new_path(cr);
      cairo_move_to(cr, c.x - r * 0.45, c.y + r * 0.8);
      for (int i = 0; i < 5; ++i) {
        const double x = -0.45 + i * 0.225;
        // Peak heights run 1.55, 1.65, 1.75, 1.65, 1.55 times r, tallest in the middle, with
        // notches down to 1.0 r between them.
        cairo_line_to(cr, c.x + r * (x + 0.05), c.y + r * (1.75 - 0.1 * std::abs(i - 2)));
        cairo_line_to(cr, c.x + r * (x + 0.2), c.y + r * 1.0);
      }
      cairo_line_to(cr, c.x + r * 0.55, c.y + r * 0.8);
      cairo_close_path(cr);
      Blob(cr, l.hair);
      break;
    case Hair::Afro:
      for (int i = 0; i < 5; ++i) {
        const double a = kPi * (0.22 + i * 0.14);
        Ellipse(cr, {c.x + std::cos(a) * r * 0.75, c.y + std::sin(a) * r * 0.75}, r * 0.36,
                r * 0.32);
        Blob(cr, l.hair);
      }
      break;
    case Hair::TopHat:
      RoundRect(cr, c.x - r * 1.15, c.y + r * 0.62, r * 2.3, r * 0.24, r * 0.1);
      Blob(cr, l.hair);
      RoundRect(cr, c.x - r * 0.7, c.y + r * 0.78, r * 1.4, r * 1.0, r * 0.12);
      Blob(cr, l.hair);
      // The band starts at 0.86 r, exactly the brim's top edge, and must follow the crown to be
      // visible on it.
      RoundRect(cr, c.x - r * 0.7, c.y + r * 0.86, r * 1.4, r * 0.2, 0);
      FillOutline(cr, l.accent, 4);
      break;
    case Hair::Fedora:
      Ellipse(cr, {c.x, c.y + r * 0.68}, r * 1.45, r * 0.22);
      Blob(cr, l.hair);
      cairo_new_path(cr);
      cairo_move_to(cr, c.x - r * 0.8, c.y + r * 0.7);
      // Both curves rise above 1.25 r before meeting there at the centre, which leaves the dent in
      // the crown.
      cairo_curve_to(cr, c.x - r * 0.85, c.y + r * 1.5, c.x - r * 0.2, c.y + r * 1.35, c.x,
                     c.y + r * 1.25);
      cairo_curve_to(cr, c.x + r * 0.2, c.y + r * 1.35, c.x + r * 0.85, c.y + r * 1.5,
                     c.x + r * 0.8, c.y + r * 0.7);
      cairo_close_path(cr);
      Blob(cr, l.hair);
      RoundRect(cr, c.x - r * 0.8, c.y + r * 0.72, r * 1.6, r * 0.18, 0);
      FillOutline(cr, l.accent, 4);
      break;
    case Hair::None:
      break;
  }
}

// `s` scales the entire eye, so the third eye can reuse it at a smaller size. An `eyes` value
// other than 1, 2 or 3 looks straight ahead.
void Eye(cairo_t* cr, Pt c, const Face& f, double facing, double s) {
  if (f.eyes == 3) {
    cairo_new_path(cr);
    cairo_move_to(cr, c.x - 11 * s, c.y + 8 * s);
    cairo_line_to(cr, c.x + 9 * s, c.y);
    cairo_line_to(cr, c.x - 11 * s, c.y - 8 * s);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 6 * s);
    cairo_stroke(cr);
    return;
  }
  Ellipse(cr, c, 13 * s, 17 * s);
  FillOutline(cr, kWhite, 4 * s);
  const double dy = f.eyes == 1 ? 6 : f.eyes == 2 ? -6 : 0;
  // The pupil stays within the white at its furthest shift: 4 + 7 = 11 of 13 sideways and 6 + 8 =
  // 14 of 17 up or down. Larger shifts need checking against those limits.
  Ellipse(cr, {c.x + facing * 4 * s, c.y + dy * s}, 7 * s, 8 * s);
  FillOutline(cr, kInk, 0);
  Ellipse(cr, {c.x + facing * 4 * s - 2.5 * s, c.y + dy * s + 3 * s}, 2.4 * s, 2.4 * s);
  FillOutline(cr, kWhite, 0);
}

void Mouth(cairo_t* cr, const Look& l, Pt m, const Face& f) {
  // A beak replaces the mouth entirely. `open` is the gap between the halves: at 16 the upper half
  // starts 8 above `m` and the lower 8 below. Smile and wavy both leave it nearly closed, at 2.
  if (l.extras & kBeak) {
    const double open = f.mouth == 1 ? 16 : f.mouth == 2 ? 10 : 2;
    for (int half = 0; half < 2; ++half) {
      const double sy = half == 0 ? 1 : -1;
      cairo_new_path(cr);
      cairo_move_to(cr, m.x - l.facing * 14, m.y + sy * (open / 2 + 14));
      cairo_line_to(cr, m.x + l.facing * 44, m.y + sy * open / 2 + (half == 0 ? 2 : 0));
      cairo_line_to(cr, m.x - l.facing * 14, m.y + sy * open / 2);
      cairo_close_path(cr);
      Blob(cr, half == 0 ? l.accent : Darker(l.accent, 0.15));
    }
    return;
  }
  switch (f.mouth) {
    case 1:
    case 2: {
      const double rx = f.mouth == 1 ? 16 : 13, ry = f.mouth == 1 ? 20 : 12;
      Ellipse(cr, m, rx, ry);
      FillOutline(cr, Hex(0x5a1a2a), 5);
      // The tongue stays inside the opening: for the wide mouth it reaches 9 + 7 = 16 below the
      // centre, out of 20.
      Ellipse(cr, {m.x, m.y - ry * 0.45}, rx * 0.6, ry * 0.35);
      FillOutline(cr, Hex(0xff6f7d), 0);
      break;
    }
    case 3:
      cairo_new_path(cr);
      cairo_move_to(cr, m.x - 18, m.y);
      for (int i = 1; i <= 4; ++i) cairo_line_to(cr, m.x - 18 + i * 9, m.y + (i % 2 ? 6 : -2));
      SetColor(cr, kInk);
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
      break;
    default:
      cairo_new_path(cr);
      // With y up, negative angles are the bottom of the circle. Going from -0.35 pi down to -0.65
      // pi takes the short arc through the lowest point; cairo_arc would go the long way round and
      // draw a frown-like loop.
      cairo_arc_negative(cr, m.x, m.y + 10, 16, -0.35 * kPi, -0.65 * kPi);
      SetColor(cr, kInk);
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
      break;
  }
}

}  // namespace

// Layers are painted back to front, so the order of the blocks decides what covers what. The
// radius is fixed at 70, and the look's height and girth are not applied here, so any such scaling
// is up to the caller.
void Head(cairo_t* cr, const Look& l, Pt c, const Face& f) {
  const double r = 70;
  const double fc = l.facing;
  BackHair(cr, l, c, r);
  // Horns and antennae precede the skull so that it hides their bases. They also precede the robot
  // branch, so robots can wear them.
  if (l.extras & kHorns) {
    for (double s : {-1.0, 1.0}) {
      cairo_new_path(cr);
      cairo_move_to(cr, c.x + s * r * 0.35, c.y + r * 0.8);
      cairo_curve_to(cr, c.x + s * r * 0.5, c.y + r * 1.5, c.x + s * r * 1.0, c.y + r * 1.6,
                     c.x + s * r * 1.1, c.y + r * 1.35);
      cairo_curve_to(cr, c.x + s * r * 0.85, c.y + r * 1.3, c.x + s * r * 0.75, c.y + r * 0.95,
                     c.x + s * r * 0.7, c.y + r * 0.6);
      cairo_close_path(cr);
      Blob(cr, l.accent);
    }
  }
  if (l.extras & kAntennae) {
    for (double s : {-1.0, 1.0}) {
      Pt tip{c.x + s * r * 0.55, c.y + r * 1.65};
      Limb(cr, {{c.x + s * r * 0.3, c.y + r * 0.8}, tip}, 6, Darker(l.skin, 0.2));
      Ellipse(cr, tip, 12, 12);
      Blob(cr, l.accent);
    }
  }
  // A robot head is finished here: the return skips the front hair, beard, shades, headphones and
  // the other extras below.
  if (l.body == Body::Robot) {
    RoundRect(cr, c.x - r, c.y - r * 0.9, 2 * r, 1.8 * r, r * 0.35);
    Blob(cr, l.skin);
    RoundRect(cr, c.x - r * 0.78 + fc * 6, c.y - r * 0.25, r * 1.56, r * 0.75, r * 0.2);
    Blob(cr, Hex(0x1b2838));
    for (double s : {-1.0, 1.0}) {
      const Pt e{c.x + fc * 10 + s * 24, c.y + 0.12 * r + (f.eyes == 1 ? 5 : f.eyes == 2 ? -5 : 0)};
      if (f.eyes == 3) {
        Limb(cr, {{e.x - 10, e.y + 6}, {e.x + 10, e.y - 6}}, 4, l.accent);
      } else {
        RoundRect(cr, e.x - 10, e.y - 8, 20, 16, 5);
        FillOutline(cr, l.accent, 0);
      }
    }
    // A speaker grille for a mouth that lights up when singing.
    const Rgb grille = f.mouth == 1 || f.mouth == 2 ? l.accent : Darker(l.skin, 0.35);
    for (int i = 0; i < 3; ++i) {
      // Bars 5 high at steps of 9 leave gaps of 4.
      RoundRect(cr, c.x + fc * 8 - 22, c.y - r * 0.55 - i * 9 + 8, 44, 5, 2.5);
      FillOutline(cr, grille, 0);
    }
    return;
  }
  Ellipse(cr, c, r, r * 0.96);
  Blob(cr, l.skin);
  if (l.body == Body::Bear) {
    // The muzzle is shifted 14 toward the facing side, the same as the mouth, so the mouth drawn
    // later lands on it.
    Ellipse(cr, {c.x + fc * 14, c.y - r * 0.35}, r * 0.48, r * 0.36);
    Blob(cr, Lighter(l.skin, 0.45));
    Ellipse(cr, {c.x + fc * 22, c.y - r * 0.18}, 11, 8);
    FillOutline(cr, kInk, 0);
  }
  // The beard goes under the mouth, which would otherwise disappear behind it.
  if (l.extras & kBeard) {
    cairo_new_path(cr);
    cairo_move_to(cr, c.x - r * 0.95, c.y - r * 0.05);
    cairo_curve_to(cr, c.x - r * 0.9, c.y - r * 1.35, c.x + r * 0.9, c.y - r * 1.35, c.x + r * 0.95,
                   c.y - r * 0.05);
    cairo_curve_to(cr, c.x + r * 0.5, c.y - r * 0.35, c.x - r * 0.5, c.y - r * 0.35, c.x - r * 0.95,
                   c.y - r * 0.05);
    cairo_close_path(cr);
    Blob(cr, Hex(0x7a4e2d));
  }
  if (l.extras & kBlush) {
    for (double s : {-1.0, 1.0}) {
      Ellipse(cr, {c.x + fc * 10 + s * 40, c.y - 20}, 12, 7);
      FillOutline(cr, Hex(0xff8fa3), 0);
    }
  }
  const double eyeX = c.x + fc * 12;
  for (double s : {-1.0, 1.0}) Eye(cr, {eyeX + s * 25, c.y + 4}, f, fc, 1.0);
  if (l.extras & kThirdEye) Eye(cr, {eyeX, c.y + 46}, f, fc, 0.7);
  // Shades cover the normal eyes, so they follow them. They end 20 above the centre, while the
  // third eye starts at about 34 and stays visible.
  if (l.extras & kShades) {
    RoundRect(cr, eyeX - 52, c.y - 10, 104, 30, 12);
    Blob(cr, Hex(0x14121c));
    RoundRect(cr, eyeX - 40, c.y + 6, 22, 6, 3);
    FillOutline(cr, Hex(0x6f6a85), 0);
  }
  const Pt m{c.x + fc * 14, c.y - r * 0.45};
  if (l.extras & kMustache) {
    for (double s : {-1.0, 1.0}) {
      Ellipse(cr, {m.x + s * 15, m.y + 17}, 18, 8);
      Blob(cr, l.hairStyle == Hair::Slick ? l.hair : Hex(0x3a2a1a));
    }
  }
  Mouth(cr, l, m, f);
  if (l.extras & kEarrings) {
    for (double s : {-1.0, 1.0}) {
      Ellipse(cr, {c.x + s * r * 0.92, c.y - r * 0.42}, 9, 9);
      FillOutline(cr, l.accent, 4);
    }
  }
  FrontHair(cr, l, c, r, fc);
  // Headphones come last so the band runs over the hair. The arc spans the top of the head from
  // 0.05 pi to 0.95 pi, and the cups then cover its ends.
  if (l.extras & kHeadphones) {
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y + 6, r * 1.08, 0.05 * kPi, 0.95 * kPi);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    for (double s : {-1.0, 1.0}) {
      RoundRect(cr, c.x + s * r * 1.02 - 16, c.y - 26, 32, 52, 12);
      Blob(cr, l.accent);
    }
  }
}

}  // namespace cg::art
