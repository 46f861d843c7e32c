// Stage backgrounds (1080x1920, the whole portrait screen at 100 px a unit) and their second
// layers (1080x420 strips hung across the top of the stage).
#include <cmath>
#include <stdexcept>
#include <string>

#include "bundles.h"
#include "catalogue.h"
#include "jobs.h"
#include "pictures.h"
#include "rng.h"
#include "stage_props.h"

namespace cg {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kW = 1080, kH = 1920;
// Where the singers' feet touch: 2.25 units under the centre of the picture.
constexpr double kFloor = kH / 2.0 + 225;

// Starting a new path drops any points left from earlier drawing, which would otherwise be filled
// along with the rectangle.
void Rect(cairo_t* cr, double x, double y, double w, double h, Rgb c, double line = 0) {
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, w, h);
  FillOutline(cr, c, line);
}

// cairo_arc joins a line from the current point to the start of the arc, so without the new path a
// stray edge could run into the circle.
void Circle(cairo_t* cr, double x, double y, double r, Rgb c, double line = 0) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  FillOutline(cr, c, line);
}

/// Flat horizontal bands from `y0` to `y1`, top colour first.
void Bands(cairo_t* cr, double y0, double y1, const std::vector<Rgb>& colors) {
  const double h = (y1 - y0) / static_cast<double>(colors.size());
  // Bands are one pixel taller than their share, so no seam shows where a boundary falls between
  // pixels. The next band covers the extra row, and the last one spills it below `y1`. Porch's
  // five bands over 1185 px are 237 px each, drawn 238 tall.
  for (size_t i = 0; i < colors.size(); ++i) Rect(cr, 0, y0 + h * i, kW, h + 1, colors[i]);
}

void Stars(cairo_t* cr, Rng& rng, int n, double yMax, Rgb c) {
  for (int i = 0; i < n; ++i) {
    // The draws happen in a fixed order: x, y, radius, then the chance of a pointed star. The
    // generator is shared with whatever the caller draws next, so adding or dropping a draw here
    // moves those shapes too.
    const double x = rng.Range(0, kW), y = rng.Range(0, yMax), r = rng.Range(2, 5);
    if (rng.Chance(0.2)) {
      StarPath(cr, x, y, r * 3, r * 1.2);
      FillOutline(cr, c, 0);
    } else {
      Circle(cr, x, y, r, c);
    }
  }
}

void Clouds(cairo_t* cr, Rng& rng, int n, double yMax, Rgb c) {
  for (int i = 0; i < n; ++i) {
    const double x = rng.Range(-50, kW + 50), y = rng.Range(120, yMax), s = rng.Range(0.7, 1.3);
    // Four overlapping puffs sit at -82.5, -27.5, 27.5 and 82.5 px times the scale, the second and
    // fourth raised by 25. With one colour and no outline, they and the rectangle below merge into
    // one shape.
    for (int k = 0; k < 4; ++k) Circle(cr, x + (k - 1.5) * 55 * s, y - (k % 2) * 25 * s, 55 * s, c);
    Rect(cr, x - 110 * s, y, 220 * s, 40 * s, c);
  }
}

void Skyline(cairo_t* cr, Rng& rng, double base, double minH, double maxH, Rgb c, Rgb window,
             double windowChance) {
  for (double x = -20; x < kW;) {
    const double w = rng.Range(90, 190), h = rng.Range(minH, maxH);
    // The 2 px of extra width run under the next building, so no sky shows through the joint.
    Rect(cr, x, base - h, w + 2, h, c);
    for (double wy = base - h + 30; wy < base - 40; wy += 56) {
      // Windows are 22 wide and 30 tall. The limits keep them more than 8 px from the building's
      // right edge and more than 10 px above its base. A chance is drawn for dark slots too, so
      // the number of draws depends on the building's size, not on which windows are lit.
      for (double wx = x + 18; wx < x + w - 30; wx += 42) {
        if (rng.Chance(windowChance)) Rect(cr, wx, wy, 22, 30, window);
      }
    }
    x += w;
  }
}

// The outline runs from the bottom left corner along the ridge to the bottom right, so everything
// below the ridge is filled down to the edge of the picture. Nearer things, the floor included,
// have to be drawn afterwards. The ridge stays between 0.2 and 1 times `amp` above `base`: with
// base 925 and amp 120, from y 901 up to y 805.
void Hills(cairo_t* cr, double base, double amp, double freq, double phase, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, kH);
  // A step of 20 divides 1080 exactly, so the last ridge point lies on the right edge.
  for (int x = 0; x <= kW; x += 20) {
    cairo_line_to(cr, x, base - amp * (0.6 + 0.4 * std::sin(x * freq + phase)));
  }
  cairo_line_to(cr, kW, kH);
  cairo_close_path(cr);
  FillOutline(cr, c, 0);
}

