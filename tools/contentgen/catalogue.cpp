/*
 * Holds the game's content table in code and writes it out as JSON configuration. BuildCatalogue
 * fills the modes week by week through AddWeek, numbers the songs once the modes are in place,
 * then adjusts single songs by title and some weeks by position. WriteCatalogue turns the result
 * into the stage, song, skin and reward files, and WriteBundleLists names what is fetched as
 * bundles. The small path functions are shared by the writers, so an asset is spelled the same way
 * wherever it is mentioned.
 */
#include "catalogue.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace cg {
using json = nlohmann::ordered_json;

std::string ToLower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
std::string AnimatorPath(const std::string& id) { return "Animator/" + id; }
std::string BackgroundPath(const std::string& name) { return "Backgrounds/" + name; }
// IconPath("Vexa", true) gives "UI/Icons/icon_Vexa_lose".
std::string IconPath(const std::string& id, bool lose) {
  return "UI/Icons/icon_" + id + (lose ? "_lose" : "");
}
std::string SongCardPath(const SongSpec& song) { return "UI/SongCards/" + song.nameJson; }
std::string SkinPreviewPath(const std::string& id) { return "UI/Skins/" + id; }
std::string ServedPath(const std::string& cacheName) { return "Android/" + cacheName; }

// Returns pointers into this catalogue, in the same order as the ordinals. They dangle once the
// catalogue is gone or its mode, week or song vectors reallocate.
std::vector<const SongSpec*> Catalogue::AllSongs() const {
  std::vector<const SongSpec*> all;
  for (const auto& m : modes)
    for (const auto& w : m.weeks)
      for (const auto& s : w.songs) all.push_back(&s);
  return all;
}

namespace {

// Drops whatever is not a letter or digit and capitalises the character after the gap, leaving
// other letters as they are: "Dial-Up Dream" becomes "DialUpDream". Titles that differ just in
// spacing or punctuation would get the same name, and with it the same song card and inst- bundle
// name.
std::string JsonName(const std::string& title) {
  std::string out;
  bool up = true;
  for (char c : title) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      up = false;
    } else {
      up = true;
    }
  }
  return out;
}

// What the songs of a week have in common. The two stream flags must agree with the streamed flags
// in the catalogue's character and background lists: the stage record is written from these, the
// bundle lists from those. An empty `top` means no second background layer.
struct Stage {
  std::string opponent, background, top;
  bool streamAnimator, streamBackground;
};

// Appends one week to `mode`. The fields mode, isStream and ordinal are left for BuildCatalogue to
// set, because they depend on where the mode ends up in the catalogue.
void AddWeek(ModeSpec& mode, const std::string& name, const Stage& stage,
             const std::vector<std::string>& titles, const std::vector<int>& prices, int bpmLo,
             int bpmHi) {
  WeekSpec week;
  week.name = name;
  for (size_t i = 0; i < titles.size(); ++i) {
    SongSpec s;
    s.title = titles[i];
    s.nameJson = JsonName(titles[i]);
    // Read before the week is pushed, so the size equals the index this week is about to get.
    s.week = static_cast<int>(mode.weeks.size());
    s.index = static_cast<int>(i);
    s.opponent = stage.opponent;
    s.icons = stage.opponent;
    s.background = stage.background;
    s.subBackground = stage.top;
    s.streamAnimator = stage.streamAnimator;
    s.streamBackground = stage.streamBackground;
    // The last price repeats for the remaining songs, so {0} makes a whole week free. `prices`
    // must not be empty, or size() - 1 wraps around.
    s.price = prices[std::min(i, prices.size() - 1)];
    s.bpmLo = bpmLo;
    s.bpmHi = bpmHi;
    // Keep most songs near a minute: the music is the slow part of every build.
    s.targetSeconds = 62 + static_cast<double>((i * 7 + mode.weeks.size() * 5) % 16);
    week.songs.push_back(s);
  }
  mode.weeks.push_back(week);
}

// Looks for the exact title and returns a reference into `cat`, good until one of the vectors
// holding the song reallocates. Throwing on an unknown title makes a renamed song stop the
// generator, where otherwise its special settings would be lost unnoticed.
SongSpec& Find(Catalogue& cat, const std::string& title) {
  for (auto& m : cat.modes)
    for (auto& w : m.weeks)
      for (auto& s : w.songs)
        if (s.title == title) return s;
  throw std::logic_error("no song " + title);
}

}  // namespace

