/*
 * Lays out the song-selection screen and its featured-song popup in code and hands the finished
 * parts to the screen components through their fields. BuildCard makes one song row; the screen
 * builder makes the first 20 and leaves a callback in addCard for more. Creation order matters
 * twice: later siblings draw over earlier ones, and a component has to exist before a button can
 * be bound to it. Clicks reach the components through handles that are tested first.
 * AddSelectWeekPanels builds the screen before the popup, which takes a pointer to it.
 */
#include "scenes/panels/select_week_panel.h"

#include <functional>
#include <string>

#include "content/catalogue/config_gameplay.h"
#include "menus/banner/banner_safe_area.h"
#include "menus/select_week/song_list_scroll.h"
#include "scenes/panels/panel_util.h"

namespace Scenes {

namespace {

using namespace panel;

constexpr int kCards = 20;  // the largest mode has 19 songs; the hot list needs 20
constexpr float kCardSpacing = 260;
constexpr float kListTop = 600, kListBottom = -680;

// Calls that pass a lambda have to spell out T, since it can't be deduced through std::function;
// with T given, a lambda or a member function such as &UI::OnRateClick converts to onClick.
template <class T>
eng::Button* Button(eng::GameObject* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                    const std::string& sprite, T* target, std::function<void(T&)> onClick) {
  eng::GameObject* go = Rect(parent, name, pos, size);
  AddImage(go, sprite);
  auto* button = go->AddComponent<eng::Button>();
  // The listener keeps a handle rather than the raw target and tests it on each click, so a tap
  // after the component is gone does nothing.
  eng::Handle<T> self(target);
  button->onClick.AddListener([self, onClick] {
    if (self) onClick(*self);
  });
  return button;
}

eng::Text* Label(eng::GameObject* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                 const std::string& text, int fontSize) {
  return AddText(Rect(parent, name, pos, size), text, fontSize);
}

// A badge in the button's top-right corner.
eng::GameObject* Badge(eng::Button* button) {
  // On a 130-wide button, whose half is 65, a badge 56 wide centred at 50 spans 22 to 78 and hangs
  // 13 units over the corner. It ignores raycasts to leave the tap to the button, and starts
  // hidden.
  eng::GameObject* badge = Rect(&button->gameObject(), "notify", {50, 50}, {56, 56});
  AddImage(badge, "UI/Common/badge_notify")->raycastTarget = false;
  badge->SetActive(false);
  return badge;
}

// Builds the row at index i. Its two full-size layers, goPlay and goBought, use the same area, so
// they are meant to show one at a time; the card starts with goPlay on. Nothing here adds the item
// to songItems, so the caller has to store it.
Core::SongItem* BuildCard(eng::GameObject* content, int i) {
  eng::GameObject* card =
      Rect(content, "SongItem" + std::to_string(i), {0, -kCardSpacing * i}, {960, 250});
  // Anchored and pivoted at the top centre, so y places the card's top edge below the content's
  // top: card 3 sits at -780. Cards are 250 high on a pitch of 260, which leaves gaps of 10.
  card->transform().anchorMin = card->transform().anchorMax = {0.5f, 1};
  card->transform().pivot = {0.5f, 1};
  AddImage(card, "UI/SongSelect/card_frame_0");
  auto* item = card->AddComponent<Core::SongItem>();
  // Push order is the index: frames 0 to 2 here, and easy 0, normal 1, hard 2 in the list below.
  for (int f = 0; f < 3; ++f)
    item->lsFrames.push_back(LoadSprite("UI/SongSelect/card_frame_" + std::to_string(f)));
  for (const char* d : {"easy", "normal", "hard"})
    item->lsSpriteDifficults.push_back(LoadSprite(std::string("UI/Difficulty/label_") + d));
  item->loading = LoadSprite("UI/SongSelect/card_loading");

  item->imgIcon = AddImage(Rect(card, "imgIcon", {-349, 0}, {190, 190}));
  item->imgIcon->raycastTarget = false;
  item->txtNameSong = Label(card, "txtNameSong", {40, 70}, {560, 70}, "", 48);
  item->txtScore = Label(card, "txtScore", {40, 15}, {420, 50}, "Score: 0", 30);
  item->txtInfo = Label(card, "txtInfo", {40, 110}, {560, 30}, "", 24);
  item->txtInfo->gameObject().SetActive(false);
  eng::Button* info =
      Button<Core::SongItem>(card, "btnInfo", {-440, 90}, {70, 70}, "UI/Common/btn_round", item,
                             [](Core::SongItem& s) { s.OnInfoClick(); });
  Label(&info->gameObject(), "txtI", {0, 0}, {60, 60}, "i", 40);
  item->goInfo = &info->gameObject();
  item->goInfo->SetActive(false);
  eng::GameObject* offset = Rect(card, "goOffset", {410, 90}, {140, 60});
  struct OffsetButton {
    const char* name;
    float x;
    int step;
    const char* label;
  };
  for (const OffsetButton& o :
       {OffsetButton{"btnOffsetDown", -35, -5, "-"}, OffsetButton{"btnOffsetUp", 35, 5, "+"}}) {
    // Copied out of o because the listener outlives the temporary array the loop walks; a captured
    // reference would dangle.
    const int step = o.step;
    eng::Button* b =
        Button<Core::SongItem>(offset, o.name, {o.x, 0}, {60, 60}, "UI/Common/btn_round", item,
                               [step](Core::SongItem& s) { s.OnOffsetClick(step); });
    Label(&b->gameObject(), "txt", {0, 0}, {50, 50}, o.label, 40);
  }
  item->goOffset = offset;
  offset->SetActive(false);

  eng::GameObject* play = Rect(card, "goPlay", {0, 0}, {960, 250});
  Button<Core::SongItem>(play, "btnDifficultLeft", {-150, -65}, {90, 90}, "UI/Common/arrow_left",
                         item, [](Core::SongItem& s) { s.OnDifficultClick(-1); });
  item->imgDifficult =
      AddImage(Rect(play, "imgDifficult", {-20, -65}, {180, 64}), "UI/Difficulty/label_easy");
  item->txtDifficult = Label(play, "txtDifficult", {-20, -65}, {200, 64}, "", 30);
  item->txtDifficult->gameObject().SetActive(false);
  Button<Core::SongItem>(play, "btnDifficultRight", {110, -65}, {90, 90}, "UI/Common/arrow_right",
                         item, [](Core::SongItem& s) { s.OnDifficultClick(1); });
  Button<Core::SongItem>(play, "btnPlay", {340, -55}, {240, 110}, "UI/SongSelect/btn_play", item,
                         [](Core::SongItem& s) { s.OnPlayClick(); });
  // The rate above the play button, and whether the pitch keeps at it under the picture.
  Button<Core::SongItem>(play, "btnRateDown", {262, 20}, {46, 46}, "UI/Common/arrow_left", item,
                         [](Core::SongItem& s) { s.OnRateClick(-1); });
  // The arrows are 46 wide at 262 and 418, leaving 285 to 395 between them, which is exactly this
  // label's 110.
  item->txtRate = Label(play, "txtRate", {340, 20}, {110, 46}, "1.00x", 30);
  Button<Core::SongItem>(play, "btnRateUp", {418, 20}, {46, 46}, "UI/Common/arrow_right", item,
                         [](Core::SongItem& s) { s.OnRateClick(1); });
  eng::Button* pitch =
      Button<Core::SongItem>(play, "btnKeepPitch", {-349, -106}, {200, 36}, "UI/Common/btn_blue",
                             item, [](Core::SongItem& s) { s.OnKeepPitchClick(); });
  item->txtKeepPitch = Label(&pitch->gameObject(), "Text", {0, 0}, {190, 34}, "Pitch: follows", 22);
  item->goKeepPitch = &pitch->gameObject();
  item->goPlay = play;

  // btnAds below has the place and size of btnPlay, so this layer starts hidden; with both layers
  // on, the two buttons would lie on top of each other.
  eng::GameObject* locked = Rect(card, "goBought", {0, 0}, {960, 250});
  eng::Button* buy =
      Button<Core::SongItem>(locked, "btnBuy", {80, -55}, {240, 110}, "UI/SongSelect/btn_buy", item,
                             [](Core::SongItem& s) { s.OnBuyClick(); });
  item->txtPrice = Label(&buy->gameObject(), "txtPrice", {30, 0}, {150, 80}, "0", 44);
  Button<Core::SongItem>(locked, "btnAds", {340, -55}, {240, 110}, "UI/SongSelect/btn_ads", item,
                         [](Core::SongItem& s) { s.OnAdsClick(); });
  item->goBought = locked;
  locked->SetActive(false);
  return item;
}

eng::Animator* HubPreview(eng::GameObject* parent, const std::string& name, eng::Vec2 pos) {
  eng::GameObject* go = Rect(parent, name, pos, {130, 150});
  go->AddComponent<eng::Image>()->raycastTarget = false;
  return go->AddComponent<eng::Animator>();
}

}  // namespace

Core::UISelectWeek* BuildUISelectWeekPanel(eng::GameObject* canvas) {
  using UI = Core::UISelectWeek;
  eng::GameObject* root = Fill(canvas, "UISelectWeek");
  AddImage(Fill(root, "bg"), "UI/SongSelect/bg");
  auto* ui = root->AddComponent<UI>();
  ui->uiIndex = Core::UIIndex::UISelectWeek;

  // The list first: the bars drawn after it cover cards scrolled out of its window.
  const float listHeight = kListTop - kListBottom;
  // With the constants 600 and -680 this is 1280 high and centred at y -40, so its edges meet the
  // lower edge of the top bar and the upper edge of the bottom bar. About 4.9 cards fit at a pitch
  // of 260.
  eng::GameObject* list =
      Rect(root, "listSongs", {0, (kListTop + kListBottom) / 2}, {1000, listHeight});
  AddImage(list)->color = eng::Color::Clear();  // a drag may start between two cards
  eng::GameObject* content = Rect(list, "Content", {0, 0}, {1000, listHeight});
  content->transform().anchorMin = content->transform().anchorMax = {0.5f, 1};
  content->transform().pivot = {0.5f, 1};
  for (int i = 0; i < kCards; ++i) ui->songItems.emplace_back(BuildCard(content, i));
  eng::Handle<eng::GameObject> column(content);
  eng::Handle<UI> list_(ui);
  // Builds a card at the next free index, so the 21st gets index 20 and y -5200. It doesn't append
  // the card: the caller must add it to songItems before asking again, or the next one gets the
  // same place. It returns null once the screen or the column is gone.
  ui->addCard = [column, list_]() -> Core::SongItem* {
    if (!column || !list_) return nullptr;
    return BuildCard(column.get(), static_cast<int>(list_->songItems.size()));
  };
  ui->txtMySongsEmpty = Label(list, "txtMySongsEmpty", {0, 0}, {900, 400}, "", 36);
  ui->txtMySongsEmpty->gameObject().SetActive(false);
  auto* scroll = list->AddComponent<Core::SongListScroll>();
  scroll->content = content;
  // The same constants that placed the cards; a different spacing here would make the scrolling
  // disagree with the layout.
  scroll->cardSpacing = kCardSpacing;
  scroll->viewportHeight = listHeight;
  ui->listScroll = scroll;

  eng::GameObject* top = Rect(root, "topBar", {0, 780}, {1080, 360});
  top->AddComponent<eng::Image>()->color = {0.14f, 0.10f, 0.21f, 1};
  ui->girlAnimator = HubPreview(top, "imgGirl", {-450, 70});
  ui->boyAnimator = HubPreview(top, "imgBoy", {-310, 70});
  // Room for a seven-digit balance on one line, read from the coin rightwards.
  AddImage(Rect(top, "imgCoin", {-190, 110}, {80, 80}), "UI/Common/coin")->raycastTarget = false;
  ui->txtCoin = Label(top, "txtCoin", {-5, 110}, {270, 80}, "0", 52);
  ui->txtCoin->alignment = eng::Text::Align::Left;
  eng::Button* vibrate = Button<UI>(top, "btnVibrate", {190, 110}, {110, 110},
                                    "UI/Common/icon_vibrate_on", ui, &UI::OnVibrateClick);
  ui->imgVibrate = vibrate->GetComponent<eng::Image>();
  ui->spriteVibrateOn = LoadSprite("UI/Common/icon_vibrate_on");
  ui->spriteVibrateOff = LoadSprite("UI/Common/icon_vibrate_off");
  Button<UI>(top, "btnRate", {320, 110}, {110, 110}, "UI/Common/btn_rate", ui, &UI::OnRateClick);
  Button<UI>(top, "btnOption", {450, 110}, {110, 110}, "UI/Common/btn_settings", ui,
             &UI::OnOptionClick);
  Button<UI>(top, "btnClose", {450, -5}, {110, 110}, "UI/Common/btn_back", ui,
             [](UI& s) { s.OnCloseClick(); });

  // Together with the hot tab at 405 these make a row with a step of 270; tabs 250 wide leave gaps
  // of 20 and end at 530, inside the bar's half width of 540.
  const float tabX[] = {-405, -135, 135};
  for (int m = 0; m < 3; ++m) {
    eng::Button* tab = Button<UI>(top, "btnMode" + std::to_string(m), {tabX[m], -120}, {250, 100},
                                  "UI/SongSelect/tab_mode_" + std::to_string(m), ui,
                                  [m](UI& s) { s.OnSelectMode(m); });
    // A child of the tab, so drawn over it, and 8 units larger on each side. Raycasts are off to
    // leave taps to the tab. Its place in lsImgSelectModes is the mode number m.
    eng::GameObject* marker = Rect(&tab->gameObject(), "imgSelect", {0, 0}, {266, 116});
    AddImage(marker, "UI/SongSelect/tab_marker")->raycastTarget = false;
    ui->lsImgSelectModes.emplace_back(marker);
  }
  eng::Button* hot = Button<UI>(top, "btnNewHot", {405, -120}, {250, 100}, "UI/SongSelect/tab_hot",
                                ui, &UI::OnNewHotClick);
  eng::GameObject* hotMarker = Rect(&hot->gameObject(), "imgSelect", {0, 0}, {266, 116});
  AddImage(hotMarker, "UI/SongSelect/tab_marker")->raycastTarget = false;
  ui->goSelectHot = hotMarker;
  eng::Button* mine = Button<UI>(top, "btnMySongs", {150, -5}, {300, 90}, "UI/Common/btn_purple",
                                 ui, &UI::OnMySongsClick);
  Label(&mine->gameObject(), "txtMySongs", {0, 0}, {280, 80}, "MY SONGS", 40);
  eng::GameObject* mineMarker = Rect(&mine->gameObject(), "imgSelect", {0, 0}, {316, 106});
  AddImage(mineMarker, "UI/SongSelect/tab_marker")->raycastTarget = false;
  ui->goSelectMySongs = mineMarker;
  eng::Button* report = Button<UI>(top, "btnImportReport", {-100, -5}, {200, 80},
                                   "UI/Common/btn_blue", ui, &UI::OnImportReportClick);
  Label(&report->gameObject(), "txtImportReport", {0, 0}, {190, 70}, "REPORT", 34);
  ui->btnImportReport = &report->gameObject();
  ui->btnImportReport->SetActive(false);

  eng::GameObject* bottom = Rect(root, "bottomBar", {0, -820}, {1080, 280});
  bottom->AddComponent<Core::BannerSafeArea>();  // above the advert banner's strip
  bottom->AddComponent<eng::Image>()->color = {0.14f, 0.10f, 0.21f, 1};
  Button<UI>(bottom, "btnSkin", {-430, 0}, {130, 130}, "UI/Common/icon_skin", ui, &UI::OnSkinClick);
  ui->notifySpin = Badge(Button<UI>(bottom, "btnLuckyDraw", {-270, 0}, {130, 130},
                                    "UI/Common/icon_wheel", ui, &UI::OnLuckyDrawClick));
  // Badge names its object "notify" whatever the button, so the two are renamed to tell them
  // apart.
  ui->notifySpin->setName("notifySpin");
  ui->notifyReward = Badge(Button<UI>(bottom, "btnRewardLogin", {-110, 0}, {130, 130},
                                      "UI/Common/icon_calendar", ui, &UI::OnRewardLoginClick));
  ui->notifyReward->setName("notifyReward");
  Button<UI>(bottom, "btnRating", {50, 0}, {130, 130}, "UI/Common/icon_star", ui,
             &UI::OnRatingClick);
  Button<UI>(bottom, "btnSelectWeek", {210, 0}, {130, 130}, "UI/Common/icon_hot", ui,
             &UI::OnSelectWeekClick);
  // Bound to the scroll component, which therefore has to be built first. Turning the left arrow
  // by -90 degrees takes its direction (-1, 0) to (0, 1), which is up; the right arrow ends up
  // pointing down.
  eng::Button* up = Button<Core::SongListScroll>(
      bottom, "btnScrollUp", {420, 60}, {90, 90}, "UI/Common/arrow_left", scroll,
      [](Core::SongListScroll& s) { s.OnScrollClick(-1); });
  up->transform().localEulerAngles = {0, 0, -90};
  eng::Button* down = Button<Core::SongListScroll>(
      bottom, "btnScrollDown", {420, -60}, {90, 90}, "UI/Common/arrow_right", scroll,
      [](Core::SongListScroll& s) { s.OnScrollClick(1); });
  down->transform().localEulerAngles = {0, 0, -90};

  // Over everything: what the import made of the songs folders, closed by a tap anywhere.
  eng::GameObject* popup = Fill(root, "goImportReport");
  // As the last child of root the popup draws over both bars. This full-screen image gives the
  // button its tap area, and the panel has raycasts off so that it doesn't take those taps.
  AddImage(popup)->color = {0, 0, 0, 0.75f};
  popup->AddComponent<eng::Button>()->onClick.AddListener([self = eng::Handle<UI>(ui)] {
    if (self) self->HideImportReport();
  });
  AddImage(Rect(popup, "imgPanel", {0, 0}, {1000, 1500}), "UI/Common/panel_large")->raycastTarget =
      false;
  ui->txtImportReport = Label(popup, "txtReport", {0, 0}, {920, 1400}, "", 26);
  ui->txtImportReport->alignment = eng::Text::Align::Left;
  ui->goImportReport = popup;
  popup->SetActive(false);
  return ui;
}

Core::UiNotyNewSong* BuildUINotyNewSongPanel(eng::GameObject* canvas, Core::UISelectWeek* parent) {
  using UI = Core::UiNotyNewSong;
  eng::GameObject* root = Fill(canvas, "UINotyNewSong");
  Fill(root, "imgDim")->AddComponent<eng::Image>()->color = {0, 0, 0, 0.6f};
  auto* ui = root->AddComponent<UI>();
  ui->uiIndex = Core::UIIndex::UINotyNewSong;
  // These indices and the lookup below use the same constants, so the picture and name shown match
  // the song the component holds.
  ui->indexMod = FeaturedSong::kMode;
  ui->indexWeek = FeaturedSong::kWeek;
  ui->indexSong = FeaturedSong::kSong;
  ui->parent = parent;

  eng::GameObject* panel = Rect(root, "imgPanel", {0, 0}, {900, 1000});
  AddImage(panel, "UI/Common/panel_medium");
  Label(panel, "txtTitle", {0, 420}, {760, 100}, "HOT NEW SONG!", 64);
  // A null result is handled at each use below, so the popup still gets built, without a picture
  // path or a name.
  const Core::GamePlaySongData* song = Core::ConfigGameplay::ConfigSongData(
      FeaturedSong::kMode, FeaturedSong::kWeek, FeaturedSong::kSong);
  AddImage(Rect(panel, "imgIcon", {0, 140}, {320, 320}), song ? song->characterPath : "")
      ->raycastTarget = false;
  const eng::Color ink{0x23 / 255.0f, 0x1a / 255.0f, 0x36 / 255.0f, 1};  // on the light panel
  Label(panel, "txtNameSong", {0, -90}, {760, 80}, song ? song->nameSong : "", 56)->color = ink;
  Label(panel, "txtInfo", {0, -170}, {760, 60}, "Watch a video to play it now!", 38)->color = ink;
  // Same centre as the play button, which is made later and is larger, 360 by 140 against 128
  // square, so the spinner stays covered while that button is active.
  ui->imgLoading = AddImage(Rect(panel, "imgLoading", {0, -330}, {128, 128}), "UI/Common/spinner");
  eng::Button* play =
      Button<UI>(panel, "btPlay", {0, -330}, {360, 140}, "UI/Common/btn_ads", ui, &UI::OnAdsClick);
  Label(&play->gameObject(), "txtPlay", {40, 0}, {260, 100}, "PLAY", 52);
  ui->btPlay = play;
  Button<UI>(panel, "btnClose", {390, 440}, {110, 110}, "UI/Common/btn_close", ui, &UI::Hide);
  return ui;
}

void AddSelectWeekPanels(eng::GameObject* canvas, Core::UIManager* screens) {
  // The popup needs the screen as its parent, so the screen comes first; as the later sibling on
  // the canvas, the popup also draws above it.
  Core::UISelectWeek* selectWeek = BuildUISelectWeekPanel(canvas);
  screens->lsUI.emplace_back(selectWeek);
  screens->lsUI.emplace_back(BuildUINotyNewSongPanel(canvas, selectWeek));
}

}  // namespace Scenes