void Pines(cairo_t* cr, Rng& rng, double base, int n, double size, Rgb c, double line) {
  for (int i = 0; i < n; ++i) {
    // Each tree gets its own slot of kW / n pixels and stays within the middle 80% of it, so the
    // row looks uneven without bare stretches or clumps. Seven trees have slots of about 154 px.
    const double x = (i + rng.Range(0.1, 0.9)) * kW / n, s = size * rng.Range(0.8, 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, x, base - 3.2 * s);
    // Walks down the right side, three tiers that widen toward the ground, each ending in a notch.
    // The second loop climbs the left side with the same numbers in reverse order, which keeps the
    // outline symmetric and free of crossings.
    for (int k = 0; k < 3; ++k) {
      const double y = base - 3.2 * s + (k + 1) * s * 0.95;
      cairo_line_to(cr, x + s * (0.55 + 0.3 * k), y);
      cairo_line_to(cr, x + s * (0.2 + 0.2 * k), y - s * 0.1);
    }
    for (int k = 2; k >= 0; --k) {
      const double y = base - 3.2 * s + (k + 1) * s * 0.95;
      cairo_line_to(cr, x - s * (0.2 + 0.2 * k), y - s * 0.1);
      cairo_line_to(cr, x - s * (0.55 + 0.3 * k), y);
    }
    cairo_close_path(cr);
    FillOutline(cr, c, line);
    Rect(cr, x - s * 0.12, base - 0.4 * s, s * 0.24, s * 0.45, Darker(c, 0.3), line);
  }
}

/// The stage floor from the singers' feet down to the bottom edge.
void Floor(cairo_t* cr, int kind, Rgb a, Rgb b) {
  // The floor begins 40 px above the feet line, at y 1145, and is 775 px deep. It covers the lower
  // ends of walls and hills, so stages draw those first and add whatever stands on the floor
  // later.
  Rect(cr, 0, kFloor - 40, kW, kH - kFloor + 40, a);
  SetColor(cr, b);
  cairo_set_line_width(cr, 6);
  switch (kind) {
    case 0:  // planks, in perspective toward the middle of the stage
      // The 17 lines are 40 px apart at the back edge and 190 px apart at the bottom, which makes
      // them appear to converge.
      for (int i = -8; i <= 8; ++i) {
        cairo_move_to(cr, kW / 2.0 + i * 40, kFloor - 40);
        cairo_line_to(cr, kW / 2.0 + i * 190, kH);
      }
      cairo_stroke(cr);
      break;
    case 1:  // checkerboard
      for (int row = 0; row < 14; ++row) {
        // Rows grow with the square of their number: row 0 is 24.6 px deep, and row 10 ends 776.6
        // px down, just past the bottom of the 775 px floor. The later rows fall outside the
        // picture.
        const double y0 = kFloor - 40 + row * row * 4.6 + row * 20,
                     y1 = kFloor - 40 + (row + 1) * (row + 1) * 4.6 + (row + 1) * 20;
        for (int col = -10; col < 10; ++col) {
          // Comparing with 0 also works for negative columns, where an odd sum gives -1.
          if ((row + col) % 2 == 0) continue;
          // `sp1` equals the next row's `sp0`, so tile edges meet from row to row. At the back
          // edge ten columns a side reach 600 px from the middle, past the 540 px half-width.
          const double sp0 = 60 + row * 9, sp1 = 60 + (row + 1) * 9;
          cairo_move_to(cr, kW / 2.0 + col * sp0, y0);
          cairo_line_to(cr, kW / 2.0 + (col + 1) * sp0, y0);
          cairo_line_to(cr, kW / 2.0 + (col + 1) * sp1, y1);
          cairo_line_to(cr, kW / 2.0 + col * sp1, y1);
          cairo_close_path(cr);
        }
      }
      cairo_fill(cr);
      break;
    case 2:  // grass tufts
      for (int i = 0; i < 60; ++i) {
        // Fixed strides scatter the tufts without a random generator, so this pattern is the same
        // on every call. Tuft 12, for example, lands at x 1164 % 1080 = 84, 636 px below the feet
        // line.
        const double x = (i * 97) % kW, y = kFloor + (i * 53) % 700;
        cairo_move_to(cr, x - 14, y);
        cairo_line_to(cr, x, y - 26);
        cairo_line_to(cr, x + 14, y);
      }
      cairo_stroke(cr);
      break;
    case 3:  // metal plates
      for (double y = kFloor; y < kH; y += 130) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kW, y);
        // Shifts alternate rows by half a plate. At y 1185 the division gives 9, so the joints
        // start at 90; at 1315 it gives 10, and they start at 0.
        for (double x = (static_cast<int>(y) / 130 % 2) * 90; x < kW; x += 180) {
          cairo_move_to(cr, x, y);
          cairo_line_to(cr, x, y + 130);
        }
      }
      cairo_stroke(cr);
      break;
    default:  // flagstones
      for (double y = kFloor; y < kH; y += 110) {
        // Alternate rows start at -80 or 0, half a stone apart. A stone of 148 by 98 in a cell of
        // 160 by 110 leaves 12 px joints that show the floor colour.
        for (double x = (static_cast<int>(y) / 110 % 2) * 80 - 80; x < kW; x += 160) {
          RoundRect(cr, x + 6, y + 6, 148, 98, 18);
        }
      }
      cairo_fill(cr);
      break;
  }
  // A dark lip across the back edge, drawn last so that it covers the upper ends of the pattern's
  // lines.
  Rect(cr, 0, kFloor - 44, kW, 12, Darker(a, 0.35));
}

