// The app-open advert keeps for four hours counted in UTC: a daylight-saving change of the
// local clock neither keeps an old advert on nor throws a fresh one away.
#include <gtest/gtest.h>

#include "ads/custom_app_open_ads.h"
#include "framework/application_start.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/wall_clock.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

using Kestrune::Ads::CustomAppOpenAds;

class AppOpenAgeTest : public EngineTest {
 protected:
  // A fresh run whose local clock starts at 01:30 on the night the clocks change.
  CustomAppOpenAds* LoadAdvertAt0130() {
    Restart();
    Kestrune::ApplicationStart::Install();
    eng::SceneManager::RegisterScene("AppOpenAge", [] {});
    eng::SceneManager::LoadScene("AppOpenAge");
    wallclock::StartAt(*wallclock::ParseIso8601("2026-10-25T01:30:00"));
    auto* ads = eng::GameObject::Create("AppOpen")->AddComponent<CustomAppOpenAds>();
    ads->InitializeAds({Kestrune::Ads::SupportedPlatforms::Android, "app", "t1", "t2", "t3"},
                       false);
    for (int i = 0; i < 60 * 10 && !ads->IsAppOpenAdAvailable(); ++i) Frames(1);
    EXPECT_TRUE(ads->IsAppOpenAdAvailable()) << "the stand-in fills";
    return ads;
  }
  // The local clock moves by `hours` without any time passing.
  static void ShiftLocalClock(double hours) {
    wallclock::StartAt(wallclock::LocalDateTime::FromSecondsSince0001(
        wallclock::SecondsSince0001() + hours * 3600));
  }
  void PassHours(double hours) {
    for (double left = hours * 3600; left > 1e-9; left -= 60) runtime_->Step(std::min(60.0, left));
  }
};

TEST_F(AppOpenAgeTest, FourHoursOfUtcWhateverTheLocalClockDoes) {
  struct Case {
    const char* what;
    double localShiftHours, hoursLater;
    bool available;
  };
  const Case cases[] = {
      {"clocks back an hour, 4.5 hours later: too old", -1, 4.5, false},
      {"clocks forward an hour, 3.5 hours later: still fresh", 1, 3.5, true},
      {"no change, 3.9 hours later: fresh", 0, 3.9, true},
      {"no change, 4 hours later: too old", 0, 4.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CustomAppOpenAds* ads = LoadAdvertAt0130();
    ShiftLocalClock(c.localShiftHours);
    PassHours(c.hoursLater);
    EXPECT_EQ(ads->IsAppOpenAdAvailable(), c.available);
  }
}

}  // namespace
}  // namespace tugbeat::test
