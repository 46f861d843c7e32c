/*
 * Writes tiny asset files into a temporary folder, loads them through Resources and checks the
 * objects, the cache and the log lines that result. A path names a resource without its extension,
 * and the requested type picks the kind. A missing resource is a silent null, a broken one a null
 * with a message, and damage in an optional part costs only that part. Loading a picture or clip
 * reads what describes it; pixels and samples are decoded when first asked for. Prefabs come from
 * registered builder functions, not files.
 */
#include "platform/engine/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/clip_pcm.h"
#include "platform/engine/animator.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"
#include "support/asset_files.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;
using namespace tugbeat::test;

/// A headless engine whose packaged-assets folder is a fresh temp folder.
class ResourcesTest : public EngineTest {
 protected:
  ResourcesTest() { Resources::SetRoot(assets_.path()); }
  void Put(const std::string& rel, const Bytes& data) {
    WriteFile(assets_.path() + "/" + rel, data);
  }
  void Put(const std::string& rel, const std::string& text) {
    WriteFile(assets_.path() + "/" + rel, text);
  }
  TempDir assets_;
};

// State indexes lead to clips by name, and clips list frames by resource path. The three pictures
// must be on disk too, since frames that cannot be found are dropped.
constexpr const char* kController = R"({"parameter":"Index",
  "clips":[{"name":"idle","fps":12,"loop":true,"frames":["Chars/Dad/idle_0","Chars/Dad/idle_1"]},
           {"name":"left","fps":24,"loop":false,"frames":["Chars/Dad/left_0"]}],
  "states":[{"index":0,"clip":"idle"},{"index":1,"clip":"left"}]})";

TEST_F(ResourcesTest, LoadsEveryKindByPathWithoutExtension) {
  Put("Configs/Config Mod.json", std::string(R"({"data":[]})"));
  Put("Bundles/soundData.txt", std::string("plain"));
  Put("UI/coin.png", MakePng(64, 32));
  Put("UI/coin.sprite.json", std::string(R"({"pivot":[0.25,1],"ppu":50})"));
  // MakeOgg counts frames, 33075 at 22050 per second for 1.5 seconds, while MakeWav takes
  // interleaved samples: 16000 over 2 channels is 8000 frames, one second.
  Put("Sounds/Inst-Tune.ogg", MakeOgg(22050 * 3 / 2, 22050, 2));
  Put("Sounds/beep.wav", MakeWav(std::vector<int16_t>(8000 * 2), 8000, 2));
  for (const char* f : {"idle_0", "idle_1", "left_0"})
    Put(std::string("Chars/Dad/") + f + ".png", MakePng(4, 4));
  Put("Chars/Dad.controller.json", std::string(kController));

  EXPECT_EQ(Resources::Load<TextAsset>("Configs/Config Mod")->text, R"({"data":[]})");
  EXPECT_EQ(Resources::Load<TextAsset>("Bundles/soundData")->name, "soundData");

  auto sprite = Resources::Load<Sprite>("UI/coin");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name, "coin");
  EXPECT_EQ(sprite->path, "UI/coin");
  EXPECT_EQ(sprite->pixelWidth, 64);
  EXPECT_EQ(sprite->pixelHeight, 32);
  EXPECT_FLOAT_EQ(sprite->pivot.x, 0.25f);
  EXPECT_FLOAT_EQ(sprite->pivot.y, 1.0f);
  EXPECT_FLOAT_EQ(sprite->worldSize().x, 64 / 50.0f);

  auto song = Resources::Load<AudioClip>("Sounds/Inst-Tune");
  ASSERT_TRUE(song);
  EXPECT_DOUBLE_EQ(song->length, 1.5);
  EXPECT_EQ(song->frequency, 22050);
  EXPECT_EQ(song->channels, 2);
  auto beep = Resources::Load<AudioClip>("Sounds/beep");
  ASSERT_TRUE(beep);
  EXPECT_DOUBLE_EQ(beep->length, 1.0);
  EXPECT_EQ(beep->channels, 2);

  auto controller = LoadAnimatorController("Chars/Dad");
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->parameter, "Index");
  ASSERT_EQ(controller->ClipFor(0)->frames.size(), 2u);
  EXPECT_FALSE(controller->ClipFor(1)->loop);
  // Frames are the very sprites Load hands out, not copies.
  EXPECT_EQ(controller->ClipFor(0)->frames[1], Resources::Load<Sprite>("Chars/Dad/idle_1"));
}

