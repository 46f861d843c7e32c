/*
 * Places a song's custom levels on the stage and plays its theme steps as the music advances. Set
 * must come first, since it gives each add-on the step counter that Update reads and advances.
 * Start records what it places, and Clear destroys exactly that, leaving the add-ons and their
 * counters as they are.
 */
#include "gameplay/addons/level_addons.h"

#include <string>

#include "gameplay/stage/character_data_binding.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/resources.h"

namespace Core {

void LevelAddons::Set(AddonList addons) {
  addons_ = std::move(addons);
  steps_.assign(addons_.size(), 0);
}

void LevelAddons::Start(eng::GameObject& stage, const std::function<void()>& unloadCharacters) {
  // Copy: unloading the characters may replace the add-ons meanwhile.
  const AddonList addons = addons_;
  for (auto& addon : addons) {
    auto* custom = dynamic_cast<const AddonCustomLevel*>(addon.get());
    if (!custom) continue;
    std::shared_ptr<eng::Prefab> prefab = custom->path.LoadObject<eng::Prefab>();
    // Runs before the level is instantiated, so the old characters are told to go before the new
    // stage content appears.
    if (custom->isUnloadCharacter) unloadCharacters();
    if (prefab) placed_.emplace_back(eng::Instantiate(*prefab, &stage));
  }
}

void LevelAddons::Update(float music, CharacterDataBinding* boss, eng::SpriteRenderer& background) {
  for (size_t i = 0; i < addons_.size(); ++i) {
    const AddonData& data = *addons_[i];
    if (data.addOnType != AddonData::AddOnType::ChangeTheme) continue;
    auto* theme = dynamic_cast<const AddonChangeTheme*>(&data);
    if (!theme) continue;
    // One step per add-on and call: after a jump in the music, overdue steps catch up over
    // successive calls.
    const int k = steps_[i];
    if (k >= static_cast<int>(theme->data.size())) continue;
    const auto& step = theme->data[k];
    if (!(music > step.time)) continue;
    // Moving on first means the step never repeats, even without a boss.
    steps_[i] = k + 1;
    if (!step.animatorPath.empty() && boss) boss->SetAnimator(step.animatorPath, false);
    if (!step.backgroundPath.empty())
      background.sprite = eng::Resources::Load<eng::Sprite>(step.backgroundPath);
    eng::Debug::Log("đây là: Invoke addon tại thời điểm: " + std::to_string(step.time));
  }
}

void LevelAddons::Clear() {
  for (auto& go : placed_)
    if (go) eng::Destroy(go.get());
  placed_.clear();
}

}  // namespace Core
