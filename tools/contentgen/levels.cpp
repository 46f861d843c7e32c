// Custom-level stage objects, the packaged dependency bundles and the whole-mode bundles.
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "bundles.h"
#include "catalogue.h"
#include "jobs.h"
#include "pictures.h"

namespace cg {
using json = nlohmann::ordered_json;

namespace {
constexpr double kPi = 3.14159265358979323846;

// Base object of the layout tree, with no rotation and unit scale; callers overwrite or add fields
// afterwards. The ordered JSON type keeps fields in insertion order, so the written text is
// stable.
json Node(const std::string& name, std::vector<double> pos) {
  return {{"name", name},
          {"active", true},
          {"position", pos},
          {"rotation", {0, 0, 0}},
          {"scale", {1, 1, 1}}};
}

json Sprite(const std::string& path, int order, std::vector<double> color = {1, 1, 1, 1}) {
  return {{"path", path}, {"order", order}, {"color", color}};
}

// A trapezoid 40 pixels wide at the top and 300 at the bottom, fading from 0.8 alpha to nothing on
// the way down.
Bytes Beam() {
  Canvas cv(300, 900);
  cairo_t* cr = cv.cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 900);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.7, 0.8);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.7, 0.0);
  cairo_move_to(cr, 130, 0);
  cairo_line_to(cr, 170, 0);
  cairo_line_to(cr, 300, 900);
  cairo_line_to(cr, 0, 900);
  cairo_close_path(cr);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  return cv.Png();
}

Bytes DiscoBall() {
  Canvas cv(200, 200);
  cairo_t* cr = cv.cr();
  cairo_arc(cr, 100, 100, 88, 0, 2 * kPi);
  FillOutline(cr, Hex(0xc0c7d1), 8);
  cairo_save(cr);
  // The clip radius of 84 keeps the square tiles off the rim of the ball, which is drawn at 88.
  cairo_arc(cr, 100, 100, 84, 0, 2 * kPi);
  cairo_clip(cr);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // Keeps a tile where x + y is a multiple of 3: columns 0, 3, 6 and 9 in row 0, then 2, 5 and
      // 8 in row 1, which gives diagonal stripes.
      if ((x + y) % 3) continue;
      cairo_rectangle(cr, 12 + x * 18, 12 + y * 18, 15, 15);
    }
  }
  SetColor(cr, kWhite);
  cairo_fill(cr);
  // Drops the clip set above.
  cairo_restore(cr);
  return cv.Png();
}

Bytes Veil() {
  Canvas cv(1080, 1920);
  cairo_t* cr = cv.cr();
  for (int y = 0; y < 1920; y += 8) {
    cairo_rectangle(cr, 0, y, 1080, 3);
  }
  SetColor(cr, Hex(0x00ffd5), 0.18);
  cairo_fill(cr);
  const Rgb blocks[3] = {Hex(0xff2a6d), Hex(0x05d9e8), Hex(0xd1f7ff)};
  for (int i = 0; i < 40; ++i) {
    // Multiplying by fixed steps and wrapping scatters the blocks. For i = 3, x is 1191 - 1080 =
    // 111, y is 2199 - 1920 = 279 and the width is 60 + 159 = 219. Blocks that pass the right or
    // bottom edge are cut by the canvas.
    const double x = (i * 397) % 1080, y = (i * 733) % 1920, w = 60 + (i * 53) % 260;
    cairo_rectangle(cr, x, y, w, 10 + (i * 7) % 30);
    SetColor(cr, blocks[i % 3], 0.45);
    cairo_fill(cr);
  }
  return cv.Png();
}

Bytes Shard() {
  Canvas cv(160, 160);
  cairo_t* cr = cv.cr();
  cairo_move_to(cr, 80, 8);
  cairo_line_to(cr, 150, 70);
  cairo_line_to(cr, 96, 152);
  cairo_line_to(cr, 14, 104);
  cairo_close_path(cr);
  FillOutline(cr, Hex(0x05d9e8), 8);
  return cv.Png();
}

Bytes Shadow() {
  Canvas cv(300, 80);
  cairo_t* cr = cv.cr();
  cairo_save(cr);
  cairo_translate(cr, 150, 40);
  // Stretches a unit circle into an ellipse 280 by 60, leaving a 10-pixel margin on each side.
  // Cairo keeps path points already transformed, so the shape survives the restore before the
  // fill.
  cairo_scale(cr, 140, 30);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  SetColor(cr, kInk, 0.35);
  cairo_fill(cr);
  return cv.Png();
}

Bytes Mic() {
  Canvas cv(80, 200);
  cairo_t* cr = cv.cr();
  RoundRect(cr, 30, 70, 20, 120, 10);
  FillOutline(cr, Hex(0x3a3a48), 6);
  // Drawn after the handle, whose top at y 70 it covers, since the head reaches down to y 77.
  cairo_arc(cr, 40, 45, 32, 0, 2 * kPi);
  FillOutline(cr, Hex(0xb9bfcc), 6);
  return cv.Png();
}

std::string Dump(const json& j) { return j.dump(1, '\t') + "\n"; }

}  // namespace