TEST_F(ResourcesTest, CachesPerKindAndPath) {
  Put("Shared/x.json", std::string("{}"));
  Put("Shared/x.png", MakePng(2, 2));
  // One path serves two files, so the kind must be part of the cache key. Comparing the pointers
  // shows that a second load hands out the same object.
  auto text = Resources::Load<TextAsset>("Shared/x");
  EXPECT_EQ(Resources::Load<TextAsset>("Shared/x"), text);
  EXPECT_TRUE(Resources::Load<Sprite>("Shared/x"));
  EXPECT_FALSE(Resources::Load<AudioClip>("Shared/x"));
}

TEST_F(ResourcesTest, MissingResourceIsNullAndLogsNothing) {
  LogCapture log;
  EXPECT_FALSE(Resources::Load<TextAsset>("Nope/none"));
  EXPECT_FALSE(Resources::Load<Sprite>("Nope/none"));
  EXPECT_FALSE(Resources::Load<AudioClip>("Nope/none"));
  EXPECT_FALSE(LoadAnimatorController("Nope/none"));
  EXPECT_FALSE(Resources::Load<Prefab>("Nope/none"));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ResourcesTest, PathsThatClimbOutOfTheAssetsAreRefused) {
  // A file beside the assets folder that a climbing path would reach.
  TempDir outside;
  WriteFile(outside.path() + "/secret.json", std::string("{}"));
  const std::string climb = "../" + std::filesystem::path(outside.path()).filename().string();
  Put("Inside/a.json", std::string("{}"));
  EXPECT_TRUE(Resources::Load<TextAsset>("Inside/../Inside/./a"));
  EXPECT_FALSE(Resources::Load<TextAsset>(outside.path() + "/secret"));  // read as relative
  // The second path enters a folder before climbing, so looking only at how a path starts would
  // not catch it.
  for (const std::string& path : {climb + "/secret", "Inside/../../" + climb + "/secret"}) {
    LogCapture log;
    EXPECT_FALSE(Resources::Load<TextAsset>(path)) << path;
    EXPECT_TRUE(log.Contains("leads outside the packaged assets")) << path;
  }
}

TEST_F(ResourcesTest, BrokenFilesAreReportedByName) {
  struct Case {
    const char* file;
    std::string content;
    Resources::AssetKind kind;
    const char* expect;
  } cases[] = {
      {"Bad/pic.png", "not a png at all", Resources::AssetKind::Sprite, "Bad/pic.png: not a PNG"},
      {"Bad/song.ogg", "OggS but nothing after", Resources::AssetKind::Audio, "Bad/song.ogg"},
      {"Bad/noise.ogg", "RIFFxxxxJUNK", Resources::AssetKind::Audio,
       "neither Ogg Vorbis, WAV nor MP3"},
      {"Bad/a.controller.json", "{\"clips\":[", Resources::AssetKind::Controller, "not valid JSON"},
      {"Bad/b.controller.json", R"({"clips":[{"fps":12,"frames":[]}],"states":[]})",
       Resources::AssetKind::Controller, "clip 0 needs \"name\""},
      {"Bad/c.controller.json", R"({"clips":[{"name":"i","fps":1e300,"frames":[]}],"states":[]})",
       Resources::AssetKind::Controller, "fps out of range"},
      {"Bad/d.controller.json",
       R"({"clips":[{"name":"i","frames":[]}],"states":[{"index":1e300,"clip":"i"}]})",
       Resources::AssetKind::Controller, "index out of range"},
      {"Bad/e.controller.json", "1e400", Resources::AssetKind::Controller, "not valid JSON"},
  };
  // 1e300 fits a double, so the file parses and the range check names the field; 1e400 does not
  // fit, so the whole file counts as invalid JSON. noise.ogg has an accepted extension, so it is
  // its content that gets turned down.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Put(c.file, c.content);
    std::string path = c.file;
    path = path.substr(0, path.find('.'));
    LogCapture log;
    EXPECT_FALSE(Resources::LoadAny(path, c.kind));
    EXPECT_TRUE(log.Contains(c.expect)) << (log.lines().empty() ? "(no log)" : log.lines()[0]);
  }
}

