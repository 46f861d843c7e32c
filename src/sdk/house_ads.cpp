/*
 * Builds the full-screen advert and the banner out of engine objects and answers what is on
 * screen. HouseAdsState, a service of the current runtime, holds handles to both, the picture
 * turns and the random source. ShowHouseAd builds a HouseAdScreen from a request; its Update then
 * adds up time, pays the reward and refreshes the countdown, and Close tears it down and tells the
 * caller. The banner is independent of this: it has no say in whether an advert can open.
 */
#include "sdk/house_ads.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render.h"
#include "platform/engine/resources.h"
#include "platform/engine/runtime.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace sdk {

namespace {

// Above every screen, dialog and notice of the game.
constexpr int kFullScreenOrder = 1000;
constexpr int kBannerOrder = 900;
// The house adverts promote the game's own songs and skins; pictures come with the content.
constexpr const char* kCards[] = {"UI/HouseAds/song_0", "UI/HouseAds/song_1", "UI/HouseAds/song_2",
                                  "UI/HouseAds/skin_0", "UI/HouseAds/skin_1"};
constexpr const char* kBanners[] = {"UI/HouseAds/banner_0", "UI/HouseAds/banner_1"};

eng::GameObject* Rect(eng::GameObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->transform().isRect = true;
  go->transform().anchoredPosition = pos;
  go->transform().sizeDelta = size;
  return go;
}

eng::Text* Caption(eng::GameObject* parent, const char* name, eng::Vec2 pos, int size) {
  auto* t = Rect(parent, name, pos, {960, 100})->AddComponent<eng::Text>();
  t->fontSize = size;
  return t;
}

class HouseAdScreen;

struct HouseAdsState : eng::RuntimeService {
  eng::Handle<HouseAdScreen> screen;
  eng::Handle<eng::GameObject> banner;
  bool bannerBottom = true;
  int cardTurn = 0, bannerTurn = 0;
  bool seeded = false;
  std::mt19937_64 random;
};
HouseAdsState& HouseState() { return eng::Runtime::Current().Service<HouseAdsState>(); }

class HouseAdScreen : public eng::Component {
 public:
  HouseAdRequest request;
  double elapsed = 0;
  bool rewarded = false;
  bool closed = false;
  eng::Handle<eng::Text> txtCountdown;
  eng::Handle<eng::Button> btnClose;

  bool Rewarded() const { return request.kind == "rewarded"; }
  double SecondsLeft() const {
    // With length 5, closableAfter 3 and 2.4 s elapsed, a rewarded advert has 2.6 s left and
    // another kind 0.6 s; Refresh rounds these up to 3 and 1.
    const double until = Rewarded() ? request.length : request.closableAfter;
    return std::max(0.0, until - elapsed);
  }
  bool Closable() const {
    return Rewarded() || elapsed >= request.closableAfter || request.length <= 0;
  }

  void Update() override {
    if (closed) return;
    elapsed += eng::Time::unscaledDeltaTime();
    if (Rewarded() && !rewarded && elapsed >= request.length) {
      // Set ahead of the callback, so the reward is paid once and a Close from inside onRewarded
      // already reports true.
      rewarded = true;
      if (request.onRewarded) request.onRewarded();
    }
    // A length of 0 gets here on the first Update, after a rewarded advert has been paid above, so
    // onClosed receives true.
    if (request.length <= 0) {
      Close();
      return;
    }
    Refresh();
  }

  void Refresh() {
    if (btnClose) btnClose->interactable = Closable();
    if (!txtCountdown) return;
    const int left = static_cast<int>(std::ceil(SecondsLeft()));
    if (Rewarded())
      txtCountdown->text = rewarded ? "Reward earned: close to collect"
                                    : "Watch " + std::to_string(left) + " s more for the reward";
    else
      txtCountdown->text =
          Closable() ? "You can close the advert" : "Close in " + std::to_string(left) + " s";
  }

