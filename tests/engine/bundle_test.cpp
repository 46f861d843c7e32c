/*
 * Writes small zip archives into a temporary folder, opens them as asset bundles and checks what
 * comes out. Entries go through Zip to a path, LoadFromFile or its async form turns the path into
 * a bundle, and LoadAsset picks an entry by name and requested type. Failures come back as null,
 * so LogCapture is used to tell a quiet miss from a reported error. Controllers and prefabs also
 * depend on state outside their own archive: other bundles that are open, and the registry of
 * prefab builders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/animator.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "support/asset_files.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;
using namespace tugbeat::test;

class BundleTest : public EngineTest {
 protected:
  // Returns the path to hand to LoadFromFile. The file gets exactly the given name, with no
  // extension added, and the name may contain a slash.
  std::string Zip(const std::string& name,
                  const std::vector<std::pair<std::string, Bytes>>& entries) {
    std::string path = dir_.path() + "/" + name;
    WriteZip(path, entries);
    return path;
  }
  // A member, so it outlives the bundles, which are locals of the test bodies.
  TempDir dir_;
};

TEST_F(BundleTest, LoadsEachKindByEntryNameWithOrWithoutExtension) {
  auto bundle = AssetBundle::LoadFromFile(Zip(
      "inst-Tune", {
                       {"Inst-Tune.mp3", MakeOgg(11025, 22050, 1)},  // Ogg data under an mp3 name
                       {"bg.png", MakePng(20, 10)},
                       {"bg.sprite.json", ToBytes(R"({"pivot":[0,0],"ppu":10})")},
                       {"notes.txt", ToBytes("hello")},
                   }));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->name(), "inst-Tune");
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"Inst-Tune.mp3", "bg.png", "bg.sprite.json", "notes.txt"}));

  auto clip = bundle->LoadAsset<AudioClip>("Inst-Tune.mp3");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "Inst-Tune");
  // 11025 samples at 22050 Hz are half a second. The length is right despite the mp3 name, so the
  // decoder is not chosen by extension alone.
  EXPECT_DOUBLE_EQ(clip->length, 0.5);
  // Compares pointers: the name without its extension must give the same shared clip, not a second
  // decoded copy.
  EXPECT_EQ(bundle->LoadAsset<AudioClip>("Inst-Tune"), clip);

  auto sprite = bundle->LoadAsset<Sprite>("bg");
  ASSERT_TRUE(sprite);
  // Sprite paths have the form bundle:, bundle name, slash, entry name. The scale of 10 and the
  // zero pivot checked below come from bg.sprite.json, which is matched to the picture by its base
  // name.
  EXPECT_EQ(sprite->path, "bundle:inst-Tune/bg.png");
  EXPECT_EQ(sprite->pixelWidth, 20);
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 10);
  EXPECT_FLOAT_EQ(sprite->pivot.x, 0);

  EXPECT_EQ(bundle->LoadAsset<TextAsset>("notes")->text, "hello");
  // Kinds do not cross: there is no sound called "bg", and a missing name logs nothing.
  LogCapture log;
  EXPECT_FALSE(bundle->LoadAsset<AudioClip>("bg"));
  EXPECT_FALSE(bundle->LoadAsset<Sprite>("nothing"));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(BundleTest, ExactNameWinsOverLetterCaseFallback) {
  auto bundle = AssetBundle::LoadFromFile(Zip("cases", {
                                                           {"Luma.txt", ToBytes("upper")},
                                                           {"luma.txt", ToBytes("lower")},
                                                           {"Tricky.txt", ToBytes("only")},
                                                       }));
  ASSERT_TRUE(bundle);
  // Luma.txt comes first in the archive, so a search that ignored case from the start would return
  // "upper" here. Only "tricky", which has no exact match, may fall back to another spelling.
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("luma")->text, "lower");
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Luma")->text, "upper");
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("tricky")->text, "only");
}

TEST_F(BundleTest, UnloadKeepsTakenAssetsAndRefusesNewLoads) {
  auto bundle = AssetBundle::LoadFromFile(Zip("bg", {{"bg.png", MakePng(4, 4)}}));
  ASSERT_TRUE(bundle);
  auto sprite = bundle->LoadAsset<Sprite>("bg");
  bundle->Unload(false);
  EXPECT_FALSE(bundle->isLoaded());
  EXPECT_TRUE(bundle->GetAllAssetNames().empty());
  // 4 x 4 pixels at 4 bytes each, 64 in all. They are asked for after Unload, so the sprite cannot
  // rely on the bundle still being open.
  EXPECT_EQ(sprite->Pixels().rgba.size(), 4u * 4 * 4);
  LogCapture log;
  // The bundle object stays usable after Unload: a load returns null and, unlike a plain missing
  // name, logs why.
  EXPECT_FALSE(bundle->LoadAsset<Sprite>("bg"));
  EXPECT_TRUE(log.Contains("the bundle is unloaded"));
  bundle->Unload(true);  // twice is harmless
}

TEST_F(BundleTest, MissingOrBrokenFilesGiveNullAndAnError) {
  std::string garbage = dir_.path() + "/garbage";
  WriteFile(garbage, std::string("this is not an archive, just words"));
  std::string empty = dir_.path() + "/empty";
  WriteFile(empty, std::string());
  std::string cut =
      Zip("cut", {{"a.txt", ToBytes(std::string(500, 'a'))}, {"b.png", MakePng(8, 8)}});
  // A zip is opened through the directory at its end, so losing the last 30 bytes makes the whole
  // archive unreadable even though the first entry's data is still there.
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 30);
  struct Case {
    std::string file;
    const char* expect;
  } cases[] = {
      {dir_.path() + "/absent", "no such file"},
      {dir_.path(), "no such file"},  // a folder
      {garbage, "not a bundle archive"},
      {empty, "the file is empty"},
      {cut, "not a bundle archive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // A new capture for each case, so a message from an earlier file cannot satisfy this check.
    LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromFile(c.file));
    EXPECT_TRUE(log.Contains(c.file + ": " + c.expect))
        << (log.lines().empty() ? "" : log.lines()[0]);
  }
}

TEST_F(BundleTest, DamagedEntryIsReportedWhenRead) {
  Bytes png = MakePng(6, 6);
  std::string path = Zip("damaged", {{"ok.txt", ToBytes("fine")}, {"pic.png", png}});
  // Stored entries sit in the file as they are: flip a byte inside the picture's data.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Skips the 8-byte PNG signature, which any picture shares, and searches for the 16 bytes after
  // it. The match therefore lies 8 bytes into the picture, and at + size - 20 below is 12 bytes
  // before the picture's end.
  auto at = all.find(std::string(png.begin() + 8, png.begin() + 24));  // the IHDR chunk
  ASSERT_NE(at, std::string::npos);
  // Moving the position is also what lets the same file stream change from reading to writing.
  f.seekp(static_cast<std::streamoff>(at + png.size() - 20));
  f.put(static_cast<char>(all[at + png.size() - 20] ^ 0x5a));
  // Flushes the changed byte to disk before the bundle opens the same path.
  f.close();

  auto bundle = AssetBundle::LoadFromFile(path);
  // Opening succeeds because the damage only shows when the entry itself is read, and the
  // undamaged entry still loads.
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("ok")->text, "fine");
  LogCapture log;
  EXPECT_FALSE(bundle->LoadAsset<Sprite>("pic"));
  EXPECT_TRUE(log.Contains("Cannot read pic.png from content bundle damaged"));
}

TEST_F(BundleTest, AsyncOpenAndLoadCompleteOnTheNextFrame) {
  std::string path = Zip("inst-Tune", {{"Inst-Tune.mp3", MakeOgg(2205, 22050, 1)}});
  auto open = AssetBundle::LoadFromFileAsync(path);
  auto failed = AssetBundle::LoadFromFileAsync(dir_.path() + "/absent");
  EXPECT_FALSE(open->isDone());
  Frames(1);
  ASSERT_TRUE(open->isDone());
  ASSERT_TRUE(open->bundle);
  // A failed open finishes like a good one, only with a null bundle, so callers must check bundle
  // as well as isDone.
  EXPECT_TRUE(failed->isDone());
  EXPECT_FALSE(failed->bundle);

  auto load = open->bundle->LoadAssetAsync<AudioClip>("Inst-Tune.mp3");
  open->bundle->Unload(false);  // before the load completes: the clip is already taken
  EXPECT_FALSE(load->isDone());
  Frames(1);
  ASSERT_TRUE(load->isDone());
  // The request holds its result as a general asset, so the clip type has to be recovered by a
  // cast.
  auto clip = std::dynamic_pointer_cast<AudioClip>(load->asset);
  ASSERT_TRUE(clip);
  EXPECT_DOUBLE_EQ(clip->length, 0.1);
}

// One state, index 0, playing a clip of two frames. The tests pack boss_idle_0 with the controller
// and leave shared_glow to another bundle.
constexpr const char* kBossController = R"({"clips":[
  {"name":"idle","fps":8,"frames":["boss_idle_0","shared_glow"]}],
  "states":[{"index":0,"clip":"idle"}]})";

TEST_F(BundleTest, ControllerFramesComeFromItsBundleThenItsOpenDependencies) {
  // Has to be open before the controller is loaded, because that is when frame names are turned
  // into sprites. The controller's text does not say which bundle holds shared_glow.
  auto base = AssetBundle::LoadFromFile(Zip("base", {{"shared_glow.png", MakePng(2, 2)}}));
  auto boss =
      AssetBundle::LoadFromFile(Zip("boss", {
                                                {"Boss.controller.json", ToBytes(kBossController)},
                                                {"boss_idle_0.png", MakePng(3, 3)},
                                            }));
  ASSERT_TRUE(base && boss);
  auto controller = boss->LoadAsset<AnimatorController>("Boss");
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->name, "Boss");
  const auto& frames = controller->ClipFor(0)->frames;
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0]->path, "bundle:boss/boss_idle_0.png");
  EXPECT_EQ(frames[1]->path, "bundle:base/shared_glow.png");
  // Unloading every bundle keeps the controller whole.
  base->Unload(false);
  boss->Unload(false);
  EXPECT_EQ(controller->ClipFor(0)->frames[1]->pixelWidth, 2);
}

TEST_F(BundleTest, ControllerWithoutItsDependencyLeavesTheFrameOutAndSaysSo) {
  auto boss =
      AssetBundle::LoadFromFile(Zip("boss", {
                                                {"Boss.controller.json", ToBytes(kBossController)},
                                                {"boss_idle_0.png", MakePng(3, 3)},
                                            }));
  LogCapture log;
  auto controller = boss->LoadAsset<AnimatorController>("Boss");
  ASSERT_TRUE(controller);
  // The unresolved frame is dropped rather than kept as a null entry, so the clip has one frame
  // instead of two and the controller still loads.
  EXPECT_EQ(controller->ClipFor(0)->frames.size(), 1u);
  EXPECT_TRUE(log.Contains("\"shared_glow\""));
}

TEST_F(BundleTest, PrefabEntryNamesARegisteredBuilder) {
  // The bundle entry carries only this key. The code that builds the object must already be
  // registered under it, or LoadAsset returns null as it does for Broken below.
  Resources::RegisterPrefab("LevelCustom/Veil",
                            [](GameObject* parent) { return GameObject::Create("Veil", parent); });
  auto bundle = AssetBundle::LoadFromFile(
      Zip("LevelCustom/Veil",
          {
              {"Veil.prefab.json", ToBytes(R"({"prefab":"LevelCustom/Veil"})")},
              {"Broken.prefab.json", ToBytes(R"({"prefab":"LevelCustom/Unknown"})")},
          }));
  ASSERT_TRUE(bundle);
  auto prefab = bundle->LoadAsset<Prefab>("Veil");
  ASSERT_TRUE(prefab);
  // Runs the registered builder, which is where the name checked below comes from.
  GameObject* made = Instantiate(*prefab);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->name(), "Veil");
  LogCapture log;
  EXPECT_FALSE(bundle->LoadAsset<Prefab>("Broken"));
  EXPECT_TRUE(log.Contains("no prefab is registered as \"LevelCustom/Unknown\""));
}

}  // namespace
