#pragma once
// Character skins ("Configs/Config Skin"): separate boy and girl lists, looked up by id.
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "content/catalogue/reward_records.h"

namespace Core {

class ConfigSkin {
 public:
  static constexpr std::string_view kResourcePath = "Configs/Config Skin";

  std::vector<ConfigSkinData> dataBoy;
  std::vector<ConfigSkinData> dataGirl;

  static const ConfigSkin& Instance();

  /// The first entry whose `id` is `index`, else the first entry of the list.
  static const ConfigSkinData& GetConfigSkinDataBoy(int index);
  static const ConfigSkinData& GetConfigSkinDataGirl(int index);
  static int GetBoySkinDataLength();
  static int GetGirlSkinDataLength();

  static void Read(const nlohmann::json& doc, ConfigSkin& out);
};

}  // namespace Core
