#pragma once
// Internals of the character drawings, shared by the files that draw them. Drawing happens
// in character units: y up, origin between the feet, about 400 units tall.
#include <cairo.h>

#include <string>
#include <vector>

#include "pictures.h"

namespace cg::art {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLine = 6;  // outline width in character units

struct Pt {
  double x = 0, y = 0;
};

enum class Hair {
  None,
  Spiky,
  Beanie,
  Long,
  Mohawk,
  TopHat,
  Bun,
  Afro,
  Bob,
  Cap,
  Fedora,
  Twintails,
  Slick
};
enum class Body { Human, Ghost, Robot, Bear };
/// A human's silhouette: straight, pear-shaped with a belly, or broad-shouldered.
enum class Build { Slim, Round, Broad };
enum Extra : unsigned {
  kShades = 1,
  kHeadphones = 2,
  kHorns = 4,
  kAntennae = 8,
  kBowTie = 16,
  kBeak = 32,
  kBeard = 64,
  kMustache = 128,
  kEarrings = 256,
  kBlush = 512,
  kThirdEye = 1024,
  kGlow = 2048,
};

struct Look {
  Rgb skin, hair, top, bottom, shoes, accent;
  Hair hairStyle = Hair::None;
  Body body = Body::Human;
  Build build = Build::Slim;
  unsigned extras = 0;
  double height = 1.0, girth = 1.0;
  bool dress = false, mic = true;
  double facing = 1;  // +1 looks to the right of the screen, -1 to the left
  bool twin = false;
};

struct Face {
  int mouth = 0;  // 0 smile, 1 wide open, 2 open, 3 wavy
  int eyes = 0;   // 0 ahead, 1 up, 2 down, 3 squeezed shut
  bool sweat = false;
};

/// The look of a character by id; throws for an unknown id.
Look MakeLook(const std::string& id);
/// The second singer of a duo.
Look TwinPartner(Look l);

void Ellipse(cairo_t* cr, Pt c, double rx, double ry);
/// Fills the current path and outlines it.
void Blob(cairo_t* cr, Rgb fill);
/// A thick limb with an outline: a dark wide stroke under a coloured narrower one.
void Limb(cairo_t* cr, const std::vector<Pt>& pts, double width, Rgb color);
/// Elbow or knee for a two-part limb from `a` to `b`, bending toward `bendSide` (+1 / -1).
Pt Joint(Pt a, Pt b, double l1, double l2, double bendSide);
/// `toward`, or the point `maxLen` from `from` on the way there.
Pt Reach(Pt from, Pt toward, double maxLen);
void Sweat(cairo_t* cr, Pt at);
/// The head with its hair, face and headwear, centred on `c`.
void Head(cairo_t* cr, const Look& l, Pt c, const Face& f);

}  // namespace cg::art