// At angle 0 the beam points straight down, and positive angles swing it to the left. `width` is
// half the width of the far end, and the near end is a tenth of that. Save and restore keep the
// turned axes from affecting later drawing.
void Beam(cairo_t* cr, double x, double y, double angle, double length, double width, Rgb c,
          double alpha) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_new_path(cr);
  cairo_move_to(cr, -width * 0.1, 0);
  cairo_line_to(cr, width * 0.1, 0);
  cairo_line_to(cr, width, length);
  cairo_line_to(cr, -width, length);
  cairo_close_path(cr);
  SetColor(cr, c, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The top is a half circle of radius w / 2, so `h` must exceed that for the sides to have any
// length. In the Rookery, with w 240, the straight sides begin 120 px below `y`.
void ArchWindow(cairo_t* cr, double x, double y, double w, double h, Rgb frame, Rgb glass) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, y + h);
  cairo_line_to(cr, x, y + w / 2);
  cairo_arc(cr, x + w / 2, y + w / 2, w / 2, kPi, 2 * kPi);
  cairo_line_to(cr, x + w, y + h);
  cairo_close_path(cr);
  FillOutline(cr, glass, 10, frame);
  SetColor(cr, frame);
  cairo_set_line_width(cr, 8);
  cairo_move_to(cr, x + w / 2, y);
  cairo_line_to(cr, x + w / 2, y + h);
  cairo_move_to(cr, x, y + h * 0.55);
  cairo_line_to(cr, x + w, y + h * 0.55);
  cairo_stroke(cr);
}

// Draws both versions of the stage with the same geometry: `eclipse` changes the colours and swaps
// the crescent moon for a ringed dark disc.
void Lighthouse(cairo_t* cr, bool eclipse) {
  const Rgb sky0 = eclipse ? Hex(0x2a0a24) : Hex(0x0f1b3d);
  Bands(cr, 0, kFloor - 300,
        eclipse ? std::vector<Rgb>{sky0, Hex(0x4a0f2e), Hex(0x7a1a33), Hex(0xa8323e)}
                : std::vector<Rgb>{sky0, Hex(0x1a2d5a), Hex(0x24407a), Hex(0x33599a)});
  // A fixed seed, not one made from the stage name, puts the stars in the same places in both
  // versions.
  Rng rng(7);
  Stars(cr, rng, 70, kFloor - 500, eclipse ? Hex(0xffb3c1) : Hex(0xfff3b0));
  if (eclipse) {
    Circle(cr, 300, 460, 170, Hex(0xff3366));
    // Covers all but a 20 px rim of the bright disc below it.
    Circle(cr, 300, 460, 150, Hex(0x12040f));
  } else {
    Circle(cr, 300, 460, 120, Hex(0xfff3b0));
    Circle(cr, 340, 430, 100, sky0);
  }
  Bands(cr, kFloor - 300, kFloor - 40,
        eclipse ? std::vector<Rgb>{Hex(0x3d0d2b), Hex(0x2f0a22), Hex(0x22071a)}
                : std::vector<Rgb>{Hex(0x1d4e89), Hex(0x17406f), Hex(0x113257)});
  // The tower, with its lamp throwing a beam across the sky.
  const Rgb wall = eclipse ? Hex(0x4b3b57) : Hex(0xf4f1de);
  const Rgb stripe = eclipse ? Hex(0x2a1d33) : Hex(0xe63946);
  // At 1.9 radians the beam goes left and slightly upward. It is drawn before the tower, so the
  // lamp room covers its starting point.
  Beam(cr, 870, 560, 1.9, 1100, 170, eclipse ? Hex(0xff4d6d) : Hex(0xfff3b0), 0.35);
  cairo_new_path(cr);
  cairo_move_to(cr, 800, kFloor - 60);
  cairo_line_to(cr, 830, 620);
  cairo_line_to(cr, 910, 620);
  cairo_line_to(cr, 940, kFloor - 60);
  cairo_close_path(cr);
  FillOutline(cr, wall, 10);
  for (int i = 0; i < 3; ++i) {
    const double y = 700 + i * 150;
    cairo_new_path(cr);
    // Each stripe reaches 6 px further out on both sides than the one above, following the tower
    // as it widens.
    cairo_move_to(cr, 826 - i * 6, y);
    cairo_line_to(cr, 914 + i * 6, y);
    cairo_line_to(cr, 918 + i * 6, y + 60);
    cairo_line_to(cr, 822 - i * 6, y + 60);
    cairo_close_path(cr);
    FillOutline(cr, stripe, 6);
  }
  RoundRect(cr, 815, 540, 110, 90, 14);
  FillOutline(cr, eclipse ? Hex(0xff4d6d) : Hex(0xffd166), 10);
  cairo_new_path(cr);
  cairo_move_to(cr, 805, 545);
  cairo_line_to(cr, 870, 480);
  cairo_line_to(cr, 935, 545);
  cairo_close_path(cr);
  FillOutline(cr, stripe, 10);
  Floor(cr, 4, eclipse ? Hex(0x3a3042) : Hex(0x8d99ae), eclipse ? Hex(0x4f4259) : Hex(0xa3b1c2));
  StageProp(cr, Prop::Barrels, kW / 2.0, kFloor - 20, eclipse ? Hex(0x2b2233) : Hex(0x3d405b));
}