Catalogue BuildCatalogue() {
  Catalogue cat;
  // The second value is the mode's bundle name, which goes into both Config Mod.json and the sound
  // bundle list.
  ModeSpec story{"Story", "mode-story", {}};
  AddWeek(story, "Warm-Up", {"Girl_0", "Porch", "Porch_top", false, false},
          {"Tutorial", "Porch Light", "Sidewalk Chalk"}, {0}, 96, 112);
  AddWeek(story, "Garden Party", {"Bramble", "Garden", "Garden_top", false, false},
          {"Playtime", "Thorn Waltz", "Compost Groove"}, {0}, 108, 128);
  AddWeek(story, "Back Alley", {"Vexa", "Alley", "", false, false},
          {"Static Kiss", "Safety Pin", "Riot Lullaby"}, {100, 150, 200}, 128, 150);
  AddWeek(story, "Rookery", {"Korvo", "Rookery", "Rookery_top", false, false},
          {"Velvet Caw", "Midnight Ledger"}, {300, 400}, 100, 120);
  AddWeek(story, "Lighthouse", {"Luma", "Lighthouse", "", false, false},
          {"Lantern Drift", "Pale Signal", "Eclipse Hour"}, {500, 600, 700}, 118, 138);
  AddWeek(story, "Bandstand", {"TwinTonks", "Bandstand", "Bandstand_top", false, false},
          {"Tonk Tonk", "Brass Knuckle Polka"}, {800, 900}, 138, 158);
  AddWeek(story, "Ballroom", {"Grimsby", "Ballroom", "Ballroom_top", false, false},
          {"Silver Tray", "Last Call Gavotte", "Grand Finale Hall"}, {1100, 1300, 1500}, 156, 176);
  // This stores a copy, so weeks must be added to `story` before this point; later changes go
  // through `cat`.
  cat.modes.push_back(story);

  ModeSpec street{"Street", "mode-street", {}};
  AddWeek(street, "Crater", {"Zorbo", "CraterRim", "", true, true},
          {"Crater Funk", "Saucer Shuffle", "Ray Gun Ruckus"}, {200, 300, 400}, 112, 136);
  AddWeek(street, "Showtime", {"Marisol", "Alley", "", true, false},
          {"Glitter Bomb", "Encore Encore", "Spotlight Fever"}, {300, 450, 600}, 124, 148);
  AddWeek(street, "Corner Shop", {"Vexa", "Bodega", "", false, true},
          {"Neon Bodega", "Bus Stop Boogie", "Rooftop Relay"}, {400, 550, 700}, 132, 156);
  AddWeek(street, "Signal Loss", {"Quill", "Bodega", "", true, true},
          {"Glitch Veil", "Pixel Storm", "Dial-Up Dream"}, {600, 800, 1000}, 140, 164);
  cat.modes.push_back(street);

  ModeSpec cosmic{"Cosmic", "mode-cosmic", {}};
  AddWeek(cosmic, "Low Orbit", {"Quill", "Orbital", "", true, true},
          {"Orbit Hop", "Nebula Nights", "Comet Tail"}, {400, 500, 600}, 116, 140);
  AddWeek(cosmic, "Deep Space", {"Zorbo", "Orbital", "", true, true},
          {"Gravity Well", "Quartz Quartet", "Circuit Breaker"}, {600, 750, 900}, 128, 152);
  AddWeek(cosmic, "Night Shift", {"Korvo", "Bodega", "", false, true},
          {"Byte Ballad", "Overclock", "Static Sky"}, {800, 950, 1100}, 136, 160);
  AddWeek(cosmic, "Campfire", {"Oxley", "Pinewood", "", true, true},
          {"Honey Bear Hustle", "Picnic Panic", "Lumber Jam", "Campfire Coda"},
          {1000, 1200, 1350, 1500}, 104, 132);
  cat.modes.push_back(cosmic);

  // Ordinals run on across modes: Story's 19 songs take 0 to 18, so "Crater Funk" gets 19.
  // Inserting a song shifts the numbers of those behind it. Songs outside the first mode are
  // marked as streamed, which gives them their own inst- entry in WriteBundleLists.
  int ordinal = 0;
  for (size_t m = 0; m < cat.modes.size(); ++m) {
    for (auto& w : cat.modes[m].weeks) {
      for (auto& s : w.songs) {
        s.mode = static_cast<int>(m);
        s.isStream = m != 0;
        s.ordinal = ordinal++;
      }
    }
  }

  // Songs with something special to exercise.
  SongSpec& tut = Find(cat, "Tutorial");
  tut.tutorial = true;
  // Equal bounds replace the week's range of 96 to 112 and pin the tempo to one value.
  tut.bpmLo = tut.bpmHi = 100;
  tut.targetSeconds = 60;
  // Non-millisecond chart units. Seconds would not do: the game thins notes by gaps counted
  // in chart units (200 on easy), which would drop every player note of a seconds chart.
  Find(cat, "Midnight Ledger").valueBeat = 2000;
  Find(cat, "Dial-Up Dream").valueBeat = 48000;
  // Replaces the 74 seconds that AddWeek worked out: (14 + 30) % 16 = 12, plus 62.
  Find(cat, "Grand Finale Hall").targetSeconds = 96;

  AddonSpec theme;
  theme.kind = AddonSpec::kChangeTheme;
  // These paths are spelled out by hand and must match what AnimatorPath and BackgroundPath would
  // give. The looks used here are not streamed ones, because Addon writes isStream as false for
  // each step.
  theme.steps = {{20.0, "Animator/LumaEclipse", "Backgrounds/LighthouseEclipse"},
                 {44.0, "", "Backgrounds/Lighthouse"}};
  Find(cat, "Eclipse Hour").addons.push_back(theme);

  AddonSpec lights;
  lights.kind = AddonSpec::kLevelCustom;
  lights.isLocal = true;
  // The last part of the path names an entry of customLevels below, as it does for the remote
  // veil.
  lights.localPath = "LevelCustom/Spotlights";
  lights.unloadCharacter = false;
  Find(cat, "Grand Finale Hall").addons.push_back(lights);

  AddonSpec veil;
  veil.kind = AddonSpec::kLevelCustom;
  veil.isLocal = false;
  veil.remotePath = "LevelCustom/GlitchVeil";
  // Keeping the default characters also keeps the chart's "glitch" events, which the
  // veil's handler needs.
  veil.unloadCharacter = false;
  SongSpec& glitch = Find(cat, "Glitch Veil");
  glitch.addons.push_back(veil);
  glitch.glitchEvents = true;

  // The duo stands further left (the stage moves for week 5); the butler is tall.
  for (auto& s : cat.modes[0].weeks[5].songs) s.enemyScale = {1, 1, 1};
  // Weeks are picked by position here: index 6 of the first mode is "Ballroom". Inserting a week
  // before it would move the setting to another opponent.
  for (auto& s : cat.modes[0].weeks[6].songs) s.enemyOffset = {0, 0.1, 0};
  // "Campfire" in the Cosmic mode: Oxley is drawn a tenth larger in width and height.
  for (auto& s : cat.modes[2].weeks[3].songs) s.enemyScale = {1.1, 1.1, 1};

  // The flag is the opposite of isLocal in the add-on that uses the level: false for the local
  // Spotlights, true for the remote GlitchVeil.
  cat.customLevels = {{"Spotlights", false}, {"GlitchVeil", true}};

  // The last value marks a streamed character, which puts it in animatorData.txt. Opponents named
  // in the weeks, theme steps and skins above and below refer to these ids.
  cat.characters = {
      {"Boy_0", Role::Boy, false},
      {"Boy_1", Role::Boy, false},
      {"Boy_2", Role::Boy, false},
      {"Boy_3", Role::Boy, false},
      {"Boy_4", Role::Boy, false},
      {"Girl_0", Role::Girl, false},
      {"Girl_1", Role::Girl, false},
      {"Girl_2", Role::Girl, false},
      {"Girl_3", Role::Girl, false},
      {"Girl_4", Role::Girl, false},
      {"Bramble", Role::Opponent, false},
      {"Vexa", Role::Opponent, false},
      {"Korvo", Role::Opponent, false},
      {"Luma", Role::Opponent, false},
      {"LumaEclipse", Role::Opponent, false},
      {"TwinTonks", Role::Opponent, false},
      {"Grimsby", Role::Opponent, false},
      {"Zorbo", Role::Opponent, true},
      {"Marisol", Role::Opponent, true},
      {"Quill", Role::Opponent, true},
      {"Oxley", Role::Opponent, true},
  };
  // The second value marks a streamed background. The third is true for just those backgrounds
  // whose stage also names a "_top" layer.
  cat.backgrounds = {
      {"Porch", false, true},     {"Garden", false, true},      {"Alley", false, false},
      {"Rookery", false, true},   {"Lighthouse", false, false}, {"LighthouseEclipse", false, false},
      {"Bandstand", false, true}, {"Ballroom", false, true},    {"CraterRim", true, false},
      {"Bodega", true, false},    {"Orbital", true, false},     {"Pinewood", true, false},
  };
  // The first two skins of each list cost nothing, the other three 1000 coins. The built names
  // must exist among the characters above, so raising the count needs new entries there too.
  for (int i = 0; i < 5; ++i) {
    const int coin = i < 2 ? 0 : 1000;
    cat.boySkins.push_back({i, "Boy_" + std::to_string(i), coin});
    cat.girlSkins.push_back({i, "Girl_" + std::to_string(i), coin});
  }
  // Position decides the day: the first amount belongs to "Day 1".
  cat.loginCoins = {50, 80, 120, 160, 220, 300, 500};
  cat.luckyCoins = {25, 50, 75, 100, 250, 500};
  return cat;
}