  void Close() {
    if (closed) return;
    // Set first so that a second or nested Close does nothing, and so that onClosed may call
    // ShowHouseAd, which treats a closed screen as gone.
    closed = true;
    // Copied out because the request belongs to the component being destroyed.
    auto onClosed = request.onClosed;
    // Only a rewarded advert can report false, for example when closed after 4 of its 5 seconds.
    const bool watched = Rewarded() ? rewarded : true;
    eng::Destroy(&gameObject());
    if (onClosed) onClosed(watched);
  }
};

eng::GameObject* BuildScreen(HouseAdScreen*& screenOut, const HouseAdRequest& request) {
  auto& st = HouseState();
  eng::GameObject* root = eng::GameObject::Create("HouseAd");
  root->MarkPersistent();
  root->AddComponent<eng::Canvas>()->sortingOrder = kFullScreenOrder;
  eng::GameObject* dim = eng::GameObject::Create("imgDim", root);
  dim->transform().StretchToParent();
  dim->AddComponent<eng::Image>()->color = {0.05f, 0.03f, 0.1f, 1};
  // Pictures take turns: with five cards, the sixth advert shows song_0 again.
  const char* card = kCards[st.cardTurn++ % std::size(kCards)];
  eng::GameObject* cardGo = Rect(root, "btnCard", {0, 120}, {960, 1280});
  cardGo->AddComponent<eng::Image>()->sprite = eng::Resources::Load<eng::Sprite>(card);
  auto* click = cardGo->AddComponent<eng::Button>();
  // An app-open advert also shows on a first run: it greets nobody "back".
  Caption(root, "txtKind", {0, 860}, 44)->text =
      request.kind == "rewarded" ? "Rewarded advert" : "Advert";
  auto* screen = root->AddComponent<HouseAdScreen>();
  // A copy, so the caller's request need not outlive ShowHouseAd.
  screen->request = request;
  screen->txtCountdown = Caption(root, "txtCountdown", {0, -640}, 46);
  eng::GameObject* close = Rect(root, "btnClose", {440, 860}, {120, 120});
  close->AddComponent<eng::Image>()->sprite =
      eng::Resources::Load<eng::Sprite>("UI/Common/btn_close");
  auto* closeBtn = close->AddComponent<eng::Button>();
  screen->btnClose = closeBtn;
  eng::Handle<HouseAdScreen> self(screen);
  closeBtn->onClick.AddListener([self] {
    if (self) self->Close();
  });
  // The card's PLAY takes the player back to the game once the advert may go (a rewarded one
  // once it has paid); before that the countdown under it says how long.
  click->onClick.AddListener([self] {
    if (!self) return;
    // The callback may itself close the advert, so the handle is tested again below before it is
    // used.
    if (self->request.onClicked) self->request.onClicked();
    if (self && (self->Rewarded() ? self->rewarded : self->Closable())) self->Close();
  });
  screen->Refresh();
  screenOut = screen;
  return root;
}

}  // namespace

bool ShowHouseAd(const HouseAdRequest& request) {
  auto& st = HouseState();
  if (st.screen && !st.screen->closed) return false;
  HouseAdScreen* screen = nullptr;
  BuildScreen(screen, request);
  // Stored before onShown runs, so CurrentHouseAd already finds the advert from inside that
  // callback.
  st.screen = screen;
  if (request.onShown) request.onShown();
  return true;
}

std::optional<ShownAdvert> CurrentHouseAd() {
  auto& st = HouseState();
  if (!st.screen || st.screen->closed) return std::nullopt;
  const HouseAdScreen& s = *st.screen;
  return ShownAdvert{s.request.kind, s.request.placement, s.SecondsLeft(), s.Closable()};
}

void ShowHouseBanner(bool bottom) {
  auto& st = HouseState();
  // Later calls keep the strip and its picture and only move it; after HideHouseBanner the next
  // call builds a new one with the next picture.
  if (!st.banner) {
    eng::GameObject* root = eng::GameObject::Create("HouseBanner");
    root->MarkPersistent();
    root->AddComponent<eng::Canvas>()->sortingOrder = kBannerOrder;
    eng::GameObject* strip = eng::GameObject::Create("imgBanner", root);
    strip->transform().isRect = true;
    strip->transform().sizeDelta = {1080, kBannerHeight};
    strip->AddComponent<eng::Image>()->sprite =
        eng::Resources::Load<eng::Sprite>(kBanners[st.bannerTurn++ % std::size(kBanners)]);
    st.banner = root;
  }
  st.bannerBottom = bottom;
  eng::Transform& strip = *st.banner->transform().GetChild(0);
  // Anchor and pivot sit on the same edge, so at offset 0 the strip lies just inside it: 150 units
  // up from the bottom, or 150 down from the top.
  strip.anchorMin = strip.anchorMax = {0.5f, bottom ? 0.0f : 1.0f};
  strip.pivot = {0.5f, bottom ? 0.0f : 1.0f};
  strip.anchoredPosition = {0, 0};
  st.banner->SetActive(true);
}

void HideHouseBanner() {
  auto& st = HouseState();
  if (st.banner) eng::Destroy(st.banner.get());
  st.banner = {};
}

BannerState CurrentHouseBanner() {
  auto& st = HouseState();
  return BannerState{static_cast<bool>(st.banner) && st.banner->activeSelf(), st.bannerBottom,
                     kBannerHeight};
}

std::mt19937_64& StandInRandom() {
  auto& st = HouseState();
  if (!st.seeded) {
    st.seeded = true;
    // Seeded once per HouseAdsState. The same run seed gives the same draws, and the XOR keeps the
    // sequence apart from one seeded with the plain run seed.
    st.random.seed(eng::Runtime::Current().options().seed ^ 0x5eed'ad5ull);
  }
  return st.random;
}

bool Chance(double probability) {
  // Certain answers take no draw and leave the sequence where it was. A probability of 0.25 is
  // true for draws in [0, 0.25).
  if (probability <= 0) return false;
  if (probability >= 1) return true;
  return std::uniform_real_distribution<double>(0, 1)(StandInRandom()) < probability;
}

}  // namespace sdk
