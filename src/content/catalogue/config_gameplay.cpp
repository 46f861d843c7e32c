/*
 * Turns the gameplay catalogue's JSON into modes, weeks, songs and add-ons, and answers lookups
 * into that tree by position. The lookups go through Instance(), so the first one in a run loads
 * the asset and fills it with Read. Lookups chain from mode to week to song, and a bad index at
 * one level becomes null or a count of 0 at the levels below. Only the mode lookup falls back to
 * another record.
 */
#include "content/catalogue/config_gameplay.h"

#include <nlohmann/json.hpp>

#include "content/catalogue/catalogue_asset.h"
#include "content/json_reader.h"

namespace Core {

namespace {

using detail::JsonReader;

// Picks the concrete record class, with "type" taking precedence over the number: a record without
// "type" but with addOnType 1 becomes an AddonCustomLevel. Nothing is returned after Fail, so this
// function relies on Fail not returning. An exception raised while reading makes CatalogueInstance
// replace the whole tree with an empty one, not just skip the record.
std::shared_ptr<const AddonData> ReadAddon(const JsonReader& r) {
  std::string type;
  r.Str("type", type);
  // Starts at -1 so that a missing number can be told from 0, which is ChangeTheme.
  int32_t kind = -1;
  r.Int("addOnType", kind);
  // "type" names the record class; older records may carry only the enumeration.
  if (type == "AddonChangeTheme" || (type.empty() && kind == 0)) {
    auto a = std::make_shared<AddonChangeTheme>();
    if (kind >= 0) a->addOnType = static_cast<AddonData::AddOnType>(kind);
    r.List("data", a->data, [](const JsonReader& s, AddonChangeTheme::Data& d) {
      s.Float("time", d.time);
      s.Bool("isStream", d.isStream);
      s.Str("animatorPath", d.animatorPath);
      s.Str("backgroundPath", d.backgroundPath);
    });
    return a;
  }
  if (type == "AddonCustomLevel" || (type.empty() && kind == 1)) {
    auto a = std::make_shared<AddonCustomLevel>();
    // Without a number, the LevelCustom value set by the constructor stands.
    if (kind >= 0) a->addOnType = static_cast<AddonData::AddOnType>(kind);
    if (r.Find("path")) {
      JsonReader p(*r.Find("path"), r.Path("path"));
      p.Bool("isLocal", a->path.isLocal);
      p.Str("localPath", a->path.localPath);
      p.Str("remotePath", a->path.remotePath);
      p.Float("downloadPercent", a->path.downloadPercent);
    }
    r.Bool("isUnloadCharacter", a->isUnloadCharacter);
    return a;
  }
  r.Fail("type", "unknown add-on record \"" + type + "\" (AddonChangeTheme or AddonCustomLevel)");
}

void ReadSong(const JsonReader& r, GamePlaySongData& s) {
  r.Str("nameSong", s.nameSong);
  r.Str("spriteBG", s.spriteBG);
  r.Str("spriteBgPath", s.spriteBgPath);
  r.Str("spriteSubBG", s.spriteSubBG);
  r.Str("enemyAnimator", s.enemyAnimator);
  r.Str("enemyAnimatorName", s.enemyAnimatorName);
  r.Bool("isStreamBackground", s.isStreamBackground);
  r.Bool("isStreamAnimator", s.isStreamAnimator);
  r.Str("spriteIcon", s.spriteIcon);
  r.Str("spriteIconLose", s.spriteIconLose);
  r.Str("spriteCharacter", s.spriteCharacter);
  r.Str("characterPath", s.characterPath);
  r.Int("price", s.price);
  r.Vec("localPositionEnemy", s.localPositionEnemy);
  r.Vec("localScale", s.localScale);
  r.Vec("localPositionBG", s.localPositionBG);
  r.Vec("localScaleBG", s.localScaleBG);
  r.Vec("localPositionSubBG", s.localPositionSubBG);
  r.Vec("localScaleSubBG", s.localScaleSubBG);
  // Null add-ons are left out rather than kept as empty ones.
  if (r.Find("addonData")) s.addonData.clear();
  // Skipping null entries means a position in addonData can differ from the one in the JSON,
  // unlike modes, whose positions are kept. Entries are appended, so the clear above has to come
  // first.
  r.Each("addonData", [&](const JsonReader* addon) {
    if (addon) s.addonData.push_back(ReadAddon(*addon));
  });
}

// A function-local static, so the reference handed out by ConfigModData stays valid when the
// catalogue has no usable mode.
const GameplayModData& EmptyMode() {
  static const GameplayModData empty;
  return empty;
}

const GameplayModData* GameplayModeAt(int index) {
  return detail::At(ConfigGameplay::Instance().data, index);
}

}  // namespace

void ConfigGameplay::Read(const nlohmann::json& doc, ConfigGameplay& out) {
  // A null mode stays an empty slot, so the indexes of the ones after it hold.
  JsonReader(doc, "").List("data", out.data, [](const JsonReader& m, auto& slot) {
    // The slot is an empty optional until this call, so the record must be created before any
    // field is read into it.
    slot.emplace();
    m.Str("nameMod", slot->nameMod);
    m.List("gameplayWeekDatas", slot->gameplayWeekDatas,
           [](const JsonReader& w, GameplayWeekData& week) {
             w.Str("nameWeek", week.nameWeek);
             w.List("gamePlaySongDatas", week.gamePlaySongDatas, ReadSong);
           });
  });
}

const ConfigGameplay& ConfigGameplay::Instance() {
  return detail::CatalogueInstance<ConfigGameplay>();
}

// With three modes, index 7 gives mode 0, and so does index 1 if that slot is empty. If slot 0 is
// empty too, the shared blank record is returned. The caller cannot tell a fallback from a real
// hit, so code that needs to know should check through ConfigWeekData or the lengths.
const GameplayModData& ConfigGameplay::ConfigModData(int index) {
  if (const auto* mode = GameplayModeAt(index)) return *mode;
  if (const auto* first = GameplayModeAt(0)) return *first;
  return EmptyMode();
}

// Does not use the fallback of ConfigModData: with three modes, index 7 gives null here, not a
// week of mode 0. The pointer refers into the run's shared instance, so callers must not free it.
const GameplayWeekData* ConfigGameplay::ConfigWeekData(int indexMod, int indexWeek) {
  const auto* mode = GameplayModeAt(indexMod);
  return mode ? detail::At(mode->gameplayWeekDatas, indexWeek) : nullptr;
}

const GamePlaySongData* ConfigGameplay::ConfigSongData(int indexMod, int indexWeek, int indexSong) {
  const auto* week = ConfigWeekData(indexMod, indexWeek);
  return week ? detail::At(week->gamePlaySongDatas, indexSong) : nullptr;
}

// Empty slots are counted as well, so an index below this length can still name a mode without
// weeks.
int ConfigGameplay::GetModeLength() { return static_cast<int>(Instance().data.size()); }

int ConfigGameplay::GetWeekLength(int indexMode) {
  const auto* mode = GameplayModeAt(indexMode);
  return mode ? static_cast<int>(mode->gameplayWeekDatas.size()) : 0;
}

int ConfigGameplay::GetSongLength(int indexMode, int indexWeek) {
  const auto* week = ConfigWeekData(indexMode, indexWeek);
  return week ? static_cast<int>(week->gamePlaySongDatas.size()) : 0;
}

// Weeks of 3 and 4 songs give 7. For a mode that does not exist GetWeekLength is 0, so the loop
// never runs and the total is 0.
int ConfigGameplay::GetAllSongInMode(int indexMode) {
  int total = 0;
  for (int w = 0; w < GetWeekLength(indexMode); ++w) total += GetSongLength(indexMode, w);
  return total;
}

}  // namespace Core
