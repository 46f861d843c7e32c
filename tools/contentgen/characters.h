#pragma once
// The singers: the boy and girl skins and the opponents, drawn as simple vector cartoons in
// nine poses (idle, sing per lane, miss per lane), plus their icons and previews.
#include <functional>
#include <string>
#include <vector>

#include "output.h"
#include "pictures.h"

namespace cg {

/// One animation clip: name, speed and frames (PNG bytes).
struct Clip {
  std::string name;
  int fps;
  bool loop;
  std::vector<Bytes> frames;
};

/// The clip names by pose index: 0 idle, lane + 1 sing, lane + 5 miss.
const std::vector<std::string>& PoseClipNames();

/// All nine clips of a character. Frames are 440x480, pivot at the centre, 100 px a unit;
/// the feet touch 2.25 units below the centre.
std::vector<Clip> RenderCharacter(const std::string& id);
/// The controller text; `frameName(clip, k)` names frame k of a clip.
std::string ControllerJson(const std::vector<Clip>& clips,
                           const std::function<std::string(const std::string&, int)>& frameName);

/// The health-bar icon, 150x150: winning face or losing face.
Bytes RenderIcon(const std::string& id, bool lose);
/// The skin-shop picture of a skin, 240x280: the whole character standing.
Bytes RenderSkinPreview(const std::string& id);
/// A song's picture for its card, 320x320: the opponent's portrait on a patterned tile.
Bytes RenderSongCard(const std::string& id, Rgb tint, int pattern);
/// The main colour of a character, for tinting related pictures.
Rgb CharacterColor(const std::string& id);

}  // namespace cg