TEST_F(ResourcesTest, ControllerLeavesOutWhatItCannotFindAndSaysSo) {
  Put("Chars/Dad/idle_0.png", MakePng(4, 4));
  Put("Chars/Dad.controller.json",
      std::string(R"({"clips":[{"name":"idle","frames":["Chars/Dad/idle_0","Chars/Dad/gone"]}],
    "states":[{"index":0,"clip":"idle"},{"index":1,"clip":"ghost"}]})"));
  LogCapture log;
  // Names that lead nowhere cost just the entry that uses them: one of two frames and one of two
  // states remain, and each missing name is logged.
  auto controller = LoadAnimatorController("Chars/Dad");
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->ClipNamed("idle")->frames.size(), 1u);
  EXPECT_EQ(controller->states.size(), 1u);
  EXPECT_TRUE(log.Contains("\"Chars/Dad/gone\""));
  EXPECT_TRUE(log.Contains("\"ghost\""));
}

TEST_F(ResourcesTest, BrokenSpriteSettingsKeepTheSpriteWithDefaults) {
  Put("UI/btn.png", MakePng(10, 10));
  Put("UI/btn.sprite.json", std::string("{pivot"));
  LogCapture log;
  auto sprite = Resources::Load<Sprite>("UI/btn");
  ASSERT_TRUE(sprite);
  EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100);
  EXPECT_TRUE(log.Contains("UI/btn.png"));
}

TEST_F(ResourcesTest, PixelsAndSamplesDecodeOnDemand) {
  Put("UI/red.png", MakePng(3, 2, 0x11223344u));
  auto sprite = Resources::Load<Sprite>("UI/red");
  const ImageData& image = sprite->Pixels();
  // Four bytes per pixel for 3 x 2 pixels. MakePng takes the colour with red in the top byte, so
  // 0x11 comes first and the alpha 0x44 fourth.
  ASSERT_EQ(image.rgba.size(), 3u * 2 * 4);
  EXPECT_EQ(image.rgba[0], 0x11);
  EXPECT_EQ(image.rgba[3], 0x44);
  EXPECT_EQ(&sprite->Pixels(), &image);  // decoded once

  Put("Sounds/tone.ogg", MakeOgg(1000, 8000, 1));
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/tone")->Samples().size(), 1000u);
  Put("Sounds/pcm.wav", MakeWav({0, 16384, -32768, 32767}, 8000, 2));
  // The pointer returned by Load is gone after this line; the cache's hold on the clip keeps the
  // buffer valid, so nothing may unload assets before pcm is last used. Samples are divided by
  // 32768: 16384 becomes 0.5 and -32768 becomes -1.
  const auto& pcm = Resources::Load<AudioClip>("Sounds/pcm")->Samples();
  ASSERT_EQ(pcm.size(), 4u);
  EXPECT_FLOAT_EQ(pcm[1], 0.5f);
  EXPECT_FLOAT_EQ(pcm[2], -1.0f);
}

// The desktop mixer reads a clip while a background thread decodes it: what it is handed
// must be the same samples a decode on the spot gives, published in order.
TEST_F(ResourcesTest, BackgroundDecodeGivesTheSameSamplesInOrder) {
  Put("Sounds/long.ogg", MakeOgg(50000, 22050, 2));
  auto early = Resources::Load<AudioClip>("Sounds/long");
  auto pcm = early->DecodedPcm();
  size_t seen = 0;
  // Polls while the decoder runs. The frame count may only grow, since a reader takes everything
  // below it as finished samples.
  while (!pcm->done.load()) {
    size_t now = pcm->readyFrames.load();
    EXPECT_GE(now, seen);  // never goes back
    seen = now;
  }
  EXPECT_EQ(pcm->readyFrames.load(), 50000u);
  const std::vector<float>& background = early->Samples();  // the same buffer, nothing redone
  EXPECT_EQ(&background, &pcm->samples);

  // Shares the encoded bytes but nothing decoded, so Samples has to decode here. channels is set
  // by hand because no Load filled it in.
  AudioClip fresh;
  fresh.encoded = early->encoded;
  fresh.channels = 2;
  EXPECT_EQ(fresh.Samples(), background);
}

