#include "content/save/save_manager.h"

#include <filesystem>

#include "content/save/best_results.h"
#include "platform/engine/app.h"
#include "platform/engine/log.h"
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
  if (firstRun) {
    // At once: a first run that ends before its first autosave would otherwise leave no file.
    try {
      WriteSave();
    } catch (const std::exception& e) {
      eng::Debug::LogWarning(std::string("Could not write the new game save yet: ") + e.what());
    }
  }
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
    return true;
  }
  eng::Debug::LogError("Could not move the unreadable game save " + path + " aside (" + why +
                       "); it is left untouched and this run's progress is not saved");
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
  saveWriter.Write(saveText_, Target(), writeHooks);
}

void SaveManager::SaveProgress() {
  try {
    WriteSave();
  } catch (const std::exception& e) {
    eng::Debug::LogError(std::string("Cannot write the game save: ") + e.what());
  }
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
  if (auto error = saveWriter.TakeError())
    eng::Debug::LogError("Cannot write the game save: " + *error);
  if (!gameSave || !SessionPresent()) return;
  timeSinceSave += eng::Time::deltaTime();
  if (timeSinceSave >= gameSaveInterval) {
    timeSinceSave = 0;
    WriteSave();
  }
}

void SaveManager::OnApplicationQuit() {
  if (!gameSave) return;
  gameSave->isFirstOpen = true;
  // Whatever changed since the last autosave (up to ten seconds of play, or the coins of a
  // win just credited) would otherwise be lost on a clean exit.
  WriteSave();
  saveWriter.Flush();  // the process may end right after: the last write must have landed
  if (auto error = saveWriter.TakeError())
    eng::Debug::LogError("Cannot write the game save: " + *error);
  BestResults::Flush();
}

}  // namespace Core
