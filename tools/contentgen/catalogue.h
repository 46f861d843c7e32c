#pragma once
// The game's catalogue as the generator plans it: modes, weeks, songs, who sings where, the
// skins and the reward tables. The same plan drives every other generator, so names and
// paths are made here once.
#include <string>
#include <vector>

#include "output.h"

namespace cg {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

enum class Role { Boy, Girl, Opponent };

/// One step of a theme-change add-on.
struct ThemeStep {
  double time = 0;
  std::string animatorPath, backgroundPath;
};

/// A level add-on record of a song.
struct AddonSpec {
  enum Kind { kChangeTheme = 0, kLevelCustom = 1 } kind = kChangeTheme;
  std::vector<ThemeStep> steps;  // theme change
  bool isLocal = false;          // custom level: packaged or downloaded
  std::string localPath, remotePath;
  bool unloadCharacter = false;
};

struct SongSpec {
  std::string title, nameJson;
  int mode = 0, week = 0, index = 0;
  int ordinal = 0;  // position in the whole catalogue
  bool isStream = false, streamAnimator = false, streamBackground = false;
  std::string opponent;                   // character id of the stage opponent
  std::string icons;                      // character id whose icons the health bar shows
  std::string background, subBackground;  // background names; sub may be empty
  int price = 0;
  double valueBeat = 1000;
  bool tutorial = false;
  int bpmLo = 100, bpmHi = 140;
  double targetSeconds = 70;
  bool glitchEvents = false;
  std::vector<AddonSpec> addons;
  Vec3 enemyOffset, enemyScale{1, 1, 1};
};

struct WeekSpec {
  std::string name;
  std::vector<SongSpec> songs;
};

struct ModeSpec {
  std::string name, bundle;
  std::vector<WeekSpec> weeks;
};

struct CharacterRef {
  std::string id;
  Role role;
  bool streamed;
};

struct BackgroundRef {
  std::string name;
  bool streamed;
  bool top;  // also has a second layer "<name>_top" (packaged)
};

struct SkinSpec {
  int id;
  std::string character;
  int coin;
};

/// A custom-level stage object, packaged or in a bundle.
struct CustomLevelSpec {
  std::string name;
  bool streamed;
};

struct Catalogue {
  std::vector<ModeSpec> modes;
  std::vector<CharacterRef> characters;
  std::vector<BackgroundRef> backgrounds;
  std::vector<SkinSpec> boySkins, girlSkins;
  std::vector<int> loginCoins, luckyCoins;
  std::vector<CustomLevelSpec> customLevels;

  std::vector<const SongSpec*> AllSongs() const;
};

/// The fixed shape of the catalogue (names, prices, stages). Seeded parts such as tempo live
/// in the song plans.
Catalogue BuildCatalogue();

/// The five catalogue assets under "Configs/".
void WriteCatalogue(const Catalogue& cat, Output& out);
/// The three bundle-list texts under "Bundles/".
void WriteBundleLists(const Catalogue& cat, Output& out);

// Resource naming shared by all generators.
std::string AnimatorPath(const std::string& characterId);  // "Animator/<id>"
std::string BackgroundPath(const std::string& name);       // "Backgrounds/<name>"
std::string IconPath(const std::string& characterId, bool lose);
std::string SongCardPath(const SongSpec& song);               // "UI/SongCards/<nameJson>"
std::string SkinPreviewPath(const std::string& characterId);  // "UI/Skins/<id>"
std::string ToLower(std::string s);
/// Served file of a bundle, relative to the bundles folder: "Android/<file>".
std::string ServedPath(const std::string& cacheName);

}  // namespace cg