TEST_F(ResourcesTest, DamagedPictureDataDecodesEmptyWithAnError) {
  Bytes png = MakePng(8, 8);
  // The PNG signature and header chunk take 33 bytes, so the size can still be read and Load
  // succeeds; the cut falls in the chunk after it.
  png.resize(40);  // the header survives, the picture does not
  Put("UI/cut.png", png);
  auto sprite = Resources::Load<Sprite>("UI/cut");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->pixelWidth, 8);
  // Capturing starts after Load, so the message must come from decoding the pixels.
  LogCapture log;
  EXPECT_TRUE(sprite->Pixels().rgba.empty());
  EXPECT_TRUE(log.Contains("Cannot decode sprite UI/cut"));
}

// The request is taken by value, so the coroutine keeps it alive while suspended. resumedAt is a
// reference, so the caller's variable must outlive the coroutine.
Routine AwaitLoad(std::shared_ptr<ResourceRequest> request, int64_t& resumedAt) {
  co_await request;
  resumedAt = Time::frameCount();
}

TEST_F(ResourcesTest, LoadAsyncCompletesOnTheNextFrame) {
  Put("Configs/a.json", std::string("{}"));
  Frames(1);
  // Requested in frame 1 and finished in frame 2, which is the number resumedAt gets. A missing
  // asset completes as well, with a null asset, so waiting on it does not hang.
  auto request = Resources::LoadAsync<TextAsset>("Configs/a");
  auto missing = Resources::LoadAsync<TextAsset>("Configs/none");
  int64_t resumedAt = 0;
  Routines::Start(AwaitLoad(request, resumedAt));
  EXPECT_FALSE(request->isDone());
  EXPECT_FALSE(request->asset);
  Frames(1);
  EXPECT_TRUE(request->isDone());
  EXPECT_FLOAT_EQ(request->progress(), 1);
  EXPECT_EQ(request->asset, Resources::Load<TextAsset>("Configs/a"));
  EXPECT_EQ(resumedAt, 2);
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->asset);
}

TEST_F(ResourcesTest, UnloadUnusedAssetsFreesOnlyWhatNobodyHolds) {
  for (const char* f : {"idle_0", "idle_1", "left_0"})
    Put(std::string("Chars/Dad/") + f + ".png", MakePng(4, 4));
  Put("Chars/Dad.controller.json", std::string(kController));
  Put("UI/kept.png", MakePng(4, 4));
  auto kept = Resources::Load<Sprite>("UI/kept");
  // Weak pointers watch without holding: after these lines the cache and the controller are the
  // only owners.
  std::weak_ptr<Sprite> frame = Resources::Load<Sprite>("Chars/Dad/idle_0");
  std::weak_ptr<AnimatorController> controller = LoadAnimatorController("Chars/Dad");
  ASSERT_FALSE(controller.expired());

  Resources::UnloadUnusedAssets();
  // The controller went first, and with it the last holder of its frames.
  EXPECT_TRUE(controller.expired());
  EXPECT_TRUE(frame.expired());
  EXPECT_EQ(Resources::Load<Sprite>("UI/kept"), kept);
}

struct Marker : Component {
  int value = 0;
  // -1 means Awake never ran, and 0 would mean that it ran before the builder set value.
  int seenAtAwake = -1;
  void Awake() override { seenAtAwake = value; }
};

TEST_F(ResourcesTest, InstantiateLetsTheBuilderSetFieldsBeforeAwake) {
  Resources::RegisterPrefab("Test/Marker", [](GameObject* parent) {
    auto* go = GameObject::Create("marker", parent);
    go->AddComponent<Marker>()->value = 7;
    return go;
  });
  auto prefab = Resources::Load<Prefab>("Test/Marker");
  ASSERT_TRUE(prefab);
  auto* parent = GameObject::Create("parent");
  // Each call runs the builder again, so the two objects share no component. Awake must come after
  // the builder's assignment: value is set once AddComponent has returned, and seenAtAwake is
  // still 7.
  GameObject* a = Instantiate(*prefab, parent);
  GameObject* b = Instantiate(*prefab, parent);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->GetComponent<Marker>(), b->GetComponent<Marker>());
  EXPECT_EQ(a->parent(), parent);
  EXPECT_EQ(a->GetComponent<Marker>()->seenAtAwake, 7);
}

}  // namespace
