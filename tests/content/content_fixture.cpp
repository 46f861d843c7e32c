/*
 * Writes small JSON assets into a temporary folder and starts a headless run on them for the
 * content tests. GameplayJson and ModJson walk the same shape and build titles from the same
 * indexes, so the two trees line up position by position. The constructor writes the assets first
 * and calls Restart last, so the files are in place before a lookup can read them. Later writes go
 * to the same folder and are picked up for tables already read once a test restarts the run.
 */
#include "content/content_fixture.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/log.h"

namespace tugbeat::test {

namespace {

using nlohmann::json;

// Both trees build their titles here, so they agree: (0, 1, 3) gives "0-1-3".
std::string Name(int m, int w, int s) {
  return std::to_string(m) + "-" + std::to_string(w) + "-" + std::to_string(s);
}

// Skins("Boy") yields ids 0 to 5 with animators "Animator/Boy0" to "Animator/Boy5". The first two
// cost nothing and the rest 500, and the null skinAnimator lets tests see how a null text is read.
json Skins(const std::string& who) {
  json list = json::array();
  for (int i = 0; i < 6; ++i)
    list.push_back({{"id", i},
                    {"skinAnimator", nullptr},
                    {"skinAnimatorName", "Animator/" + who + std::to_string(i)},
                    {"coin", i < 2 ? 0 : 500},
                    {"spriteSkin", "UI/Skins/" + who + std::to_string(i)}});
  return list;
}

}  // namespace

std::string GameplayJson(const CatalogueShape& shape) {
  json data = json::array();
  for (size_t m = 0; m < shape.size(); ++m) {
    json weeks = json::array();
    for (size_t w = 0; w < shape[m].size(); ++w) {
      // Starting from an array keeps a week without songs as []; a default json value would be
      // written as null.
      json songs = json::array();
      for (int s = 0; s < shape[m][w]; ++s)
        songs.push_back({{"nameSong", "Song " + Name(int(m), int(w), s)},
                         {"spriteBgPath", "Backgrounds/Stage"},
                         {"enemyAnimatorName", "Animator/Rival"},
                         {"price", 100 * (s + 1)}});
      weeks.push_back({{"nameWeek", "Week " + std::to_string(w)}, {"gamePlaySongDatas", songs}});
    }
    data.push_back({{"nameMod", "Mode " + std::to_string(m)}, {"gameplayWeekDatas", weeks}});
  }
  return json{{"data", data}}.dump(1);
}

std::string ModJson(const CatalogueShape& shape) {
  json data = json::array();
  for (size_t m = 0; m < shape.size(); ++m) {
    json weeks = json::array();
    for (size_t w = 0; w < shape[m].size(); ++w) {
      json songs = json::array();
      for (int s = 0; s < shape[m][w]; ++s)
        songs.push_back({{"nameSong", "Song " + Name(int(m), int(w), s)},
                         {"nameJson", "chart_" + std::to_string(m) + "_" + std::to_string(w) + "_" +
                                          std::to_string(s)},
                         {"valueBeat", 1000.0},
                         {"isStream", false}});
      weeks.push_back({{"name", "Week " + std::to_string(w)}, {"configSongDatas", songs}});
    }
    // The keys differ from the gameplay tree (nameMode for nameMod, configWeekDatas for
    // gameplayWeekDatas). Fields are matched by name, so the two texts are not interchangeable.
    data.push_back({{"nameMode", "Mode " + std::to_string(m)},
                    {"nameAssetBundle", "mode" + std::to_string(m)},
                    {"configWeekDatas", weeks}});
  }
  return json{{"data", data}}.dump(1);
}

ContentTest::ContentTest() {
  eng::Debug::SetEnabled(true);
  WriteCatalogue({{3, 4, 0}, {2}, {1, 1}});
  WriteAsset("Configs/Config Skin",
             json{{"dataBoy", Skins("Boy")}, {"dataGirl", Skins("Girl")}}.dump());
  json login = json::array();
  // Slot i is labelled day i + 1, so id 6 is "Day 7" and pays 70 coins.
  for (int i = 0; i < 7; ++i)
    login.push_back({{"day", "Day " + std::to_string(i + 1)}, {"id", i}, {"coin", 10 * (i + 1)}});
  WriteAsset("Configs/Config Daily Login Reward", json{{"data", login}}.dump());
  json lucky = json::array();
  for (int i = 0; i < 6; ++i) lucky.push_back({{"id", i}, {"coin", 25 * (i + 1)}});
  WriteAsset("Configs/Config Lucky Draw", json{{"data", lucky}}.dump());
  Restart();
}

// The run ends before the members are torn down, so its shutdown still finds both folders.
ContentTest::~ContentTest() { runtime_.reset(); }

void ContentTest::WriteAsset(const std::string& path, const std::string& text) {
  WriteText(assets_.path() + "/" + path + ".json", text);
}

void ContentTest::WriteCatalogue(const CatalogueShape& shape) {
  WriteAsset("Configs/Config Gameplay", GameplayJson(shape));
  WriteAsset("Configs/Config Mod", ModJson(shape));
}

void ContentTest::Restart() {
  // The old run has to go first. Assigning the new one directly would construct it while the old
  // one was still alive.
  runtime_.reset();
  eng::RuntimeOptions o;
  o.storageDir = storage_.path();
  o.assetsDir = assets_.path();
  runtime_ = std::make_unique<eng::Runtime>(o);
}

void ContentTest::Frames(int n) {
  for (int i = 0; i < n; ++i) runtime_->Step();
}

std::string ReadText(const std::string& path) {
  // Binary mode keeps line ends as they are on disk, so tests can compare exact bytes.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // An existing file is replaced. The stream is a temporary that closes at the end of this
  // statement, so the text is on disk before the caller goes on.
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace tugbeat::test
