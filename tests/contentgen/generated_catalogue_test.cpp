// The generated catalogue holds together: everything it names exists where the game will
// look for it, packaged or in a served bundle, and its tables have the sizes the menus need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "generated_files.h"

namespace {
using gen::json;

std::string Lower(std::string s) {
  // Taking the character as unsigned char matters, because tolower is undefined for negative
  // values other than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Removes every occurrence, wherever it stands, and not just a leading one: "Animator/" taken from
// "Animator/abc" leaves "abc". The prefix must not be empty, since an empty one is always found at
// 0 and the loop would not end.
std::string Strip(std::string s, const std::string& prefix) {
  for (size_t at; (at = s.find(prefix)) != std::string::npos;) s.erase(at, prefix.size());
  return s;
}

/// name -> served path, from one of the packaged bundle-list texts.
std::map<std::string, std::string> BundleList(const std::string& which) {
  std::map<std::string, std::string> out;
  const json j = gen::ReadJson(gen::Assets("Bundles/" + which + ".txt"));
  if (j.is_null()) return out;
  // If a name is listed twice, emplace keeps the first path and ignores the later one.
  for (const auto& e : j["path"])
    out.emplace(e["name"].get<std::string>(), e["android"].get<std::string>());
  return out;
}

/// Checks a packaged controller and every frame it names.
void ExpectPackagedController(const std::string& path) {
  const json c = gen::ReadJson(gen::Assets(path + ".controller.json"));
  // A null document has no states or clips to index, so the checks stop here.
  if (c.is_null()) return;
  EXPECT_EQ(c["states"].size(), 9u) << path << ": one state per pose";
  for (const auto& clip : c["clips"]) {
    // A single frame would not move, so each clip needs two or more.
    EXPECT_GE(clip["frames"].size(), 2u) << path << " " << clip["name"];
    for (const auto& f : clip["frames"]) {
      EXPECT_TRUE(gen::Exists(gen::Assets(f.get<std::string>() + ".png"))) << path << ": " << f;
    }
  }
}

void ExpectSprite(const json& field, const std::string& what) {
  // ASSERT leaves only this helper, not the calling test. It guards the string conversion below,
  // which would throw on a null or another type, and lets the caller go on to its next path.
  ASSERT_TRUE(field.is_string()) << what;
  EXPECT_TRUE(gen::Exists(gen::Assets(field.get<std::string>() + ".png"))) << what << ": " << field;
}

// The screens index several tables by the same mode, week and song positions, so the sizes are
// compared level by level. A mismatch in modes or weeks stops the test, because the loops below
// would index past the shorter table.
TEST(GeneratedCatalogue, TablesHaveTheShapesTheScreensRelyOn) {
  const json mod = gen::ReadJson(gen::Assets("Configs/Config Mod.json"));
  const json gameplay = gen::ReadJson(gen::Assets("Configs/Config Gameplay.json"));
  ASSERT_EQ(mod["data"].size(), gameplay["data"].size());
  for (size_t m = 0; m < mod["data"].size(); ++m) {
    const auto& mw = mod["data"][m]["configWeekDatas"];
    const auto& gw = gameplay["data"][m]["gameplayWeekDatas"];
    ASSERT_EQ(mw.size(), gw.size()) << "mode " << m;
    for (size_t w = 0; w < mw.size(); ++w) {
      EXPECT_EQ(mw[w]["configSongDatas"].size(), gw[w]["gamePlaySongDatas"].size())
          << "mode " << m << " week " << w;
      EXPECT_FALSE(mw[w]["configSongDatas"].empty());
    }
  }
  // This has to be an ASSERT: weeks 5 and 6 are indexed directly afterwards.
  ASSERT_GE(mod["data"][0]["configWeekDatas"].size(), 7u) << "story weeks 0 to 6";
  // The stage moves for songs 0 and 1 of weeks 5 and 6.
  EXPECT_GE(mod["data"][0]["configWeekDatas"][5]["configSongDatas"].size(), 2u);
  EXPECT_GE(mod["data"][0]["configWeekDatas"][6]["configSongDatas"].size(), 2u);

  int outsideStory = 0, playtime = 0;
  for (const auto& s : gen::Songs()) {
    // Mode 0 is packaged with the game and all other modes are streamed, so the flag has to agree
    // with the mode for each song.
    EXPECT_EQ(s.config["isStream"].get<bool>(), s.mode != 0) << s.Name();
    outsideStory += s.mode != 0 ? 1 : 0;
    // Counted over all modes, so a second song with this name fails the check just as a missing
    // one does.
    playtime += s.config["nameSong"] == "Playtime" ? 1 : 0;
  }
  EXPECT_GE(outsideStory, 20) << "the daily hot list draws 20 distinct songs outside mode 0";
  EXPECT_EQ(playtime, 1) << "the rating prompt follows the song named Playtime";

  const json skins = gen::ReadJson(gen::Assets("Configs/Config Skin.json"));
  for (const char* list : {"dataBoy", "dataGirl"}) {
    ASSERT_GE(skins[list].size(), 4u) << list;
    EXPECT_EQ(skins[list][0]["coin"], 0) << list << ": the first skin is free";
    for (size_t i = 0; i < skins[list].size(); ++i) {
      // The skin at place 2 must have id 2. Saved skin ids can then be used directly as indexes
      // into the list.
      EXPECT_EQ(skins[list][i]["id"], static_cast<int>(i)) << list << ": ids are positions";
    }
  }
  EXPECT_EQ(gen::ReadJson(gen::Assets("Configs/Config Daily Login Reward.json"))["data"].size(),
            7u);
  EXPECT_EQ(gen::ReadJson(gen::Assets("Configs/Config Lucky Draw.json"))["data"].size(), 6u);
}

// Covers only what ships inside the package. Fields marked as streamed or remote are passed over
// here and followed into their bundles by the next test.
TEST(GeneratedCatalogue, EveryPackagedPathItNamesExists) {
  for (const auto& s : gen::Songs()) {
    SCOPED_TRACE(s.Name());
    const json& st = s.stage;
    if (!st["isStreamBackground"].get<bool>()) ExpectSprite(st["spriteBgPath"], "spriteBgPath");
    // The second background is optional, so a value that is not a string means there is none and
    // is no failure.
    if (st["spriteSubBG"].is_string()) ExpectSprite(st["spriteSubBG"], "spriteSubBG");
    ExpectSprite(st["spriteIcon"], "spriteIcon");
    ExpectSprite(st["spriteIconLose"], "spriteIconLose");
    ExpectSprite(st["characterPath"], "characterPath");
    if (!st["isStreamAnimator"].get<bool>()) ExpectPackagedController(st["enemyAnimatorName"]);
    for (const auto& addon : st["addonData"]) {
      if (addon["type"] == "AddonChangeTheme") {
        for (const auto& step : addon["data"]) {
          // An empty path in a theme step names nothing to load, so animator and background are
          // each checked only when given.
          if (!step["animatorPath"].get<std::string>().empty())
            ExpectPackagedController(step["animatorPath"]);
          if (!step["backgroundPath"].get<std::string>().empty())
            ExpectSprite(step["backgroundPath"], "theme background");
        }
      } else if (addon["path"]["isLocal"].get<bool>()) {
        const std::string path = addon["path"]["localPath"];
        const json layout = gen::ReadJson(gen::Assets(path + ".layout.json"));
        for (const auto& child : layout["children"]) ExpectSprite(child["sprite"]["path"], path);
      }
    }
  }
  const json skins = gen::ReadJson(gen::Assets("Configs/Config Skin.json"));
  for (const char* list : {"dataBoy", "dataGirl"}) {
    for (const auto& skin : skins[list]) {
      ExpectPackagedController(skin["skinAnimatorName"]);
      ExpectSprite(skin["spriteSkin"], "spriteSkin");
    }
  }
}

// Follows each streamed name the whole way: from the song or stage to the bundle list, from there
// to the served archive, and finally to the entry inside it. The ASSERTs on the lists come before
// at(), which would throw for an unlisted name.
TEST(GeneratedCatalogue, EveryStreamedNameIsListedAndServedWithTheAssetTheGameLoads) {
  const auto songs = BundleList("soundData"), animators = BundleList("animatorData"),
             backgrounds = BundleList("bgData");
  for (const auto& s : gen::Songs()) {
    SCOPED_TRACE(s.Name());
    const std::string nameJson = s.config["nameJson"];
    if (s.config["isStream"].get<bool>()) {
      ASSERT_TRUE(songs.count("inst-" + nameJson));
      const auto names = gen::ZipNames(gen::Served(songs.at("inst-" + nameJson)));
      EXPECT_NE(std::find(names.begin(), names.end(), "Inst-" + nameJson + ".mp3"), names.end());
    }
    if (s.stage["isStreamAnimator"].get<bool>()) {
      const std::string name = Strip(s.stage["enemyAnimatorName"], "Animator/");
      ASSERT_TRUE(animators.count(name)) << name;
      const std::string file = gen::Served(animators.at(name));
      // The list keeps the name's own case while the served file is lower case: a controller "AbC"
      // must be served as "Android/abc".
      EXPECT_EQ(file, gen::Served("Android/" + Lower(name))) << "cache files are lower case";
      // Unlike the file, the entry keeps the original case of the name.
      const auto controller = gen::ZipEntry(file, name + ".controller.json");
      ASSERT_TRUE(controller.has_value()) << name;
      const auto names = gen::ZipNames(file);
      const json doc = json::parse(*controller);  // the loop below reads into it
      for (const auto& clip : doc["clips"]) {
        for (const auto& f : clip["frames"]) {
          // Frames must sit in the same archive as their controller, under exactly the path it
          // gives plus .png.
          EXPECT_NE(std::find(names.begin(), names.end(), f.get<std::string>() + ".png"),
                    names.end())
              << name << ": " << f;
        }
      }
    }
    if (s.stage["isStreamBackground"].get<bool>()) {
      const std::string name = Strip(s.stage["spriteBgPath"], "Backgrounds/");
      ASSERT_TRUE(backgrounds.count(name)) << name;
      // Only the entry name is lowered here; the list lookup above used the name as written.
      EXPECT_TRUE(gen::ZipEntry(gen::Served(backgrounds.at(name)), Lower(name) + ".png"))
          << "the texture is named in lower case";
    }
    for (const auto& addon : s.stage["addonData"]) {
      if (addon["type"] != "AddonCustomLevel" || addon["path"]["isLocal"].get<bool>()) continue;
      const std::string remote = addon["path"]["remotePath"];
      // The entry takes the last part of the remote path: "a/b" is looked up as "b.prefab.json".
      // Without a slash, rfind gives npos, adding 1 wraps to 0, and the whole path is used.
      const auto prefab = gen::ZipEntry(gen::Served("Android/" + remote),
                                        remote.substr(remote.rfind('/') + 1) + ".prefab.json");
      ASSERT_TRUE(prefab.has_value()) << remote;
      EXPECT_TRUE(json::parse(*prefab)["prefab"].is_string()) << remote;
    }
  }
  const json mod = gen::ReadJson(gen::Assets("Configs/Config Mod.json"));
  // Every mode's own bundle name has to be in the song list too, including that of mode 0, whose
  // songs are not streamed.
  for (const auto& m : mod["data"]) EXPECT_TRUE(songs.count(m["nameAssetBundle"])) << m["nameMode"];
}

}  // namespace
