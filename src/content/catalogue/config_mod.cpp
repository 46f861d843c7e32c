/*
 * Turns the mode asset's JSON into nested mode, week and song records and answers lookups by
 * index. The accessors go through Instance, which has Read fill the records on first use in a
 * Runtime. A song lookup resolves its week and a week lookup its mode, so a null at one level
 * passes down.
 */
#include "content/catalogue/config_mod.h"

#include <nlohmann/json.hpp>

#include "content/catalogue/catalogue_asset.h"
#include "content/json_reader.h"

namespace Core {

namespace {

using detail::JsonReader;

// Null for an index out of range and for an empty slot alike.
const Core::ConfigModData* ModModeAt(int index) {
  return detail::At(ConfigMod::Instance().data, index);
}

}  // namespace

void ConfigMod::Read(const nlohmann::json& doc, ConfigMod& out) {
  // A null mode stays an empty slot, so the indexes of the ones after it hold.
  JsonReader(doc, "").List("data", out.data, [](const JsonReader& m, auto& slot) {
    // The record has to exist before the reads below write through `slot`.
    slot.emplace();
    m.Str("nameMode", slot->nameMode);
    m.Str("nameAssetBundle", slot->nameAssetBundle);
    m.List("configWeekDatas", slot->configWeekDatas,
           [](const JsonReader& w, Core::ConfigWeekData& week) {
             w.Str("name", week.name);
             w.List("configSongDatas", week.configSongDatas,
                    [](const JsonReader& s, Core::ConfigSongData& song) {
                      s.Str("nameSong", song.nameSong);
                      s.Str("nameJson", song.nameJson);
                      s.Bool("hasVoices", song.hasVoices);
                      s.Float("valueBeat", song.valueBeat);
                      s.Bool("isStream", song.isStream);
                    });
           });
  });
}

const ConfigMod& ConfigMod::Instance() { return detail::CatalogueInstance<ConfigMod>(); }

// With three filled modes, index 7 or -1 gives mode 0. The static `empty` keeps the returned
// reference valid when there is no first mode either.
const Core::ConfigModData& ConfigMod::ConfigModData(int index) {
  static const Core::ConfigModData empty;
  if (const auto* mode = ModModeAt(index)) return *mode;
  if (const auto* first = ModModeAt(0)) return *first;
  return empty;
}

// No fallback to the first mode here: index 7 of three gives null.
const Core::ConfigWeekData* ConfigMod::ConfigWeekData(int indexMod, int indexWeek) {
  const auto* mode = ModModeAt(indexMod);
  return mode ? detail::At(mode->configWeekDatas, indexWeek) : nullptr;
}

const Core::ConfigSongData* ConfigMod::ConfigSongData(int indexMod, int indexWeek, int indexSong) {
  const auto* week = ConfigWeekData(indexMod, indexWeek);
  return week ? detail::At(week->configSongDatas, indexSong) : nullptr;
}

}  // namespace Core
