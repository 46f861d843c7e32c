/*
 * Connects the game to a Host and starts the song or demo that the flags ask for. Host::Start
 * calls InstallGame first, then CheckSongFlag, then loads the scene FirstScene names, and lets
 * AfterStart begin the song once that scene exists. ParseSong serves both the check and the start,
 * so the two read the flags alike. The driver gets its state fields and the "notes" command from
 * here, and they read live game objects at the moment they are asked. RunDemo then steps the
 * battle that AfterStart began.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/analytics_setup.h"
#include "app/host.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/catalogue/config_gameplay.h"
#include "content/import/song_library.h"
#include "framework/application_start.h"
#include "framework/build_settings.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/session/game_manager.h"
#include "platform/engine_all.h"
#include "scenes/main_scene.h"
#include "ui_manager/ui_manager.h"

namespace tugbeat::app {

namespace {
const char* StateName(Core::GameState s) {
  switch (s) {
    case Core::GameState::None:
      return "None";
    case Core::GameState::PauseGame:
      return "PauseGame";
    case Core::GameState::Playing:
      return "Playing";
    case Core::GameState::Ready:
      return "Ready";
    case Core::GameState::EndGame:
      return "EndGame";
  }
  // Reached only by a value outside the cases above; the switch has no default, so a compiler can
  // warn when a new state is left out.
  return "None";
}

// Takes its own copy of the text and lowers it, so "HARD", "hard" and "2" all give Hard. Empty
// text means the flag was not given and gives Normal; other words give nothing, which ParseSong
// turns into the error.
std::optional<Core::Difficult> ParseDifficulty(std::string text) {
  // tolower is undefined for negative values other than EOF, and a plain char can be negative,
  // hence the cast to unsigned char.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (text == "easy" || text == "0") return Core::Difficult::Easy;
  if (text == "normal" || text == "1" || text.empty()) return Core::Difficult::Normal;
  if (text == "hard" || text == "2") return Core::Difficult::Hard;
  return std::nullopt;
}

// These are the spellings ParseDifficulty reads, so a name taken from the state or the demo's
// output can go back into --difficulty.
const char* DifficultyName(Core::Difficult d) {
  switch (d) {
    case Core::Difficult::Easy:
      return "easy";
    case Core::Difficult::Normal:
      return "normal";
    case Core::Difficult::Hard:
      return "hard";
  }
  return "normal";
}

// Session fields for the driver's `state`.
// The songs of the songs folders, with the key of each chart that plays and the reason of
// each that does not.
void AddMySongsState(nlohmann::json& s) {
  // Made as an array from the start, so that no songs gives [] and not null.
  nlohmann::json list = nlohmann::json::array();
  for (const Core::Import::ImportedSong& song : Core::Import::SongLibrary::Songs()) {
    nlohmann::json charts = nlohmann::json::array(), refused = nlohmann::json::array();
    for (const auto& c : song.charts)
      charts.push_back({{"name", c.name},
                        {"meter", c.meter},
                        {"key", c.key},
                        {"notes", c.notes.size()},
                        {"notesPerSecond", c.NotesPerSecond()}});
    for (const auto& r : song.refused) refused.push_back({{"name", r.name}, {"reason", r.reason}});
    nlohmann::json entry = {{"file", song.file}, {"title", song.title}, {"artist", song.artist},
                            {"charts", charts},  {"refused", refused},  {"offset", song.offset}};
    // The key is there only for a song that failed, so a driver can test for its presence.
    if (!song.Ok()) entry["error"] = song.error;
    list.push_back(std::move(entry));
  }
  s["mySongs"] = std::move(list);
}

void AddSessionState(nlohmann::json& s) {
  auto* gm = eng::FindObjectOfType<Core::GameManager>();
  // Without a GameManager these fields are left out, not zeroed, so a reader must allow for their
  // absence. The screens below do not depend on it, and the save's fields need both the manager
  // and a loaded save.
  if (gm) {
    s["gameState"] = StateName(gm->State());
    s["score"] = gm->Score();
    s["misses"] = gm->Miss();
    s["combo"] = gm->score().Combo();
    s["health"] = gm->HealthValue();
    s["songTimer"] = gm->TimerSong();
    s["music"] = gm->MusicPosition();
    s["song"] = {{"mode", gm->Song().indexMod},
                 {"week", gm->Song().indexWeek},
                 {"song", gm->Song().indexSongOfWeek},
                 {"name", gm->Song().currentLevelName},
                 {"difficulty", DifficultyName(gm->Song().difficult)}};
    s["autoplay"] = gm->AutoPlay();
  }
  if (auto* ui = eng::FindObjectOfType<Core::UIManager>()) s["screens"] = ui->ShownScreenNames();
  if (gm && gm->Save()) {
    const Core::GameSave& save = *gm->Save();
    nlohmann::json hot = nlohmann::json::array();
    for (const Core::HotNewSong& h : save.NewHotListSongs)
      hot.push_back({{"mode", h.indexMode}, {"week", h.indexWeek}, {"song", h.indexSong}});
    s["coins"] = save.Coin;
    s["skins"] = {{"boyOwned", save.BoyFriendSkinBoughts},
                  {"girlOwned", save.GirlFriendSkinBoughts},
                  {"boy", save.CurrentIndexBoy},
                  {"girl", save.CurrentIndexGirl}};
    s["save"] = {{"CountdownLuckyDraw", save.CountdownLuckyDraw},
                 {"CurrentDayLogin", save.CurrentDayLogin},
                 {"CurrentDay", save.CurrentDay},
                 {"NewHotListSongs", hot},
                 {"OptionUpsroll", save.OptionUpsroll},
                 {"VibrateOn", save.VibrateOn},
                 {"isFirstOpen", save.isFirstOpen}};
  }
}

// The driver's "notes": the battle's chart from now on is the given notes, for a driver that
// needs a chord or a pattern at a known moment (the browser test's two-finger chord).
nlohmann::json ReplaceNotes(const nlohmann::json& cmd) {
  auto error = [](const std::string& why) { return nlohmann::json{{"ok", false}, {"error", why}}; };
  auto* gm = Core::GameManager::Instance();
  if (!gm || gm->State() != Core::GameState::Playing) return error("\"notes\" needs a battle");
  if (!cmd.contains("notes") || !cmd["notes"].is_array())
    return error("\"notes\" needs a list \"notes\" of {\"at\": seconds, \"lane\": 0 to 3}");
  const auto* song = gm->Song().configSongData;
  // Note times are given in seconds but stored multiplied by the song's valueBeat, or by 1000
  // without song data: at that factor, "at" 2.5 becomes 2500.
  const float beat = song ? song->valueBeat : 1000.0f;
  std::vector<Core::ArrowDataItem> notes;
  for (const auto& n : cmd["notes"]) {
    if (!n.is_object() || !n.contains("at") || !n["at"].is_number() || !n.contains("lane") ||
        !n["lane"].is_number_integer() || n["lane"].get<int>() < 0 || n["lane"].get<int>() > 3)
      return error("each note needs \"at\" (music seconds) and \"lane\" (0 to 3): " + n.dump());
    notes.emplace_back(n["at"].get<float>() * beat, n["lane"].get<int>(), 0.0f, true);
  }
  // The given list may be in any order. The sort is stable, so the notes of a chord, which share
  // one time, keep the order they were given in.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const auto& a, const auto& b) { return a.timerAppear < b.timerAppear; });
  gm->Spawner().SetTimeline(std::move(notes));
  return {{"ok", true}};
}

struct SongChoice {
  int mode = 0, week = 0, song = 0;
  Core::Difficult difficulty = Core::Difficult::Normal;
};

// Fills error and returns nothing on bad text. It checks only the form of the address; whether
// such a song exists is for OutsideCatalogue. An empty song leaves 0,0,0.
std::optional<SongChoice> ParseSong(const Options& o, std::string& error) {
  SongChoice c;
  if (!o.song.empty()) {
    char extra = 0;
    // The last %c catches text after the third number: "0,1,0" reads 3 items and passes, "0,1,0x"
    // reads 4 and "0,1" only 2, so both are refused. %d accepts a minus sign, hence the tests
    // below 0.
    if (std::sscanf(o.song.c_str(), "%d,%d,%d%c", &c.mode, &c.week, &c.song, &extra) != 3 ||
        c.mode < 0 || c.week < 0 || c.song < 0) {
      error = "--song takes MODE,WEEK,SONG (whole numbers from 0), not '" + o.song + "'";
      return std::nullopt;
    }
  }
  auto d = ParseDifficulty(o.difficulty);
  if (!d) {
    error = "--difficulty takes easy, normal or hard, not '" + o.difficulty + "'";
    return std::nullopt;
  }
  c.difficulty = *d;
  return c;
}

// Which part of a song's address lies outside the catalogue, or nothing when it is a song.
std::optional<std::string> OutsideCatalogue(const SongChoice& c) {
  using Core::ConfigGameplay;
  // Ends a message with the valid indices: 3 weeks gives "3 weeks (0 to 2)", and 0 weeks gives
  // just "0 weeks", as there is no range to offer.
  auto range = [](int count, const std::string& what) {
    return std::to_string(count) + " " + what +
           (count > 0 ? " (0 to " + std::to_string(count - 1) + ")" : "");
  };
  // The order matters: weeks are looked up only for a mode known to exist, and songs only for a
  // week known to exist. ParseSong has already refused negative numbers, so only the upper ends
  // are tested.
  const int modes = ConfigGameplay::GetModeLength();
  if (c.mode >= modes) return "there are " + range(modes, "modes");
  const int weeks = ConfigGameplay::GetWeekLength(c.mode);
  if (c.week >= weeks) return "mode " + std::to_string(c.mode) + " has " + range(weeks, "weeks");
  const int songs = ConfigGameplay::GetSongLength(c.mode, c.week);
  // An index within the count can still have no song data; it is refused too, since there would be
  // nothing to play.
  if (c.song >= songs || !ConfigGameplay::ConfigSongData(c.mode, c.week, c.song))
    return "week " + std::to_string(c.week) + " of mode " + std::to_string(c.mode) + " has " +
           range(songs, "songs");
  return std::nullopt;
}

// Starts the chosen song once the Main scene has run its first frame.
void StartSong(Host& host, const SongChoice& c) {
  host.runtime().Step();
  auto* gm = Core::GameManager::Instance();
  gm->SetAutoPlay(host.options().autoplay);
  // As the song list's play button does: the list goes and its music stops.
  Core::UIManager::Instance()->HideUI(Core::UIIndex::UISelectWeek);
  // OnSetup takes the song first, unlike the flag's order: --song 0,1,2 arrives here as song 2,
  // mode 0, week 1.
  gm->OnSetup(c.song, c.mode, c.week, c.difficulty);
  Core::SoundManager::Instance()->StopAll();
}
}  // namespace

void InstallGame(Host& host) {
  static bool installed = false;
  // The flag is static, so the start hooks and the scene are registered once per process, even if
  // a second Host is installed. Everything after this block runs for each Host.
  if (!installed) {
    installed = true;
    Kestrune::ApplicationStart::Install();
    Scenes::RegisterMainScene();
  }
  if (const std::string& file = host.options().settingsFile; !file.empty()) {
    std::string error;
    auto values = Kestrune::BuildSettings::ReadFile(file, error);
    // main catches FlagError and ends with status 2, where other exceptions give 1.
    if (!values) throw FlagError("--settings: " + error);
    Kestrune::BuildSettings::Override(std::move(*values));
  }
  InstallStartup(host);
  SetUpAnalytics(host);  // after the start-up switches: it follows their consent flow
  host.driver().AddStateProvider(AddSessionState);
  host.driver().AddStateProvider(AddMySongsState);
  host.driver().AddCommand("notes", ReplaceNotes);
  // The pitch is kept only where the engine can do it; elsewhere --keep-pitch has no effect and
  // raises no error.
  Core::PlayRate::Chosen() = {host.options().ratePercent,
                              host.options().keepPitch && eng::CanKeepPitch()};
  // --autoplay holds for every battle of the run, however it was started.
  const bool autoplay = host.options().autoplay;
  host.driver().AddStateProvider([autoplay](nlohmann::json& s) {
    // A live battle's own value, written by AddSessionState, stays; this fills the field only
    // where it is absent, such as on a screen without a GameManager.
    if (!s.contains("autoplay")) s["autoplay"] = autoplay;
  });
  // Done on each scene load because a newly loaded scene may bring a GameManager that has not yet
  // been told; scenes without one are passed over.
  if (autoplay)
    eng::SceneManager::AddSceneLoaded([](eng::Scene&) {
      if (auto* gm = eng::FindObjectOfType<Core::GameManager>()) gm->SetAutoPlay(true);
    });
  // Without --content-url the generated bundles folder stands in for the server.
  const std::string& url = host.options().contentUrl;
  Core::AssetBundleManager::SetBaseAddress(url.empty() ? TUGBEAT_DEFAULT_CONTENT_URL : url);
}

// A song to start needs the game scene at once; tools and tests may ask for it too.
std::string FirstScene(const Options& o) {
  // A song or the demo wins over --scene Preload, since AfterStart needs the GameManager as soon
  // as the first scene is loaded.
  if (o.scene == "Main" || !o.song.empty() || o.demo) return "Main";
  return "Preload";
}

// Throws before any scene is loaded, so a bad address costs no start-up. Without a song or demo it
// returns at once, and --difficulty then goes unread.
void CheckSongFlag(const Options& o) {
  if (o.song.empty() && !o.demo) return;
  std::string error;
  auto choice = ParseSong(o, error);
  if (!choice) throw FlagError(error);
  if (auto why = OutsideCatalogue(*choice))
    throw FlagError("--song " + o.song + " is not in the catalogue: " + *why +
                    "; --list-songs lists the songs");
}

// Prints catalogue songs in the M,W,S form that --song reads, skipping indices without data.
// Charts from the songs folders follow with "my:" before their key, which keeps them apart from
// catalogue addresses. They are there because Host's constructor has already added the folders.
int ListSongs(std::ostream& out) {
  using Core::ConfigGameplay;
  for (int m = 0; m < ConfigGameplay::GetModeLength(); ++m)
    for (int w = 0; w < ConfigGameplay::GetWeekLength(m); ++w)
      for (int s = 0; s < ConfigGameplay::GetSongLength(m, w); ++s)
        if (const auto* data = ConfigGameplay::ConfigSongData(m, w, s))
          out << m << "," << w << "," << s << "  " << data->nameSong << "\n";
  for (const Core::Import::ImportedSong* song : Core::Import::SongLibrary::Playable())
    for (const Core::Import::ImportedChart& c : song->charts)
      out << "my:" << c.key << "  " << song->title << " (" << c.name << ")\n";
  return 0;
}

// Reads the flags again instead of keeping the earlier result. It does not look at the catalogue,
// so it relies on CheckSongFlag having run first, as Host::Start does.
void AfterStart(Host& host) {
  const Options& o = host.options();
  if (o.song.empty() && !o.demo) return;
  std::string error;
  auto choice = ParseSong(o, error);
  if (!choice) throw FlagError(error);
  StartSong(host, *choice);
}

// Expects AfterStart to have begun the battle. It steps as fast as the machine allows, at most
// 36000 frames, which is ten minutes at 60 a second. The exit status is 0 for a win and a loss
// alike, so a script must read the "result" line.
int RunDemo(Host& host) {
  auto* gm = Core::GameManager::Instance();
  // Up to ten minutes of game: the demo song is a couple of minutes at most.
  for (int i = 0; i < 60 * 600 && gm->State() != Core::GameState::EndGame; ++i)
    host.runtime().Step();
  for (int i = 0; i < 30; ++i) host.runtime().Step();  // let the result screen appear
  auto* ui = eng::FindObjectOfType<Core::UIManager>();
  // The outcome is read from the screen on show, which is why the extra 30 frames come first;
  // without the win screen the result is "loss".
  bool won = ui && ui->IsShown(Core::UIIndex::UIWin);
  std::cout << "song: " << gm->Song().currentLevelName << " ("
            << DifficultyName(gm->Song().difficult) << ")\n"
            << "score: " << gm->Score() << "\n"
            << "misses: " << gm->Miss() << "\n"
            << "result: " << (won ? "win" : "loss") << "\n";
  host.runtime().Quit();
  return 0;
}

}  // namespace tugbeat::app
