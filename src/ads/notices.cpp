#include "ads/notices.h"

#include "framework/game_messages.h"
#include "framework/game_utils.h"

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
  if (!go || go->activeSelf()) return;
  go->SetActive(true);
  RaiseConnected(false);
}

void InternetNotAvailable::HideLoading() {
  if (!obj || !obj->activeSelf()) return;
  obj->SetActive(false);
  RaiseConnected(true);
}

}  // namespace Kestrune