namespace {

json Vec(const Vec3& v) { return json::array({v.x, v.y, v.z}); }

// Writes one of two record shapes. The "type" name and the "addOnType" number change together, and
// any kind other than kChangeTheme is written as a custom level.
json Addon(const AddonSpec& a) {
  json j;
  if (a.kind == AddonSpec::kChangeTheme) {
    j["type"] = "AddonChangeTheme";
    j["addOnType"] = 0;
    j["data"] = json::array();
    for (const auto& s : a.steps) {
      j["data"].push_back({{"time", s.time},
                           {"isStream", false},
                           {"animatorPath", s.animatorPath},
                           {"backgroundPath", s.backgroundPath}});
    }
  } else {
    j["type"] = "AddonCustomLevel";
    j["addOnType"] = 1;
    // Both paths are written whichever one applies; isLocal says which was filled in.
    j["path"] = {{"isLocal", a.isLocal},
                 {"localPath", a.localPath},
                 {"remotePath", a.remotePath},
                 {"downloadPercent", 0.0}};
    j["isUnloadCharacter"] = a.unloadCharacter;
  }
  return j;
}

// Builds the stage half of a song's configuration. Streamed assets get null in the direct field
// while the path and the flag are still written: for "Crater Funk", spriteBG is null, spriteBgPath
// is "Backgrounds/CraterRim" and isStreamBackground is true.
json StageRecord(const SongSpec& s) {
  json j;
  j["nameSong"] = s.title;
  // Both branches are wrapped in json because the conditional operator needs a common type for
  // null and string.
  j["spriteBG"] = s.streamBackground ? json(nullptr) : json(BackgroundPath(s.background));
  j["spriteBgPath"] = BackgroundPath(s.background);
  j["spriteSubBG"] =
      s.subBackground.empty() ? json(nullptr) : json(BackgroundPath(s.subBackground));
  j["enemyAnimator"] = s.streamAnimator ? json(nullptr) : json(AnimatorPath(s.opponent));
  j["enemyAnimatorName"] = AnimatorPath(s.opponent);
  j["isStreamBackground"] = s.streamBackground;
  j["isStreamAnimator"] = s.streamAnimator;
  j["spriteIcon"] = IconPath(s.icons, false);
  j["spriteIconLose"] = IconPath(s.icons, true);
  j["spriteCharacter"] = SongCardPath(s);
  j["characterPath"] = SongCardPath(s);
  j["price"] = s.price;
  j["localPositionEnemy"] = Vec(s.enemyOffset);
  j["localScale"] = Vec(s.enemyScale);
  j["localPositionBG"] = Vec({0, 0, 0});
  j["localScaleBG"] = Vec({1, 1, 1});
  // The second layer is a strip of lights or bunting across the top of the stage.
  j["localPositionSubBG"] = Vec({0, 5.6, 0});
  j["localScaleSubBG"] = Vec({1, 1, 1});
  j["addonData"] = json::array();
  for (const auto& a : s.addons) j["addonData"].push_back(Addon(a));
  return j;
}

// Indents by one tab per level and ends with a newline. With ordered_json the keys stay in the
// order they were added, so the files do not get re-sorted.
std::string Dump(const json& j) { return j.dump(1, '\t') + "\n"; }

}  // namespace

