#include "menus/lucky_draw/ui_lucky_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/advertisements.h"
#include "content/catalogue/config_rewards.h"
#include "framework/timer.h"
#include "menus/lucky_draw/meta_screen.h"
#include "menus/select_week/ui_select_week.h"
#include "platform/engine/time.h"
#include "platform/tween.h"
#include "platform/wall_clock.h"
#include "ui_manager/ui_manager.h"

namespace Core {

std::string UILuckyDraw::FormatCountdown(double t) {
  // Written as a negated test so that NaN, which fails every comparison, becomes 0 along with
  // negative values.
  if (!(t >= 0)) t = 0;
  t = std::min(t, 359999.0);  // the casts below need a bounded value
  // For example, 7199 s gives 1 hour, 59 minutes and 59 seconds, shown as "1:59:59".
  const auto hours = static_cast<long long>(std::fmod(t / 3600, 60));
  const auto minutes = static_cast<long long>(t / 60) % 60;
  const auto seconds = static_cast<long long>(std::fmod(t, 60));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", hours, minutes, seconds);
  return buf;
}

// Segment 2 gives -(3600 + 120 + 30) = -3750, which is ten full turns plus 120 degrees beyond the
// rest angle of -30.
float UILuckyDraw::EndAngle(int index) { return -(3600 + kSegmentDegrees * index + 30); }

void UILuckyDraw::OnSetUp(UIParam*) {
  const GameSave* save = meta::Save();
  // No wait is longer than one countdown, whatever moment an edited save holds.
  timerCountdown = std::min((save ? save->CountdownLuckyDraw : 0) - wallclock::SecondsSince0001(),
                            ValueTimeCountdown);
  // Without a save the difference above is far below zero, so the spin is offered as free.
  isShowCountdown = timerCountdown > 0;
  // Shown at once so the popup never opens on a stale text.
  if (isShowCountdown)
    ShowCountdown();
  else if (txtCountdown)
    txtCountdown->text = kFreeText;
  if (btnFree) btnFree->interactable = !isShowCountdown;
  for (size_t i = 0; i < lsTextCoins.size(); ++i)
    if (lsTextCoins[i])
      lsTextCoins[i]->text =
          std::to_string(ConfigLuckyDraw::GetDailyLoginConfigData(static_cast<int>(i)).coin);
  if (imgDraw) imgDraw->transform().localEulerAngles = {0, 0, kRestAngle};
}

void UILuckyDraw::Update() {
  if (!isShowCountdown) return;
  timerCountdown -= eng::Time::deltaTime();
  if (timerCountdown > 0) {
    ShowCountdown();
    return;
  }
  timerCountdown = 0;
  isShowCountdown = false;
  if (txtCountdown) txtCountdown->text = kFreeText;
  if (btnFree) btnFree->interactable = true;
}

void UILuckyDraw::ShowCountdown() {
  if (txtCountdown) txtCountdown->text = FormatCountdown(timerCountdown);
}

void UILuckyDraw::OnFreeClick() {
  isAds = false;
  meta::PlayClick();
  // The next free moment is stored before the wheel turns, so it does not depend on the spin
  // reaching its end.
  if (GameSave* save = meta::Save())
    save->CountdownLuckyDraw = wallclock::SecondsSince0001() + ValueTimeCountdown;
  // Disabled by hand because `isShowCountdown` stays false until the reward appears; until then
  // Update returns early and cannot enable it again.
  if (btnFree) btnFree->interactable = false;
  Spin();
}

void UILuckyDraw::OnAdsClick() {
  isAds = true;
  meta::PlayClick();
  eng::Handle<UILuckyDraw> self(this);
  if (auto* ads = Kestrune::Ads::Advertisements::Instance())
    ads->ShowRewardedVideo(
        [self](bool earned) {
          if (!earned || !self) return;
          self->isAds = true;  // a free spin may have been started while the advert played
          self->Spin();
        },
        "");
}

void UILuckyDraw::Spin() {
  const float duration = wallclock::Random::Range(kMinSpinSeconds, kMaxSpinSeconds);
  if (imgDraw) imgDraw->transform().localEulerAngles = {0, 0, kRestAngle};
  const int index = wallclock::Random::Range(0, static_cast<int>(lsTextCoins.size()));
  // Each spin keeps its own prize and its own kind (free or advert); only the latest one
  // turns the wheel, so overlapping spins do not fight over it.
  const bool freeSpin = !isAds;
  const int serial = ++spinSerial_;
  pending_.push_back({serial, index});
  eng::Handle<UILuckyDraw> self(this);
  eng::tween::To(
      [self, serial](float z) {
        if (self && self->spinSerial_ == serial && self->imgDraw)
          self->imgDraw->transform().localEulerAngles = {0, 0, z};
      },
      kRestAngle, EndAngle(index), duration, &gameObject())
      .SetEase(eng::tween::Ease::InOutQuart)
      .OnComplete([self, serial, index, freeSpin] {
        if (self) self->OnSpinEnded(serial, index, freeSpin);
      });
}

void UILuckyDraw::OnSpinEnded(int serial, int index, bool freeSpin) {
  if (!gameObject().activeInHierarchy()) return;
  eng::Handle<UILuckyDraw> self(this);
  Kestrune::Timer::DelayedCall(
      kRewardDelay,
      [self, serial, index, freeSpin] {
        if (!self) return;
        auto& pending = self->pending_;
        const auto it =
            std::find_if(pending.begin(), pending.end(),
                         [serial](const PendingPrize& p) { return p.serial == serial; });
        if (it == pending.end()) return;  // paid when the screen closed
        pending.erase(it);
        RewardParam reward;
        reward.numberCoin = ConfigLuckyDraw::GetDailyLoginConfigData(index).coin;
        UIManager::Instance()->ShowUI(UIIndex::UIReward, &reward);
        if (freeSpin) {
          self->timerCountdown = ValueTimeCountdown;
          self->isShowCountdown = true;
          self->ShowCountdown();
        }
      },
      this);
}

void UILuckyDraw::PayPendingPrizes() {
  GameSave* save = meta::Save();
  if (pending_.empty() || !save) return;
  for (const PendingPrize& p : pending_)
    save->Coin += ConfigLuckyDraw::GetDailyLoginConfigData(p.index).coin;
  pending_.clear();
  ++spinSerial_;  // the closed wheel stops turning; it opens at rest
  meta::WriteSave();
}

void UILuckyDraw::OnCloseClick() {
  meta::PlayClick();
  // Closed while the wheel turns: the prize it was turning to is the player's all the same
  // (a free spin's timer has already restarted).
  PayPendingPrizes();
  BaseUI::OnCloseClick();
  UISelectWeek::RefreshShownCoins();
  meta::CloseInterstitial();
}

}  // namespace Core