// Builds the node tree for the level named, writes its sprites, and writes the layout last. Sprite
// paths in the tree omit ".png" but must otherwise match the asset names written in the same
// branch.
void LevelJob(const Context& ctx, const CustomLevelSpec& level) {
  // Prefabs are builders registered in code under "LevelCustom/<name>". What they build is
  // described here as data ("LevelCustom/<name>.layout", a text asset) with its sprites
  // packaged beside it; a downloaded level's bundle names the registered prefab.
  const std::string dir = "LevelCustom/" + level.name + "/";
  json root = Node(level.name, {0, 0, 0});
  root["components"] = json::array();
  json children = json::array();
  if (level.name == "Spotlights") {
    // Two beams that fade in a second after the start, and a turning mirror ball.
    for (int side = 0; side < 2; ++side) {
      // The two beams mirror each other in both x and tilt.
      json beam = Node(side == 0 ? "beam_left" : "beam_right", {side == 0 ? -2.6 : 2.6, 3.2, 0});
      beam["rotation"] = {0, 0, side == 0 ? 22 : -22};
      // The last colour value is alpha, so the beam starts out invisible.
      beam["sprite"] = Sprite(dir + "beam", 5, {1, 1, 1, 0});
      // json::array makes this a list holding one component object; components are lists
      // throughout the tree.
      beam["components"] = json::array({{{"type", "Mommytime"}}});
      children.push_back(beam);
    }
    json ball = Node("mirror_ball", {0, 5.2, 0});
    ball["sprite"] = Sprite(dir + "disco", 6);
    ball["components"] = json::array({{{"type", "Rotate"}, {"angle", {0, 0, 0}}}});
    children.push_back(ball);
    ctx.out.Asset(dir + "beam.png", Beam());
    ctx.out.Asset(dir + "disco.png", DiscoBall());
  } else if (level.name == "GlitchVeil") {
    // A scanline veil that the chart's "glitch" events switch on ("_Disable" 1 hides it,
    // the handler sets 0), and a few shards turning in the air.
    json veil = Node("veil", {0, 0, 0});
    veil["sprite"] = Sprite(dir + "overlay", 40);
    veil["sprite"]["material"] = {{"_Disable", 1.0}};
    veil["components"] = json::array({{{"type", "CgCustom"}}});
    children.push_back(veil);
    for (int i = 0; i < 3; ++i) {
      // The shards sit at x -3, 0 and 3, with the middle one lower, at y 2.8 against 4.0.
      json shard = Node("shard_" + std::to_string(i), {-3.0 + i * 3.0, 4.0 - (i % 2) * 1.2, 0});
      shard["sprite"] = Sprite(dir + "shard", 6);
      shard["components"] = json::array({{{"type", "Rotate"}, {"angle", {0, 0, 0}}}});
      children.push_back(shard);
    }
    // Drawn once and used twice, so the loose assets and the bundle hold identical pictures.
    const Bytes overlay = Veil(), shard = Shard();
    ctx.out.Asset(dir + "overlay.png", overlay);
    ctx.out.Asset(dir + "shard.png", shard);
    // Only this level also gets a served bundle. Inside it the sprite names carry the level name
    // in lower case, as in "glitchveil_overlay.png", while the prefab entry keeps its capitals.
    ctx.out.Bundle(ServedPath("LevelCustom/" + level.name),
                   MakeBundle({{level.name + ".prefab.json",
                                ToBytes(Dump({{"prefab", "LevelCustom/" + level.name}}))},
                               {ToLower(level.name) + "_overlay.png", overlay},
                               {ToLower(level.name) + "_shard.png", shard}}));
  } else {
    // A level in the catalogue needs a branch here; without one its job throws before any layout
    // is written.
    throw std::logic_error("no custom level called " + level.name);
  }
  root["children"] = children;
  ctx.out.Asset("LevelCustom/" + level.name + ".layout.json", Dump(root));
}

// The two dependency bundles go out through Asset, as part of the package, while the mode bundles
// go out through Bundle to their served paths.
void SharedBundlesJob(const Context& ctx) {
  // The packaged dependency bundles that the game opens around every downloaded animator.
  ctx.out.Asset(
      "StreamingAssets/base",
      MakeBundle({{"manifest.json", ToBytes(Dump({{"name", "base"}, {"assets", {"shadow"}}}))},
                  {"shadow.png", Shadow()}}));
  ctx.out.Asset(
      "StreamingAssets/dad",
      MakeBundle({{"manifest.json", ToBytes(Dump({{"name", "dad"}, {"assets", {"mic"}}}))},
                  {"mic.png", Mic()}}));
  // Whole-mode bundles: named by the catalogue, fetched by no flow; they list their songs.
  for (const auto& m : ctx.cat.modes) {
    json songs = json::array();
    for (const auto& w : m.weeks) {
      for (const auto& s : w.songs) {
        // The "inst-" name must match the bundle name that SongJob builds. A song that is not
        // streamed has no bundle of its own, so null is written.
        songs.push_back({{"nameJson", s.nameJson},
                         {"bundle", s.isStream ? json("inst-" + s.nameJson) : json(nullptr)}});
      }
    }
    // Holds only a manifest; the music itself stays in each song's own bundle or asset.
    ctx.out.Bundle(
        ServedPath(m.bundle),
        MakeBundle({{"manifest.json", ToBytes(Dump({{"nameMode", m.name}, {"songs", songs}}))}}));
  }
}

}  // namespace cg