// "<name>:base" draws only a stage's sky and floor, for the margins of a widened picture.
void Draw(cairo_t* cr, const std::string& full) {
  const bool baseOnly = full.size() > 5 && full.compare(full.size() - 5, 5, ":base") == 0;
  const std::string name = baseOnly ? full.substr(0, full.size() - 5) : full;
  // Seeded from the name without the suffix, so the \":base\" drawing draws the same random
  // numbers as the full picture, and the clouds and trees in the margins come from the same
  // layout.
  Rng rng(MixSeed(1, name));
  if (name == "Porch") {
    Bands(cr, 0, kFloor,
          {Hex(0x5b3f8c), Hex(0x8e4f9e), Hex(0xd8648f), Hex(0xf28f6b), Hex(0xf7b267)});
    Circle(cr, 320, 820, 130, Hex(0xffe29a));
    Skyline(cr, rng, kFloor - 60, 120, 260, Hex(0x4a3570), Hex(0xffd27a), 0.25);
    // The house wall on the right with a lit window and a door.
    Rect(cr, 640, 380, 460, kFloor - 380, Hex(0x9bc1bc), 10);
    SetColor(cr, Hex(0x7fa8a3));
    cairo_set_line_width(cr, 5);
    for (double y = 420; y < kFloor - 40; y += 44) {
      cairo_move_to(cr, 646, y);
      cairo_line_to(cr, kW, y);
    }
    cairo_stroke(cr);
    Rect(cr, 700, 560, 180, 200, Hex(0xffd166), 10);
    Rect(cr, 785, 560, 10, 200, kInk);
    Rect(cr, 700, 655, 180, 10, kInk);
    // The door ends at y 1145, exactly where the floor begins.
    Rect(cr, 920, 700, 150, kFloor - 740, Hex(0xb5523b), 10);
    Circle(cr, 945, 920, 10, Hex(0xffd166), 4);
    Floor(cr, 0, Hex(0xb08968), Hex(0x8a6a4f));
    // Ten posts, drawn over the floor and standing on its back edge. The rail comes after them and
    // hides their tops.
    for (double x = 20; x < 620; x += 60) Rect(cr, x, kFloor - 170, 20, 130, Hex(0xf4f1de), 6);
    Rect(cr, 0, kFloor - 190, 640, 26, Hex(0xf4f1de), 6);
    StageProp(cr, Prop::Boombox, kW / 2.0, kFloor - 20, Hex(0x3d405b));
  } else if (name == "Garden") {
    Bands(cr, 0, kFloor, {Hex(0x7ec8e3), Hex(0x9ad4ea), Hex(0xb5e2f0), Hex(0xd3eef6)});
    Circle(cr, 860, 300, 110, Hex(0xfff07c));
    Clouds(cr, rng, 5, 800, kWhite);
    Hills(cr, kFloor - 260, 120, 0.006, 1.0, Hex(0x90be6d));
    Hills(cr, kFloor - 120, 80, 0.01, 2.5, Hex(0x6a994e));
    // Hedge with flowers behind the stage.
    RoundRect(cr, -40, kFloor - 330, kW + 80, 300, 120);
    FillOutline(cr, Hex(0x386641), 10);
    for (int i = 0; i < 26; ++i) {
      const double x = rng.Range(20, kW - 20), y = rng.Range(kFloor - 300, kFloor - 80);
      const Rgb petal =
          rng.Pick(std::vector<Rgb>{Hex(0xff70a6), Hex(0xffd670), kWhite, Hex(0xc77dff)});
      // 1.2566 is a fifth of a full turn, so the five petals are spread evenly. The centre is
      // drawn after them to cover where they meet.
      for (int k = 0; k < 5; ++k) {
        Circle(cr, x + 14 * std::cos(k * 1.2566), y + 14 * std::sin(k * 1.2566), 11, petal, 4);
      }
      Circle(cr, x, y, 9, Hex(0xffb703), 4);
    }
    Floor(cr, 0, Hex(0xc8a27a), Hex(0xa07d5a));
    StageProp(cr, Prop::FlowerPots, kW / 2.0, kFloor - 20, Hex(0x4a4e69));
  } else if (name == "Alley") {
    Rect(cr, 0, 0, kW, kFloor, Hex(0x9e4a3b));
    SetColor(cr, Hex(0x7d3a2f));
    cairo_set_line_width(cr, 6);
    for (int row = 0; row * 60 < kFloor; ++row) {
      const double y = row * 60.0;
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, kW, y);
      // Odd courses start half a brick in, 60 of 120 px, for a staggered bond.
      for (double x = (row % 2) * 60; x < kW; x += 120) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + 60);
      }
    }
    cairo_stroke(cr);
    // Paint splashes, and a neon note.
    for (int i = 0; i < 7; ++i) {
      const Rgb c =
          rng.Pick(std::vector<Rgb>{Hex(0x3ddc97), Hex(0xff4fa3), Hex(0x3fb6ff), Hex(0xffd23f)});
      const double x = rng.Range(60, kW - 60), y = rng.Range(600, kFloor - 200);
      for (int k = 0; k < 5; ++k)
        Circle(cr, x + rng.Range(-60, 60), y + rng.Range(-40, 40), rng.Range(20, 50), c);
    }
    cairo_set_line_width(cr, 18);
    SetColor(cr, Hex(0xff4fd8), 0.35);
    cairo_arc(cr, 540, 420, 130, 0, 2 * kPi);
    cairo_stroke(cr);
    Label(cr, "LIVE", 540, 420, 110, Hex(0xffe0fb), 6, Hex(0xff4fd8));
    // Its bottom lies 10 px below the floor's back edge, so the floor, drawn later, covers the end
    // and the box seems to stand behind it. The lid overhangs it by 10 px on each side.
    RoundRect(cr, 40, kFloor - 260, 300, 230, 16);
    FillOutline(cr, Hex(0x2a9d8f), 10);
    Rect(cr, 30, kFloor - 280, 320, 40, Hex(0x21867a), 8);
    Floor(cr, 4, Hex(0x4a4e69), Hex(0x5c607d));
    StageProp(cr, Prop::TrashCans, kW / 2.0, kFloor - 20, Hex(0x22223b));
  } else if (name == "Rookery") {
    Rect(cr, 0, 0, kW, kFloor, Hex(0x3c3c5a));
    for (int i = 0; i < 3; ++i) {
      const double x = 90 + i * 330;
      ArchWindow(cr, x, 300, 240, 640, Hex(0x22223b), Hex(0x1b2f5e));
      Circle(cr, x + 120, 520, 70, Hex(0xfff3b0));
      // A second disc in the glass colour cuts the moon to a crescent. The two colours must stay
      // equal, or the disc itself would show.
      Circle(cr, x + 148, 500, 60, Hex(0x1b2f5e));
    }
    // Crows on the sills.
    for (int i = 0; i < 5; ++i) {
      const double x = 140 + i * 200, y = 960;
      cairo_new_path(cr);
      cairo_move_to(cr, x - 30, y);
      cairo_curve_to(cr, x - 30, y - 50, x + 20, y - 60, x + 26, y - 34);
      cairo_line_to(cr, x + 50, y - 28);
      cairo_line_to(cr, x + 24, y - 20);
      cairo_curve_to(cr, x + 30, y - 4, x + 20, y, x - 30, y);
      cairo_close_path(cr);
      FillOutline(cr, Hex(0x141421), 0);
    }
    // Drawn after the crows, whose lowest points are at y 960, so the sill from 950 to 974 hides
    // their undersides.
    Rect(cr, 0, 950, kW, 24, Hex(0x55557a), 6);
    Floor(cr, 0, Hex(0x5a3e36), Hex(0x3f2b26));
    StageProp(cr, Prop::Books, kW / 2.0, kFloor - 20, Hex(0x2b2d42));
  } else if (name == "Lighthouse" || name == "LighthouseEclipse") {
    Lighthouse(cr, name == "LighthouseEclipse");
  } else if (name == "Bandstand") {
    Bands(cr, 0, kFloor, {Hex(0xffb4a2), Hex(0xffcdb2), Hex(0xffe5d9), Hex(0xfff1e6)});
    Clouds(cr, rng, 4, 600, kWhite);
    Pines(cr, rng, kFloor - 200, 7, 130, Hex(0x52796f), 0);
    // Stops once the sky, clouds, trees and floor are done. The columns, dome and props are left
    // out because they would show up a second time, stretched, in the margins. The floor colours
    // must match those of the full picture below.
    if (baseOnly) {
      Floor(cr, 2, Hex(0x8ab17d), Hex(0x6a994e));
      return;
    }
    // The bandstand: a striped dome on thin columns.
    for (int i = 0; i < 5; ++i) Rect(cr, 150 + i * 190, 620, 28, kFloor - 660, kWhite, 8);
    cairo_new_path(cr);
    cairo_move_to(cr, 80, 640);
    cairo_curve_to(cr, 200, 360, 880, 360, 1000, 640);
    cairo_close_path(cr);
    FillOutline(cr, Hex(0xe76f51), 10);
    for (int i = 0; i < 6; ++i) {
      cairo_new_path(cr);
      cairo_move_to(cr, 540, 420);
      cairo_line_to(cr, 110 + i * 170, 640);
      cairo_line_to(cr, 170 + i * 170, 640);
      cairo_close_path(cr);
      FillOutline(cr, Hex(0xf4a261), 0);
    }
    // Drawn over the column tops and the lower ends of the wedges, which hides where they join the
    // dome.
    Rect(cr, 60, 630, 960, 30, Hex(0xf4f1de), 8);
    Circle(cr, 540, 400, 24, Hex(0xe9c46a), 6);
    Floor(cr, 2, Hex(0x8ab17d), Hex(0x6a994e));
    Rect(cr, 100, kFloor - 80, 880, 60, Hex(0xf4f1de), 8);
    StageProp(cr, Prop::DrumKit, kW / 2.0, kFloor - 20, Hex(0x264653));
  } else if (name == "Ballroom") {
    Rect(cr, 0, 0, kW, kFloor, Hex(0x6d213c));
    for (int i = 0; i < 4; ++i) {
      RoundRect(cr, 60 + i * 250, 520, 210, 560, 20);
      FillOutline(cr, Hex(0x842a4a), 8, Hex(0xd4a373));
    }
    // Curtains on both sides.
    for (int side = 0; side < 2; ++side) {
      cairo_new_path(cr);
      // `dir` mirrors the curve: offsets go inward from the left edge when it is 1 and from the
      // right edge when it is -1.
      const double x0 = side == 0 ? 0 : kW, dir = side == 0 ? 1 : -1;
      cairo_move_to(cr, x0, 0);
      cairo_line_to(cr, x0 + dir * 240, 0);
      cairo_curve_to(cr, x0 + dir * 120, 500, x0 + dir * 200, 900, x0 + dir * 150, kFloor);
      cairo_line_to(cr, x0, kFloor);
      cairo_close_path(cr);
      FillOutline(cr, Hex(0xa4133c), 10);
    }
    // The chandelier's chain; the chandelier itself hangs in the top layer, in front of the
    // valance.
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_move_to(cr, 540, 0);
    cairo_line_to(cr, 540, 240);
    cairo_stroke(cr);
    Floor(cr, 1, Hex(0xf4f1de), Hex(0x22223b));
    StageProp(cr, Prop::Gramophone, kW / 2.0, kFloor - 20, Hex(0x22223b));
  } else if (name == "CraterRim") {
    Bands(cr, 0, kFloor, {Hex(0x10002b), Hex(0x240046), Hex(0x3c096c), Hex(0x5a189a)});
    Stars(cr, rng, 110, kFloor - 300, Hex(0xe0aaff));
    Circle(cr, 800, 380, 150, Hex(0xff9e00), 10);
    cairo_new_path(cr);
    // The scale applies only while the arc is added. cairo_restore brings back the axes but leaves
    // the path alone, so the ring becomes an ellipse of 250 by 70 px that is stroked with an even
    // line.
    cairo_save(cr);
    cairo_translate(cr, 800, 380);
    cairo_scale(cr, 1, 0.28);
    cairo_arc(cr, 0, 0, 250, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    Circle(cr, 220, 620, 60, Hex(0x7bdff2), 8);
    Hills(cr, kFloor - 180, 160, 0.008, 0.3, Hex(0x7b2cbf));
    // A saucer parked on the rim.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 260, kFloor - 330);
    cairo_scale(cr, 1, 0.35);
    cairo_arc(cr, 0, 0, 130, 0, 2 * kPi);
    cairo_restore(cr);
    FillOutline(cr, Hex(0xc0c7d1), 8);
    Circle(cr, 260, kFloor - 360, 50, Hex(0x7bd957), 8);
    Floor(cr, 4, Hex(0x9d4edd), Hex(0x7b2cbf));
    StageProp(cr, Prop::Dish, kW / 2.0, kFloor - 20, Hex(0x3c096c));
  } else if (name == "Bodega") {
    Bands(cr, 0, kFloor, {Hex(0x0b132b), Hex(0x1c2541), Hex(0x3a506b)});
    Stars(cr, rng, 30, 400, Hex(0xfff3b0));
    Skyline(cr, rng, 900, 300, 700, Hex(0x1c2541), Hex(0xffd166), 0.35);
    // Shop fronts with awnings and lit windows.
    const Rgb shops[3] = {Hex(0xe63946), Hex(0x2a9d8f), Hex(0xf4a261)};
    for (int i = 0; i < 3; ++i) {
      const double x = i * 360;
      Rect(cr, x, 880, 360, kFloor - 880, Darker(shops[i], 0.45), 10);
      Rect(cr, x + 40, 1010, 280, kFloor - 1120, Hex(0xffe8a3), 8);
      for (int s = 0; s < 6; ++s) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + s * 60, 900);
        cairo_line_to(cr, x + s * 60 + 60, 900);
        cairo_line_to(cr, x + s * 60 + 60, 970);
        // Runs from angle 0 to a half turn through the bottom, starting at the point the previous
        // line reached, so each awning strip ends in a scallop that hangs down.
        cairo_arc(cr, x + s * 60 + 30, 970, 30, 0, kPi);
        cairo_close_path(cr);
        FillOutline(cr, s % 2 ? kWhite : shops[i], 6);
      }
    }
    RoundRect(cr, 410, 700, 260, 110, 30);
    FillOutline(cr, Hex(0x1b1b2f), 10, Hex(0xff4fd8));
    Label(cr, "OPEN", 540, 755, 70, Hex(0xffe0fb), 5, Hex(0xff4fd8));
    Floor(cr, 4, Hex(0x6c757d), Hex(0x868e96));
    StageProp(cr, Prop::Crates, kW / 2.0, kFloor - 20, Hex(0x1b1b2f));
  } else if (name == "Orbital") {
    Rect(cr, 0, 0, kW, kFloor, Hex(0x8d99ae));
    SetColor(cr, Hex(0x7a8599));
    cairo_set_line_width(cr, 6);
    for (double y = 0; y < kFloor; y += 160) {
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, kW, y);
    }
    cairo_stroke(cr);
    // The big window onto a ringed planet.
    Circle(cr, 540, 620, 390, Hex(0x2b2d42), 16);
    // Saved so that the restore further down lifts the round clip. Within it the full-size
    // rectangle, the stars and the hills, which fill to the bottom of the picture, show only
    // inside the window.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 540, 620, 360, 0, 2 * kPi);
    cairo_clip(cr);
    Rect(cr, 0, 0, kW, kH, Hex(0x03045e));
    Stars(cr, rng, 60, 1100, kWhite);
    Circle(cr, 640, 760, 230, Hex(0x48cae4), 8);
    Hills(cr, 900, 60, 0.02, 0.0, Hex(0x52b788));
    cairo_restore(cr);
    cairo_new_path(cr);
    // A 24 px line at radius 372 covers 360 to 384, so the frame begins right at the edge of the
    // clip and finishes it. The eight bolts sit on the middle of that line.
    cairo_arc(cr, 540, 620, 372, 0, 2 * kPi);
    SetColor(cr, Hex(0xadb5bd));
    cairo_set_line_width(cr, 24);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
      const double a = i * kPi / 4;
      Circle(cr, 540 + 372 * std::cos(a), 620 + 372 * std::sin(a), 12, Hex(0x6c757d), 4);
    }
    Floor(cr, 3, Hex(0x495057), Hex(0x343a40));
    StageProp(cr, Prop::Console, kW / 2.0, kFloor - 20, Hex(0x212529));
  } else if (name == "Pinewood") {
    Bands(cr, 0, kFloor, {Hex(0x03071e), Hex(0x0b1d3a), Hex(0x13315c), Hex(0x1b4079)});
    Stars(cr, rng, 80, 900, Hex(0xfff3b0));
    Circle(cr, 780, 360, 110, Hex(0xfefae0));
    // The far row comes first, larger and without outlines, so the outlined near row stands out in
    // front of it.
    Pines(cr, rng, kFloor - 240, 6, 170, Hex(0x1b4332), 0);
    Pines(cr, rng, kFloor - 60, 8, 130, Hex(0x2d6a4f), 8);
    // A campfire to the left with its glow.
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(200, kFloor - 60, 20, 200, kFloor - 60, 420);
    // Opacity falls from 0.55 near the fire to 0 at 420 px. Beyond that the gradient keeps its
    // last, transparent stop, so painting the whole surface tints only the circle. The floor is
    // drawn afterwards and covers the part of the glow that falls on it.
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.6, 0.2, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.6, 0.2, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    // The context holds its own reference to the pattern once it is set as the source, so
    // releasing this one here is enough.
    cairo_pattern_destroy(glow);
    Floor(cr, 4, Hex(0x6f4e37), Hex(0x5a3e2b));
    // Two logs crossed at 0.3 radians each way. They follow the floor, since they lie on it, and
    // the flame goes over them.
    for (int k = 0; k < 2; ++k) {
      cairo_save(cr);
      cairo_translate(cr, 200, kFloor + 10);
      cairo_rotate(cr, k ? 0.3 : -0.3);
      RoundRect(cr, -90, -18, 180, 36, 18);
      FillOutline(cr, Hex(0x8b5e34), 8);
      cairo_restore(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 140, kFloor - 5);
    cairo_curve_to(cr, 120, kFloor - 120, 190, kFloor - 150, 200, kFloor - 220);
    cairo_curve_to(cr, 220, kFloor - 150, 290, kFloor - 110, 260, kFloor - 5);
    cairo_close_path(cr);
    FillOutline(cr, Hex(0xff9f1c), 8);
    StageProp(cr, Prop::LogPile, kW / 2.0, kFloor - 20, Hex(0x3a2618));
  } else {
    // A name without a branch stops the job instead of leaving an empty picture, so a new stage in
    // the catalogue needs a branch here as well.
    throw std::logic_error("no background called " + name);
  }
}

