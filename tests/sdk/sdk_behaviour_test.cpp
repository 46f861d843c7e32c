// The SDK stand-ins' settings file: what it sets, and one line naming each fault.
#include "sdk/sdk_behaviour.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

// Feeds JSON text to ParseSdkBehaviour and checks both outcomes: accepted text overwrites just the
// settings it names in the given SdkBehaviour, and refused text returns false with a single
// message. Each parse starts from a freshly built object, so its defaults show what was left
// alone.
class SdkBehaviourTest : public EngineTest {};

TEST_F(SdkBehaviourTest, SetsWhatTheFileNamesAndKeepsTheRest) {
  sdk::SdkBehaviour b;
  std::string error;
  ASSERT_TRUE(sdk::ParseSdkBehaviour(
      R"({"mediation": {"rewarded": {"fill": 0.5, "length": 0}, "never_initialises": true},
          "app_open": {"load_seconds": 4}, "tracking": {"answer": "denied"},
          "offline": [[2, 5]], "startup": {"consent_flow": false}})",
      b, error))
      << error;
  EXPECT_EQ(b.rewarded.fill, 0.5);
  // Zero is a valid length and must not be taken for an unset key.
  EXPECT_EQ(b.rewarded.length, 0);
  EXPECT_EQ(b.rewarded.loadSeconds, 1) << "unset keys keep their defaults";
  EXPECT_TRUE(b.mediationNeverInitialises);
  EXPECT_EQ(b.appOpen.loadSeconds, 4);
  EXPECT_EQ(b.trackingAnswer, tracking::Status::Denied);
  EXPECT_EQ(b.consentFlow, std::optional<bool>(false));
  // A start-up switch the file leaves out stays empty, which differs from one set to false like
  // consent_flow above.
  EXPECT_FALSE(b.ads.has_value());
  EXPECT_TRUE(b.OnlineAt(1.9));
  // An offline span includes its start and excludes its end: [2, 5] is offline at 2 and online
  // again at 5.
  EXPECT_FALSE(b.OnlineAt(2));
  EXPECT_TRUE(b.OnlineAt(5));
}

TEST_F(SdkBehaviourTest, AFaultIsOneLineNamingItAndChangesNothing) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "expected an object"},
      {R"({"mediation": {"rewarded": {"fill": 2}}})",
       "mediation.rewarded.fill: expected a number from 0 to 1"},
      {R"({"mediation": {"interstitial": {"lenght": 3}}})",
       "mediation.interstitial.lenght: unknown key"},
      {R"({"bogus": 1})", "bogus: unknown key"},
      {R"({"tracking": {"answer": "maybe"}})",
       "tracking.answer: expected \"authorized\", \"denied\", \"restricted\" or "
       "\"not_determined\""},
      {R"({"offline": [[5, 2]]})", "offline: expected a list of [from, to] seconds with from < to"},
      {R"({"startup": {"ads": "yes"}})", "startup.ads: expected true or false"},
  };
  for (const Case& c : cases) {
    sdk::SdkBehaviour b;
    std::string error;
    EXPECT_FALSE(sdk::ParseSdkBehaviour(c.text, b, error)) << c.text;
    // The whole message is compared, so the dotted path to the key and the wording are both fixed
    // by this table.
    EXPECT_EQ(error, c.error) << c.text;
    // The default fill is 1; the case with fill 2 would show here if the value were stored before
    // its range was checked.
    EXPECT_EQ(b.rewarded.fill, 1) << c.text;
  }
}

}  // namespace
}  // namespace tugbeat::test
