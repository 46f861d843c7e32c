/*
 * Loads the boy and girl skin lists from one asset and finds skins in them by id. Both lists are
 * filled by the same record reader and live in one instance, loaded on first use.
 */
#include "content/catalogue/config_skin.h"

#include <nlohmann/json.hpp>

#include "content/catalogue/catalogue_asset.h"
#include "content/catalogue/id_lookup.h"
#include "content/json_reader.h"

namespace Core {

namespace {

void ReadSkin(const detail::JsonReader& r, ConfigSkinData& s) {
  r.Int("id", s.id);
  r.Str("skinAnimator", s.skinAnimator);
  r.Str("skinAnimatorName", s.skinAnimatorName);
  r.Int("coin", s.coin);
  r.Str("spriteSkin", s.spriteSkin);
}

}  // namespace

// If reading either list throws, CatalogueInstance resets the whole object, so both lists end up
// empty together.
void ConfigSkin::Read(const nlohmann::json& doc, ConfigSkin& out) {
  detail::JsonReader root(doc, "");
  root.List("dataBoy", out.dataBoy, ReadSkin);
  root.List("dataGirl", out.dataGirl, ReadSkin);
}

const ConfigSkin& ConfigSkin::Instance() { return detail::CatalogueInstance<ConfigSkin>(); }

const ConfigSkinData& ConfigSkin::GetConfigSkinDataBoy(int index) {
  return detail::FindById(Instance().dataBoy, index);
}

const ConfigSkinData& ConfigSkin::GetConfigSkinDataGirl(int index) {
  return detail::FindById(Instance().dataGirl, index);
}

// Counts entries; ids need not run from 0 to this number, so it is no bound for the id passed to
// GetConfigSkinDataBoy.
int ConfigSkin::GetBoySkinDataLength() { return static_cast<int>(Instance().dataBoy.size()); }
int ConfigSkin::GetGirlSkinDataLength() { return static_cast<int>(Instance().dataGirl.size()); }

}  // namespace Core