// Fills two documents in one pass, one for the stage and one for the chart and audio. Modes, weeks
// and songs are pushed to both in step, so the same indices lead to the same song in each; a
// filter must apply to both.
void WriteCatalogue(const Catalogue& cat, Output& out) {
  json gameplay = {{"data", json::array()}};
  json mod = {{"data", json::array()}};
  for (const auto& m : cat.modes) {
    json gm = {{"nameMod", m.name}, {"gameplayWeekDatas", json::array()}};
    json cm = {
        {"nameMode", m.name}, {"nameAssetBundle", m.bundle}, {"configWeekDatas", json::array()}};
    for (const auto& w : m.weeks) {
      json gw = {{"nameWeek", w.name}, {"gamePlaySongDatas", json::array()}};
      json cw = {{"name", w.name}, {"configSongDatas", json::array()}};
      for (const auto& s : w.songs) {
        gw["gamePlaySongDatas"].push_back(StageRecord(s));
        cw["configSongDatas"].push_back({{"nameSong", s.title},
                                         {"nameJson", s.nameJson},
                                         {"hasVoices", false},
                                         {"valueBeat", s.valueBeat},
                                         {"isStream", s.isStream}});
      }
      // push_back copies, so a week goes into its mode after its songs are complete, and a mode
      // into the document after its weeks.
      gm["gameplayWeekDatas"].push_back(gw);
      cm["configWeekDatas"].push_back(cw);
    }
    gameplay["data"].push_back(gm);
    mod["data"].push_back(cm);
  }
  out.Asset("Configs/Config Gameplay.json", Dump(gameplay));
  out.Asset("Configs/Config Mod.json", Dump(mod));

  // Shared by both skin lists, so boys and girls get the same record layout.
  auto skins = [](const std::vector<SkinSpec>& list) {
    json a = json::array();
    for (const auto& s : list) {
      a.push_back({{"id", s.id},
                   {"skinAnimator", AnimatorPath(s.character)},
                   {"skinAnimatorName", AnimatorPath(s.character)},
                   {"coin", s.coin},
                   {"spriteSkin", SkinPreviewPath(s.character)}});
    }
    return a;
  };
  out.Asset("Configs/Config Skin.json",
            Dump({{"dataBoy", skins(cat.boySkins)}, {"dataGirl", skins(cat.girlSkins)}}));

  json login = {{"data", json::array()}};
  for (size_t i = 0; i < cat.loginCoins.size(); ++i) {
    // Days are shown from 1 while ids count from 0: the first record is "Day 1" with id 0.
    login["data"].push_back({{"day", "Day " + std::to_string(i + 1)},
                             {"id", static_cast<int>(i)},
                             {"coin", cat.loginCoins[i]}});
  }
  out.Asset("Configs/Config Daily Login Reward.json", Dump(login));

  json lucky = {{"data", json::array()}};
  for (size_t i = 0; i < cat.luckyCoins.size(); ++i) {
    lucky["data"].push_back({{"id", static_cast<int>(i)}, {"coin", cat.luckyCoins[i]}});
  }
  out.Asset("Configs/Config Lucky Draw.json", Dump(lucky));
}

