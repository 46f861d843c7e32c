/*
 * Loads two separate reward lists, one for daily logins and one for the lucky draw, each from its
 * own asset and into its own per-run instance. Their lookups share the same search by id.
 */
#include "content/catalogue/config_rewards.h"

#include <nlohmann/json.hpp>

#include "content/catalogue/catalogue_asset.h"
#include "content/catalogue/id_lookup.h"
#include "content/json_reader.h"

namespace Core {

void ConfigDailyLogin::Read(const nlohmann::json& doc, ConfigDailyLogin& out) {
  detail::JsonReader(doc, "").List("data", out.data,
                                   [](const detail::JsonReader& r, ConfigDailyLoginData& d) {
                                     r.Str("day", d.day);
                                     r.Int("id", d.id);
                                     r.Int("coin", d.coin);
                                   });
}

const ConfigDailyLogin& ConfigDailyLogin::Instance() {
  return detail::CatalogueInstance<ConfigDailyLogin>();
}

// `index` is compared with the entries' ids, not used as a position: with ids 5 and 6, passing 6
// gives the second entry and passing 1 falls back to the first.
const ConfigDailyLoginData& ConfigDailyLogin::GetDailyLoginConfigData(int index) {
  return detail::FindById(Instance().data, index);
}

void ConfigLuckyDraw::Read(const nlohmann::json& doc, ConfigLuckyDraw& out) {
  detail::JsonReader(doc, "").List("data", out.data,
                                   [](const detail::JsonReader& r, ConfigLuckyDrawData& d) {
                                     r.Int("id", d.id);
                                     r.Int("coin", d.coin);
                                   });
}

const ConfigLuckyDraw& ConfigLuckyDraw::Instance() {
  return detail::CatalogueInstance<ConfigLuckyDraw>();
}

// Searches the wheel's own list, so an id here is unrelated to the same id among the daily logins.
const ConfigLuckyDrawData& ConfigLuckyDraw::GetDailyLoginConfigData(int index) {
  return detail::FindById(Instance().data, index);
}

}  // namespace Core
