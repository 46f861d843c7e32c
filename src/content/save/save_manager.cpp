#include "content/save/save_manager.h"

#include <filesystem>

#include "content/save/best_results.h"
#include "framework/player_notice.h"
#include "platform/engine/app.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/runtime.h"
#include "platform/engine/time.h"

namespace Core {

namespace fs = std::filesystem;

namespace {

// The session controller lives in the gameplay layer, which builds on this one: it registers
// itself here for the run.
struct SessionSlot : eng::RuntimeService {
  eng::Handle<eng::Component> session;
};

}  // namespace

std::string SaveManager::SavePath() const {
  return eng::Application::persistentDataPath() + gameSaveFilename;
}

void SaveManager::Awake() { gameObject().MarkPersistent(); }

std::shared_ptr<GameSave> SaveManager::LoadGame() {
  if (!gameSave) Init();
  const bool firstRun = freshStart_;
  gameSave->Init(applicationVersion, clock ? clock() : LocalMoment::Now(), firstRun);
  freshStart_ = false;
  // At once: a first run that ends before its first autosave would otherwise leave no file.
  if (firstRun) TryWrite();
  TellKeptAside();
  return gameSave;
}

std::shared_ptr<GameSave> SaveManager::Init() {
  if (gameSave) return gameSave;
  const std::string path = SavePath();
  std::error_code ec;
  // A write the process did not live to finish: the save it was replacing is still whole.
  if (fs::remove(FileHelper::TempPathFor(path), ec))
    eng::Debug::LogWarning("Removed an unfinished write of the game save");
  if (!fs::exists(path, ec)) {
    eng::Debug::Log("Game save not found, starting a new game!");
    gameSave = std::make_shared<GameSave>();
    freshStart_ = true;
    return gameSave;
  }
  try {
    eng::Debug::Log("Loading game save : " + path);
    auto text = FileHelper::LoadFileWithPassword(path, "", true);
    if (!text) throw std::runtime_error("the file " + path + " disappeared while loading");
    try {
      gameSave = std::make_shared<GameSave>(GameSave::FromJson(*text));
    } catch (const std::exception& e) {
      eng::Debug::LogError(std::string(">>> Parse GameSave error: ") + e.what());
    }
  } catch (const std::exception& e) {
    eng::Debug::LogWarning(std::string("Faled to load saved game due to: ") + e.what());
  }
  if (!gameSave) {
    // The player's progress may still be in there: keep the file, never write over it.
    if (!KeepAside(path)) writeBlocked_ = true;
    freshStart_ = true;
    gameSave = std::make_shared<GameSave>();
  }
  return gameSave;
}

bool SaveManager::KeepAside(const std::string& path) {
  std::string why;
  if (auto aside = FileHelper::MoveAside(path, &why)) {
    eng::Debug::LogWarning("Kept the unreadable game save as " + *aside + "; starting a new game");
    keptAside_ = *aside;
    return true;
  }
  eng::Debug::LogError("Could not move the unreadable game save " + path + " aside (" + why +
                       "); it is left untouched and this run's progress is not saved");
  Kestrune::PlayerNotice::Tell(
      "save-blocked", "Your saved game could not be read, nor set aside (" + why +
                          "). It is left as it was, and nothing of this game will be saved.");
  return false;
}

const FileHelper::ReplaceTarget& SaveManager::Target() {
  if (!target_ || targetFilename_ != gameSaveFilename) {
    saveWriter.Flush();  // a write under way still reads the old target
    target_.emplace(SavePath());
    targetFilename_ = gameSaveFilename;
  }
  return *target_;
}

void SaveManager::WriteSave() {
  if (!gameSave || writeBlocked_) return;
  gameSave->WriteJson(saveText_);
  saveWriter.Write(saveText_, Target(), &writeHooks);
}

void SaveManager::SaveProgress() { TryWrite(); }

void SaveManager::TryWrite() {
  try {
    WriteSave();
  } catch (const std::exception& e) {
    WriteFailed(e.what());
  }
  CheckWrites();
}

void SaveManager::WriteFailed(const std::string& why) {
  if (writeFailing_) return;  // said once; the writes go on trying
  writeFailing_ = true;
  landedAtFailure_ = saveWriter.Landed();
  eng::Debug::LogError("Cannot write the game save: " + why);
  Kestrune::PlayerNotice::Tell("save-write",
                               "Your progress cannot be saved right now (" + why +
                                   "). The game goes on and keeps trying; until it works, "
                                   "what you earn is kept only while the game runs.");
}

void SaveManager::CheckWrites() {
  if (auto error = saveWriter.TakeError()) WriteFailed(*error);
  if (writeFailing_ && saveWriter.Landed() > landedAtFailure_) {
    writeFailing_ = false;
    eng::Debug::Log("The game save is written again");
    Kestrune::PlayerNotice::Clear("save-write");
  }
  const std::string prefs = eng::PlayerPrefs::WriteProblem();
  if (prefs != prefsProblem_) {
    prefsProblem_ = prefs;
    if (prefs.empty())
      Kestrune::PlayerNotice::Clear("prefs-write");
    else
      Kestrune::PlayerNotice::Tell("prefs-write", "Your settings cannot be saved right now (" +
                                                      prefs + "). The game keeps trying.");
  }
}

void SaveManager::TellKeptAside() {
  if (!keptAside_.empty())
    Kestrune::PlayerNotice::Tell(
        "save-damaged", "Your saved game could not be read. It is kept as " +
                            fs::path(keptAside_).filename().string() +
                            "; its coins, skins and unlocked songs are not in this new game.");
  keptAside_.clear();
  const std::string prefs = eng::PlayerPrefs::KeptAside();
  if (!prefs.empty())
    Kestrune::PlayerNotice::Tell(
        "prefs-damaged", "Your settings could not be read. They are kept as " +
                             fs::path(prefs).filename().string() +
                             "; sound, lanes, calibration and your privacy answer start from "
                             "their defaults.");
}

void SaveManager::RegisterSession(eng::Component* session) {
  eng::Runtime::Current().Service<SessionSlot>().session = session;
}

bool SaveManager::SessionPresent() {
  if (isSessionPresent) return isSessionPresent();
  eng::Component* session = eng::Runtime::Current().Service<SessionSlot>().session.get();
  return session && session->gameObject().activeInHierarchy();
}

void SaveManager::Update() {
  // A background write that failed: the record is still here, the next write tries again.
  CheckWrites();
  if (!gameSave || !SessionPresent()) return;
  timeSinceSave += eng::Time::deltaTime();
  if (timeSinceSave >= gameSaveInterval) {
    timeSinceSave = 0;
    TryWrite();
  }
}

void SaveManager::OnApplicationPause(bool paused) {
  if (!paused || !gameSave) return;
  timeSinceSave = 0;
  TryWrite();
}

void SaveManager::OnApplicationQuit() {
  if (!gameSave) return;
  gameSave->isFirstOpen = true;
  // Whatever changed since the last autosave (up to ten seconds of play, or the coins of a
  // win just credited) would otherwise be lost on a clean exit.
  TryWrite();
  saveWriter.Flush();  // the process may end right after: the last write must have landed
  if (auto error = saveWriter.TakeError())
    eng::Debug::LogError("Cannot write the game save at quit: " + *error +
                         "; the progress since the last save is lost");
  else if (writeFailing_)
    eng::Debug::LogError(
        "The game save could not be written at quit; the progress since the "
        "last save is lost");
  BestResults::Flush();
}

}  // namespace Core