// Lists the bundles by kind, pairing the name with its served path. Songs of the first mode get no
// entry of their own, since they are not marked as streamed, but that mode's bundle is still
// listed.
void WriteBundleLists(const Catalogue& cat, Output& out) {
  auto entry = [](const std::string& name, const std::string& cacheName) {
    return json{{"name", name}, {"android", ServedPath(cacheName)}};
  };
  json songs = {{"path", json::array()}};
  for (const auto& m : cat.modes) songs["path"].push_back(entry(m.bundle, m.bundle));
  for (const SongSpec* s : cat.AllSongs()) {
    if (s->isStream) songs["path"].push_back(entry("inst-" + s->nameJson, "inst-" + s->nameJson));
  }
  json animators = {{"path", json::array()}};
  for (const auto& c : cat.characters) {
    // The name keeps its case while the served path is lower case: "Zorbo" is paired with
    // "Android/zorbo". Song bundles above keep their capitals in both places.
    if (c.streamed) animators["path"].push_back(entry(c.id, ToLower(c.id)));
  }
  json bgs = {{"path", json::array()}};
  for (const auto& b : cat.backgrounds) {
    if (b.streamed) bgs["path"].push_back(entry(b.name, ToLower(b.name)));
  }
  // The content is JSON despite the .txt extension.
  out.Asset("Bundles/soundData.txt", Dump(songs));
  out.Asset("Bundles/animatorData.txt", Dump(animators));
  out.Asset("Bundles/bgData.txt", Dump(bgs));
}

}  // namespace cg