/// The ballroom's chandelier, drawn `dy` pixels up from where it hangs in the background.
void Chandelier(cairo_t* cr, double dy) {
  cairo_save(cr);
  cairo_translate(cr, 0, -dy);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 8);
  cairo_move_to(cr, 540, 0);
  cairo_line_to(cr, 540, 260);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 340, 260);
  cairo_curve_to(cr, 400, 400, 680, 400, 740, 260);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 22);
  // Keeps the path for a second stroke: 10 px of gold over 22 px of ink leaves a 6 px dark border
  // on both sides.
  cairo_stroke_preserve(cr);
  SetColor(cr, Hex(0xe9c46a));
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {
    // Sets the candles along the curve of the bowl: the outer two at y 270, the next two at 320
    // and the middle one at 340.
    const double x = 360 + i * 90, y = 270 + (i == 0 || i == 4 ? 0 : 50) - (i == 2 ? -20 : 0);
    Rect(cr, x - 8, y - 50, 16, 50, kWhite, 5);
    Circle(cr, x, y - 62, 10, Hex(0xffd166), 4);
  }
  cairo_restore(cr);
}

void DrawTop(cairo_t* cr, const std::string& name) {
  const double w = kW;
  if (name == "Porch" || name == "Garden") {
    for (int k = 0; k < 2; ++k) {
      const double y0 = 60 + k * 110, sag = 120;
      cairo_new_path(cr);
      cairo_move_to(cr, -20, y0);
      cairo_curve_to(cr, w / 3, y0 + sag, 2 * w / 3, y0 + sag, w + 20, y0);
      SetColor(cr, kInk);
      cairo_set_line_width(cr, 6);
      cairo_stroke(cr);
      for (int i = 0; i < 12; ++i) {
        const double t = (i + 0.5) / 12, x = -20 + (w + 40) * t;
        // The height of the cord at `t`. With both inner control points `sag` lower than the ends,
        // the curve drops by sag * 3t(1 - t), the same as 0.75 * 4t(1 - t). Halfway along that is
        // 90 of the 120 px. A change to the curve above has to be repeated here, or the lights and
        // flags come off the cord.
        const double y = y0 + sag * 0.75 * 4 * t * (1 - t) + 4;
        const Rgb c = kLane[(i + k) % 4];
        if (name == "Porch") {
          Circle(cr, x, y + 22, 16, c, 5);
          cairo_new_path(cr);
          cairo_arc(cr, x, y + 22, 34, 0, 2 * kPi);
          SetColor(cr, c, 0.25);
          cairo_fill(cr);
        } else {
          cairo_new_path(cr);
          cairo_move_to(cr, x - 36, y - 6);
          cairo_line_to(cr, x + 36, y - 6);
          cairo_line_to(cr, x, y + 70);
          cairo_close_path(cr);
          FillOutline(cr, c, 6);
        }
      }
    }
  } else if (name == "Rookery") {
    Rng rng(3);
    for (int i = 0; i < 9; ++i) {
      const double x = 40 + i * 125, len = rng.Range(120, 360);
      cairo_new_path(cr);
      cairo_move_to(cr, x, 0);
      cairo_curve_to(cr, x + 30, len * 0.3, x - 30, len * 0.6, x + 10, len);
      SetColor(cr, Hex(0x2d6a4f));
      cairo_set_line_width(cr, 10);
      cairo_stroke(cr);
      // Gives five leaves, at 0.15 to 0.95 of the vine's length. The ellipse is built under a
      // scale that is undone before filling, so its outline keeps an even width.
      for (double t = 0.15; t < 1; t += 0.2) {
        const double lx = x + std::sin(t * 6) * 18, ly = len * t;
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, lx, ly);
        cairo_rotate(cr, t * 4);
        cairo_scale(cr, 1, 0.55);
        cairo_arc(cr, 0, 0, 22, 0, 2 * kPi);
        cairo_restore(cr);
        FillOutline(cr, Hex(0x52b788), 5);
      }
    }
  } else if (name == "Bandstand") {
    // One scallop more on each side, for the widened strip.
    Rect(cr, -120, 0, w + 240, 150, Hex(0xe76f51), 0);
    // Eleven scallops of 120 px run from -120 to 1200, which covers the widened strip's -100 to
    // 1180.
    for (int i = -1; i < 10; ++i) {
      const double x = i * 120;
      Rect(cr, x + 60, 0, 60, 150, Hex(0xfff1e6));
      cairo_new_path(cr);
      cairo_move_to(cr, x, 150);
      // The negative direction takes the arc through the bottom, so the scallop hangs below the
      // valance instead of cutting into it.
      cairo_arc_negative(cr, x + 60, 150, 60, kPi, 0);
      cairo_close_path(cr);
      FillOutline(cr, i % 2 ? Hex(0xfff1e6) : Hex(0xe76f51), 8);
      Circle(cr, x + 60, 230, 14, Hex(0xffd166), 5);
    }
  } else if (name == "Ballroom") {
    for (int i = 0; i < 5; ++i) {
      // Five swags of 216 px make up the 1080 px width, and each reaches 10 px past its share on
      // both sides so that neighbours overlap.
      const double x = i * 216;
      cairo_new_path(cr);
      cairo_move_to(cr, x - 10, 0);
      cairo_line_to(cr, x + 226, 0);
      cairo_curve_to(cr, x + 200, 230, x + 20, 230, x - 10, 0);
      cairo_close_path(cr);
      FillOutline(cr, Hex(0xa4133c), 10);
      cairo_new_path(cr);
      cairo_move_to(cr, x + 20, 150);
      cairo_curve_to(cr, x + 70, 215, x + 150, 215, x + 196, 150);
      SetColor(cr, Hex(0xe9c46a));
      cairo_set_line_width(cr, 10);
      cairo_stroke(cr);
      Circle(cr, x + 108, 205, 14, Hex(0xe9c46a), 5);
    }
    // The strip hangs with its top 190 px below the top of the background.
    Chandelier(cr, 190);
  } else {
    throw std::logic_error("no top layer for " + name);
  }
}

