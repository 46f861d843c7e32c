/*
 * Provokes engine misuse on purpose and checks the reaction, which depends on the build. With
 * NDEBUG the mistake is logged and the program continues; otherwise the process must die with a
 * matching message. Only one of the two tests is compiled.
 */
#include <gtest/gtest.h>

#include "platform/engine_all.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;
using tugbeat::test::EngineTest;
using tugbeat::test::LogCapture;

class MisuseTest : public EngineTest {
 protected:
  MisuseTest() {
    // Registering does not run the builder. It runs on LoadScene and then asks for its own scene
    // again, which would recurse without end if the engine did not catch it.
    SceneManager::RegisterScene("SelfLoading", [] {
      GameObject::Create("first");
      SceneManager::LoadScene("SelfLoading", LoadSceneMode::Additive);
    });
  }
};

#ifdef NDEBUG
// Release builds log the mistake and go on as they always did.
TEST_F(MisuseTest, ReleaseBuildsLogTheMistakeAndGoOn) {
  LogCapture log;
  GameObject* root = GameObject::Create("Root");
  root->AddComponent<Canvas>();
  root->AddComponent<Canvas>();
  // The second Canvas is reported but still added.
  EXPECT_EQ(root->GetComponents<Canvas>().size(), 2u);
  EXPECT_TRUE(log.Contains("Engine misuse: a second"))
      << (log.lines().empty() ? "" : log.lines().back());
  EXPECT_TRUE(log.Contains("Canvas was added to 'Root'"));

  log.Clear();
  SceneManager::LoadScene("SelfLoading");
  EXPECT_TRUE(
      log.Contains("Engine misuse: scene 'SelfLoading' was loaded again from its own builder"));
  // The nested load adds no second scene, even though it was additive.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}
#else
// Debug builds (the sanitizer tree) stop at the mistake with a message saying what it was.
TEST_F(MisuseTest, DebugBuildsStopAtTheMistakeWithAMessage) {
  // This style starts the test program afresh for each death check, so the fixture registers
  // SelfLoading again in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        GameObject* root = GameObject::Create("Root");
        root->AddComponent<Image>();
        root->AddComponent<Image>();
      },
      "a second .*Image was added to 'Root'");
  EXPECT_DEATH(SceneManager::LoadScene("SelfLoading"), "scene 'SelfLoading' was loaded again");
  EXPECT_DEATH(
      {
        Handle<GameObject> gone(GameObject::Create("Gone"));
        DestroyImmediate(gone.get());
        (void)gone->name();
      },
      "a handle to a destroyed object was dereferenced");
}
#endif

}  // namespace
