// MP3 clips under the two timings charts are made against, on click tracks encoded here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio_decode.h"
#include "platform/engine/resources.h"
#include "support/click_track.h"
#include "support/engine_fixture.h"

namespace {

using namespace tugbeat::test;

const std::vector<double> kClicks = {0.5, 1.25, 2.0, 2.75};
constexpr int kRate = 44100;
// What an untrimmed player adds before the first sound: lame's encoder delay (576 samples) and
// the decoder's own (529), and for a constant bitrate also the tag frame played as silence.
constexpr double kCodecDelay = (576.0 + 529.0) / kRate;
constexpr double kTagFrame = 1152.0 / kRate;

struct Case {
  const char* name;
  const char* lameArgs;
  eng::Mp3Timing timing;
  double shift;  // seconds after each click that its sound starts
};

class Mp3TimingTest : public ::testing::TestWithParam<Case> {};

TEST_P(Mp3TimingTest, ClicksLandWithin2MsOfWhereTheTimingPutsThem) {
  const Case& c = GetParam();
  TempDir dir;
  auto mp3 = EncodeMp3(ClickTrackWav(kClicks, 3.5, kRate), c.lameArgs, dir.path());
  ASSERT_FALSE(mp3.empty()) << "lame failed";
  std::string error;
  auto clip = eng::AudioClipFromBytes(std::make_shared<std::vector<uint8_t>>(std::move(mp3)),
                                      "click", c.timing, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->frequency, kRate);
  const std::vector<float>& samples = clip->Samples();
  ASSERT_FALSE(samples.empty());
  EXPECT_NEAR(clip->length, static_cast<double>(samples.size()) / clip->channels / kRate, 1e-9);
  const auto onsets = ClickOnsets(samples, clip->channels, kRate);
  ASSERT_EQ(onsets.size(), kClicks.size());
  for (size_t i = 0; i < kClicks.size(); ++i)
    EXPECT_NEAR(onsets[i], kClicks[i] + c.shift, 0.002) << "click " << i;
}

INSTANTIATE_TEST_SUITE_P(EncodingsAndTimings, Mp3TimingTest,
                         ::testing::Values(Case{"CbrGapless", "-b 128", eng::Mp3Timing::Gapless, 0},
                                           Case{"VbrGapless", "-V 2", eng::Mp3Timing::Gapless, 0},
                                           Case{"CbrUntrimmed", "-b 128", eng::Mp3Timing::Untrimmed,
                                                kCodecDelay + kTagFrame},
                                           Case{"VbrUntrimmed", "-V 2", eng::Mp3Timing::Untrimmed,
                                                kCodecDelay}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mp3ClipTest, BadOrOverlongBytesAreRefusedWithTheReason) {
  std::string error;
  // A frame header and nothing after it.
  auto broken =
      std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{0xff, 0xfb, 0x90, 0x64});
  EXPECT_FALSE(eng::AudioClipFromBytes(broken, "broken", eng::Mp3Timing::Gapless, error));
  EXPECT_NE(error.find("MP3"), std::string::npos) << error;

  // Seven minutes of stereo WAV is past the clip limit; the reason gives both lengths.
  const uint32_t frames = 7 * 60 * 44100, data = frames * 4;
  std::vector<uint8_t> wav = ClickTrackWav({}, 0.01);
  wav[22] = 2;  // channels
  for (int i = 0; i < 4; ++i) wav[28 + i] = static_cast<uint8_t>((44100u * 4) >> (8 * i));
  wav[32] = 4;
  for (int i = 0; i < 4; ++i) wav[40 + i] = static_cast<uint8_t>(data >> (8 * i));
  wav.resize(44 + data);
  error.clear();
  EXPECT_FALSE(eng::AudioClipFromBytes(std::make_shared<std::vector<uint8_t>>(std::move(wav)),
                                       "long", eng::Mp3Timing::Gapless, error));
  EXPECT_NE(error.find("7:00 long"), std::string::npos) << error;
  EXPECT_NE(error.find("up to 6:20"), std::string::npos) << error;
}

}  // namespace