// A stage whose world is moved sideways (the bandstand week moves it one unit right) is
// drawn wider, so no edge of the picture shows: its sky and floor, stretched, fill the margins.
int SideMargin(const std::string& name) { return name == "Bandstand" ? 100 : 0; }

// Draws a picture on a canvas enlarged by the stage's margin on both sides. With `underlay` the
// stretched base goes down first, then the picture at its normal scale, moved right by the margin.
// For the bandstand that is a canvas 1280 px wide and a base stretched by about 1.19.
Bytes Widened(const std::string& name, int w, int h, void (*draw)(cairo_t*, const std::string&),
              bool underlay) {
  const int margin = SideMargin(name);
  Canvas cv(w + 2 * margin, h);
  if (margin > 0 && underlay) {
    cairo_save(cv.cr());
    cairo_scale(cv.cr(), (w + 2.0 * margin) / w, 1.0);
    // The draw function has to understand the \":base\" suffix. In Draw only the bandstand branch
    // stops early for it, so another stage given a margin needs the same early return, or its
    // props appear twice.
    draw(cv.cr(), name + ":base");
    cairo_restore(cv.cr());
  }
  cairo_save(cv.cr());
  cairo_translate(cv.cr(), margin, 0);
  draw(cv.cr(), name);
  cairo_restore(cv.cr());
  return cv.Png();
}

}  // namespace

// Draws one stage and hands it to the output. A streamed stage goes into a bundle under its
// lower-case name, the others become plain assets.
void BackgroundJob(const Context& ctx, const BackgroundRef& bg) {
  const Bytes png = Widened(bg.name, kW, kH, Draw, true);
  if (bg.streamed) {
    const std::string lower = ToLower(bg.name);
    ctx.out.Bundle(ServedPath(lower), MakeBundle({{lower + ".png", png}}));
  } else {
    ctx.out.Asset(BackgroundPath(bg.name) + ".png", png);
  }
  // The top layer is written as a plain asset even when the background itself is streamed. It gets
  // no underlay because DrawTop has no \":base\" names and would throw; the bandstand strip draws
  // into its margins itself.
  if (bg.top)
    ctx.out.Asset(BackgroundPath(bg.name) + "_top.png", Widened(bg.name, kW, 420, DrawTop, false));
}

}  // namespace cg
