// The session controller's add-on and named-event operations.
#include "gameplay/session/game_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/resources.h"

namespace Core {

void GameManager::InitAddon(const GamePlaySongData& song) {
  // Counters and add-ons share an index: indexAddon[i] is the next theme step of addonData[i], so
  // both must be replaced together.
  addonData = song.addonData;
  indexAddon.assign(addonData.size(), 0);
  load_.RequestAddons(addonData);
}

void GameManager::StartAddon() {
  // Copy: UnloadCharacter below empties nothing here, but add-ons may be replaced meanwhile.
  const AddonList addons = addonData;
  for (auto& addon : addons) {
    auto* custom = dynamic_cast<const AddonCustomLevel*>(addon.get());
    if (!custom) continue;
    std::shared_ptr<eng::Prefab> prefab;
    prefab = custom->path.LoadObject<eng::Prefab>();
    if (custom->isUnloadCharacter) UnloadCharacter();
    // Placed levels are remembered in pool, through which ClearPool later destroys them.
    if (prefab) pool.emplace_back(eng::Instantiate(*prefab, goGameplayContent.get()));
  }
}

// Runs at most one theme step per call, in list order. With steps at 10 and 12 and a first call at
// 15, this call runs the first and the next call the second. A step listed behind a later one
// waits for it.
void GameManager::Calculator(float time, int index, const AddonData& data) {
  if (data.addOnType != AddonData::AddOnType::ChangeTheme) return;
  auto* theme = dynamic_cast<const AddonChangeTheme*>(&data);
  if (!theme) return;
  const int k = indexAddon[index];
  if (k >= static_cast<int>(theme->data.size())) return;
  const auto& step = theme->data[k];
  // Strictly past: a step at 10 does not run when time is exactly 10.
  if (!(time > step.time)) return;
  // Counted before its effects, so a step is used up even when there is no boss or background to
  // change.
  indexAddon[index] = k + 1;
  if (!step.animatorPath.empty() && bossDatabinding)
    bossDatabinding->SetAnimator(step.animatorPath, false);
  if (!step.backgroundPath.empty() && bg)
    bg->sprite = eng::Resources::Load<eng::Sprite>(step.backgroundPath);
  eng::Debug::Log("đây là: Invoke addon tại thời điểm: " + std::to_string(step.time));
}

void GameManager::AddToAction(const std::string& key, std::function<void()> action) {
  auto it = actionsName.find(key);
  if (it == actionsName.end()) {
    it = actionsName.emplace(key, std::vector<std::function<void()>>{}).first;
    // The first registration of a name puts a logging handler in front, so the log line precedes
    // the real handlers.
    it->second.push_back([key] { eng::Debug::Log("Invoke " + key); });
  }
  it->second.push_back(std::move(action));
}

void GameManager::InvokeActionName(const std::string& key) {
  auto it = actionsName.find(key);
  if (it == actionsName.end()) return;
  // Copy: a handler may register more handlers under the same name.
  auto handlers = it->second;
  for (auto& h : handlers)
    if (h) h();
}

// Objects already destroyed elsewhere read as empty handles and are skipped.
void GameManager::ClearPool() {
  eventTime.clear();
  for (auto& go : pool)
    if (go) eng::Destroy(go.get());
  pool.clear();
}

}  // namespace Core
