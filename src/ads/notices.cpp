/*
 * Shows and hides the notice overlays, obtaining each through Overlay with its built-in template.
 * The unavailable-advert and progress notices end on a timer, while the loading and network ones
 * stay until they are told to hide. Progress messages wait in a queue whose front is the one on
 * screen.
 */
#include "ads/notices.h"

#include "framework/game_messages.h"
#include "framework/game_utils.h"
#include "framework/player_notice.h"
#include "platform/engine/ui.h"

namespace Kestrune {

namespace {

void RaiseConnected(bool connected) {
  GameMessages::InternetMessage message;
  message.isConnected = connected;
  GameUtils::RaiseMessage(message);
}

}  // namespace

void AdsNotAvailable::Show() {
  eng::GameObject* go = Overlay(notice::DefaultAdsNotAvailableTemplate());
  if (!go) return;
  go->SetActive(true);
  // A repeated Show restarts the full duration; otherwise the earlier timer would hide the notice
  // too soon.
  timer.Dispose();
  eng::Handle<AdsNotAvailable> self(this);
  timer = eng::rx::Timer(timeDuration).Subscribe([self](const int64_t&) {
    if (self) self->Hide();
  });
  timer.AddTo(this);
}

void AdsNotAvailable::Hide() {
  if (obj) obj->SetActive(false);
}

void LoadingAdsCanvas::ShowLoading() {
  if (eng::GameObject* go = Overlay(notice::DefaultLoadingAdsTemplate())) go->SetActive(true);
}

void LoadingAdsCanvas::HideLoading() {
  if (obj) obj->SetActive(false);
}

void InternetNotAvailable::ShowLoading() {
  eng::GameObject* go = Overlay(notice::DefaultInternetNotAvailableTemplate());
  // An overlay that is already visible returns here, so repeated calls raise the disconnected
  // message once.
  if (!go || go->activeSelf()) return;
  go->SetActive(true);
  RaiseConnected(false);
}

void ProgressNotice::Show(const std::string& text) {
  queue_.push_back(text);
  // A size of 1 after the push means nothing was on screen. Otherwise the text waits for Next.
  if (queue_.size() == 1) ShowFront();
}

void ProgressNotice::ShowFront() {
  eng::GameObject* go = Overlay(notice::DefaultProgressNoticeTemplate());
  if (!go || queue_.empty()) return;
  if (eng::GameObject* message = go->Find("imgPanel/txtMessage"))
    if (auto* text = message->GetComponent<eng::Text>()) text->text = queue_.front();
  if (eng::GameObject* panel = go->Find("imgPanel"))
    if (auto* button = panel->GetComponent<eng::Button>()) {
      // The same overlay serves every message, so without this each one would add a listener and a
      // single press would skip several.
      button->onClick.RemoveAllListeners();
      eng::Handle<ProgressNotice> self(this);
      button->onClick.AddListener([self] {
        if (self) self->Next();
      });
    }
  go->SetActive(true);
  timer.Dispose();
  eng::Handle<ProgressNotice> self(this);
  timer = eng::rx::Timer(timeDuration).Subscribe([self](const int64_t&) {
    if (self) self->Next();
  });
  timer.AddTo(this);
}

void ProgressNotice::Next() {
  // Both the timer and a press lead here; disposing the timer stops it from also skipping the
  // following message.
  timer.Dispose();
  if (!queue_.empty()) queue_.pop_front();
  if (!queue_.empty()) return ShowFront();
  if (obj) obj->SetActive(false);
}

void InstallProgressNotice() {
  PlayerNotice::SetShower([](const std::string& text) {
    if (auto* notice = ProgressNotice::Instance()) notice->Show(text);
  });
}

void InternetNotAvailable::HideLoading() {
  // Reports the connection as restored only if the overlay was actually up.
  if (!obj || !obj->activeSelf()) return;
  obj->SetActive(false);
  RaiseConnected(true);
}

}  // namespace Kestrune
