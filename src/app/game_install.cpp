#include "app/host.h"
#include "platform/engine/engine.h"

namespace tugbeat::app {

namespace {
// A small title scene until the game's own scenes are wired in.
void BuildStartScene() {
  auto* canvasObject = eng::GameObject::Create("Canvas");
  canvasObject->transform().isRect = true;
  canvasObject->AddComponent<eng::Canvas>();
  auto* title = eng::GameObject::Create("txtTitle", canvasObject);
  auto* text = title->AddComponent<eng::Text>();
  text->text = "Tugbeat";
  title->transform().sizeDelta = {800, 200};
}
}  // namespace

void InstallGame(Host&) { eng::SceneManager::RegisterScene("Start", BuildStartScene); }

std::string FirstScene(const Options&) { return "Start"; }

int RunDemo(Host& host) {
  for (int i = 0; i < 60; ++i) host.runtime().Step();
  return 0;
}

}  // namespace tugbeat::app
