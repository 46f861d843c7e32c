// The looks of the singers: colours, hair, extras and build of every character.
#include <stdexcept>

#include "character_art.h"

namespace cg::art {

// Starts from a default-built Look, adds the values everybody shares, then lets exactly one branch
// overwrite what differs. A field that a branch leaves out keeps its default, so changing a
// default reaches each character that is silent about it. Ids must match whole and in case; one
// without a branch throws, and so do the renderers that call this.
Look MakeLook(const std::string& id) {
  Look l;
  l.shoes = Hex(0xf4f1ea);
  // Set before the branches because they may replace it. Boy_1, Boy_3 and the five Girl_ skins
  // name no accent and keep this one; no branch changes the shoe colour above.
  l.accent = Hex(0xffd23f);
  // Searching only at position 0 makes this a prefix test. RenderCharacter keeps the facing set
  // here, while icons, skin previews and song cards set their own afterwards.
  if (id.rfind("Boy_", 0) == 0) l.facing = -1;  // the player stands right, facing the opponent
  if (id == "Boy_0") {
    l.skin = Hex(0xf2c49b);
    l.hair = Hex(0x2b6fd6);
    l.top = Hex(0xe63946);
    l.bottom = Hex(0x34427f);
    l.accent = Hex(0xe63946);
    l.hairStyle = Hair::Cap;
  } else if (id == "Boy_1") {
    l.build = Build::Broad;
    l.skin = Hex(0xf0c8a0);
    l.hair = Hex(0x1f1f2e);
    l.top = Hex(0x2ec4b6);
    l.bottom = Hex(0x33333d);
    l.hairStyle = Hair::Spiky;
  } else if (id == "Boy_2") {
    l.build = Build::Round;
    l.skin = Hex(0xb87a4b);
    l.hair = Hex(0x3b2418);
    l.top = Hex(0xffd23f);
    l.bottom = Hex(0x5a3e8c);
    l.accent = Hex(0xff6b6b);
    l.hairStyle = Hair::Afro;
    l.extras = kHeadphones;
  } else if (id == "Boy_3") {
    l.skin = Hex(0xf6d5b8);
    l.hair = Hex(0x7b2cbf);
    l.top = Hex(0xff8c42);
    l.bottom = Hex(0x2d3142);
    l.hairStyle = Hair::Beanie;
    l.extras = kShades;
  } else if (id == "Boy_4") {
    l.skin = Hex(0xe8b48a);
    l.hair = Hex(0xff5fa2);
    l.top = Hex(0x2b2d42);
    l.bottom = Hex(0x8d99ae);
    l.accent = Hex(0xff5fa2);
    l.hairStyle = Hair::Mohawk;
  } else if (id == "Girl_0") {
    l.skin = Hex(0xf5cba7);
    l.hair = Hex(0xc0392b);
    l.top = Hex(0xff6fae);
    // With a dress, DrawSinger paints the skirt from top and uses bottom for the legs alone, so
    // equal values give legs that match the dress.
    l.bottom = Hex(0xff6fae);
    l.hairStyle = Hair::Long;
    l.dress = true;
    l.mic = false;
    l.extras = kBlush;
  } else if (id == "Girl_1") {
    l.skin = Hex(0xeec39a);
    l.hair = Hex(0x1d1d2c);
    l.top = Hex(0x2a9d8f);
    l.bottom = Hex(0x2a9d8f);
    l.hairStyle = Hair::Bun;
    l.dress = true;
    l.mic = false;
    // Extras are bit flags: join them with |, since a second assignment would drop the first.
    l.extras = kBlush | kEarrings;
  } else if (id == "Girl_2") {
    l.build = Build::Round;
    l.skin = Hex(0xf7d6bf);
    l.hair = Hex(0xf4d35e);
    l.top = Hex(0x8e5bd6);
    l.bottom = Hex(0x8e5bd6);
    l.hairStyle = Hair::Bob;
    l.dress = true;
    l.mic = false;
    l.extras = kBlush;
  } else if (id == "Girl_3") {
    l.build = Build::Broad;
    l.skin = Hex(0xf1c6a6);
    l.hair = Hex(0x5ee0b5);
    l.top = Hex(0xffc93c);
    l.bottom = Hex(0xffc93c);
    l.hairStyle = Hair::Twintails;
    l.dress = true;
    l.mic = false;
    l.extras = kBlush;
  } else if (id == "Girl_4") {
    l.skin = Hex(0x9c6644);
    l.hair = Hex(0x2b1a12);
    l.top = Hex(0xff7b39);
    l.bottom = Hex(0xff7b39);
    l.hairStyle = Hair::Afro;
    l.dress = true;
    l.mic = false;
    l.extras = kEarrings;
  } else if (id == "Bramble") {
    l.build = Build::Round;
    l.skin = Hex(0xe0ac69);
    l.hair = Hex(0x4f772d);
    l.top = Hex(0x6a994e);
    l.bottom = Hex(0x8d6e63);
    l.accent = Hex(0xa9d18e);
    l.hairStyle = Hair::Beanie;
    l.extras = kBeard;
    // Girth multiplies the width of the build: for Round the shoulder half-width is 52 * 1.3 *
    // 0.85 = 57.46, against 44.2 at a girth of 1.
    l.girth = 1.3;
  } else if (id == "Vexa") {
    l.skin = Hex(0xf1d1c1);
    l.hair = Hex(0xd61f8f);
    l.top = Hex(0x26232e);
    l.bottom = Hex(0x5c2a9d);
    l.accent = Hex(0xd61f8f);
    l.hairStyle = Hair::Mohawk;
    l.extras = kShades | kEarrings;
  } else if (id == "Korvo") {
    l.build = Build::Broad;
    l.skin = Hex(0x4a4e69);
    l.hair = Hex(0x22223b);
    l.top = Hex(0x3d2c8d);
    l.bottom = Hex(0x22223b);
    l.accent = Hex(0xf4a261);
    l.hairStyle = Hair::Fedora;
    l.extras = kBeak | kBowTie;
  } else if (id == "Luma") {
    l.skin = Hex(0xdcefff);
    l.hair = Hex(0x8fc9ff);
    l.top = Hex(0xa0c4ff);
    l.bottom = Hex(0xa0c4ff);
    l.accent = Hex(0xbde0fe);
    l.hairStyle = Hair::Long;
    l.body = Body::Ghost;
    l.extras = kBlush | kGlow;
  } else if (id == "LumaEclipse") {
    // Nothing is inherited from Luma, so a change meant for both forms has to be made in both
    // branches.
    l.skin = Hex(0x7a6aa8);
    l.hair = Hex(0x2d1e4a);
    l.top = Hex(0x3b1f5c);
    l.bottom = Hex(0x3b1f5c);
    l.accent = Hex(0xff3366);
    l.hairStyle = Hair::Long;
    l.body = Body::Ghost;
    l.extras = kHorns | kGlow;
  } else if (id == "TwinTonks") {
    l.build = Build::Round;
    l.skin = Hex(0xffcc99);
    l.hair = Hex(0x3a2a1a);
    l.top = Hex(0xe76f51);
    l.bottom = Hex(0x264653);
    l.accent = Hex(0xe9c46a);
    l.hairStyle = Hair::TopHat;
    l.extras = kMustache;
    l.girth = 1.25;
    l.height = 0.86;
    // Makes DrawFrame draw two smaller singers side by side and RenderCharacter widen the frame
    // from 440 to 620.
    l.twin = true;
  } else if (id == "Grimsby") {
    l.skin = Hex(0xe8c4a0);
    l.hair = Hex(0xb8b8c8);
    l.top = Hex(0x1b1b2f);
    l.bottom = Hex(0x1b1b2f);
    l.accent = Hex(0xd62828);
    l.hairStyle = Hair::Slick;
    l.extras = kMustache | kBowTie;
    // Height scales legs and torso but not the arm length: the hips rest at 130 * 1.12 = 145.6 and
    // the shoulders 125.44 above them.
    l.height = 1.12;
    l.girth = 0.9;
  } else if (id == "Zorbo") {
    l.build = Build::Round;
    l.skin = Hex(0x7bd957);
    l.hair = Hex(0x7bd957);
    l.top = Hex(0xc0c7d1);
    l.bottom = Hex(0x5a6a7a);
    l.accent = Hex(0xff4fd8);
    l.hairStyle = Hair::None;
    l.extras = kAntennae | kThirdEye;
  } else if (id == "Marisol") {
    l.build = Build::Broad;
    l.skin = Hex(0xc68642);
    l.hair = Hex(0x3d1f10);
    l.top = Hex(0xffc300);
    l.bottom = Hex(0xffc300);
    l.accent = Hex(0xff006e);
    l.hairStyle = Hair::Afro;
    l.dress = true;
    l.extras = kEarrings | kBlush;
  } else if (id == "Quill") {
    l.skin = Hex(0x9aa5b1);
    l.hair = Hex(0x6c7a89);
    l.top = Hex(0x577590);
    l.bottom = Hex(0x43536b);
    l.accent = Hex(0x4cc9f0);
    // For a robot, skin also colours the sleeves and, darkened, the feet, so the shared shoe
    // colour has no effect.
    l.body = Body::Robot;
    l.extras = kAntennae;
  } else if (id == "Oxley") {
    l.skin = Hex(0xa0522d);
    l.hair = Hex(0xa0522d);
    l.top = Hex(0xf4a261);
    l.bottom = Hex(0x264653);
    l.accent = Hex(0xe76f51);
    l.body = Body::Bear;
    l.girth = 1.35;
  } else {
    throw std::logic_error("no look for character " + id);
  }
  return l;
}

// Works on a copy, so the caller's look stays as it was. Skin, bottom, extras, height and girth
// carry over; at a girth of 1.25 the switch from Round to Broad alone takes the shoulder
// half-width from 55.25 to 94.25.
Look TwinPartner(Look l) {
  l.top = Hex(0x2a9d8f);
  l.hair = Hex(0x1f1a14);
  l.hairStyle = Hair::Cap;
  l.accent = Hex(0x2a9d8f);
  l.build = Build::Broad;  // the duo reads as two people, not one copied
  return l;
}

}  // namespace cg::art
