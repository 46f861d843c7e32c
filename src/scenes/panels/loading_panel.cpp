/*
 * Builds the loading screen, a bare screen for a given index, and the sound manager object, each
 * as a small tree of game objects. The main component is added to the root, its fields are then
 * set to the children or values it works with, and a raw pointer to it is returned to the caller.
 */
#include "scenes/panels/panel_util.h"
#include "scenes/panels/panels.h"

namespace Scenes {

Core::UILoading* BuildUILoadingPanel(eng::GameObject* canvas) {
  using namespace panel;
  eng::GameObject* root = Fill(canvas, "UILoading");
  AddImage(Fill(root, "bg"), "UI/Loading/bg");
  auto* ui = root->AddComponent<Core::UILoading>();
  ui->uiIndex = Core::UIIndex::UILoading;

  eng::GameObject* sliderGo = Rect(root, "loadingSlider", {0, -600}, {800, 50});
  auto* slider = sliderGo->AddComponent<eng::Slider>();
  slider->interactable = false;
  AddImage(sliderGo, "UI/Loading/bar_back");
  eng::Image* bar =
      AddImage(Rect(sliderGo, "imgLoading", {0, 0}, {800, 50}), "UI/Loading/bar_fill");
  // A filled image shows only the fillAmount share of its picture, so the bar starts out empty.
  bar->type = eng::Image::Type::Filled;
  bar->fillAmount = 0;
  ui->loadingSlider = slider;
  ui->imgLoading = bar;
  ui->txtLoading = AddText(Rect(root, "txtLoading", {0, -500}, {600, 80}), "Loading.", 56);

  eng::GameObject* back = Rect(root, "btnBack", {-420, 820}, {140, 140});
  AddImage(back, "UI/Common/btn_back");
  // The listener captures a handle instead of the raw pointer, so a press that comes after the
  // screen is gone does nothing.
  eng::Handle<Core::UILoading> self(ui);
  back->AddComponent<eng::Button>()->onClick.AddListener([self] {
    if (self) self->OnCloseClick();
  });
  // Starts hidden; goBtnBack gives the screen the reference it needs to show the button.
  back->SetActive(false);
  ui->goBtnBack = back;
  return ui;
}

Core::BaseUI* BuildShellPanel(eng::GameObject* canvas, Core::UIIndex index) {
  eng::GameObject* root = panel::Fill(canvas, Core::UIIndexName(index));
  auto* ui = root->AddComponent<Core::ShellUI>();
  ui->uiIndex = index;
  return ui;
}

Core::SoundManager* BuildSoundManager(eng::GameObject* parent) {
  eng::GameObject* go = eng::GameObject::Create("SoundManager", parent);
  go->AddComponent<eng::AudioSource>();
  auto* sm = go->AddComponent<Core::SoundManager>();
  using Core::SoundIndex;
  const std::pair<SoundIndex, const char*> table[] = {
      {SoundIndex::Click, "Sounds/sfx_click"},
      {SoundIndex::One, "Sounds/sfx_one"},
      {SoundIndex::Two, "Sounds/sfx_two"},
      {SoundIndex::Three, "Sounds/sfx_three"},
      {SoundIndex::Go, "Sounds/sfx_go"},
      {SoundIndex::SoundMenu, "Sounds/menu_theme"},
      {SoundIndex::GameOver, "Sounds/sfx_gameover"},
      {SoundIndex::MissNote, "Sounds/sfx_miss_0"},
      {SoundIndex::ConfirmMenu, "Sounds/sfx_confirm"},
      {SoundIndex::Victory, "Sounds/sfx_victory"},
  };
  for (auto& [index, path] : table)
    sm->soundFXItems.push_back({index, eng::Resources::Load<eng::AudioClip>(path)});
  // Has to come after the loop, once soundFXItems holds the clips.
  sm->BuildSoundTable();
  return sm;
}

}  // namespace Scenes
