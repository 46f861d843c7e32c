/*
 * Loads two scenes in a row to check that a game object carrying DontDestroyOnLoadObject outlives
 * its scene while a plain one does not, and that NeverSleep has set the screen's sleep timeout
 * after one frame.
 */
#include <gtest/gtest.h>

#include "framework/dont_destroy_on_load_object.h"
#include "framework/never_sleep.h"
#include "framework_fixture.h"
#include "platform/engine/app.h"

namespace {

class AppComponentsTest : public tugbeat::test::FrameworkTest {};

TEST_F(AppComponentsTest, APlacedPersistentObjectSurvivesTheNextSceneAndNeverSleepHoldsTheScreen) {
  LoadScene("First", [] {
    auto* keeper = eng::GameObject::Create("Keeper");
    keeper->AddComponent<Kestrune::DontDestroyOnLoadObject>();
    keeper->AddComponent<Kestrune::NeverSleep>();
    eng::GameObject::Create("Plain");
  });
  // A handle turns false once its object is destroyed, where a raw pointer would dangle.
  eng::Handle<eng::GameObject> plain = eng::SceneManager::GetActiveScene()->Root("Plain");
  Frames(1);
  EXPECT_EQ(eng::Screen::sleepTimeout(), eng::Screen::NeverSleep);
  LoadScene("Second");
  EXPECT_FALSE(plain);  // the plain object went with its scene
  auto* kept = eng::FindObjectOfType<Kestrune::DontDestroyOnLoadObject>();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->gameObject().name(), "Keeper");
}

}  // namespace
