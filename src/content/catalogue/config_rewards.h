#pragma once
// The daily-login slots ("Configs/Config Daily Login Reward") and the lucky-draw wheel
// ("Configs/Config Lucky Draw"), both looked up by id.
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "content/catalogue/reward_records.h"

namespace Core {

class ConfigDailyLogin {
 public:
  static constexpr std::string_view kResourcePath = "Configs/Config Daily Login Reward";

  std::vector<ConfigDailyLoginData> data;

  static const ConfigDailyLogin& Instance();
  /// The first entry whose `id` is `index`, else the first entry.
  static const ConfigDailyLoginData& GetDailyLoginConfigData(int index);

  static void Read(const nlohmann::json& doc, ConfigDailyLogin& out);
};

class ConfigLuckyDraw {
 public:
  static constexpr std::string_view kResourcePath = "Configs/Config Lucky Draw";

  std::vector<ConfigLuckyDrawData> data;

  static const ConfigLuckyDraw& Instance();
  /// The first segment whose `id` is `index`, else the first segment. (The wheel's lookup
  /// carries the daily-login lookup's name.)
  static const ConfigLuckyDrawData& GetDailyLoginConfigData(int index);

  static void Read(const nlohmann::json& doc, ConfigLuckyDraw& out);
};

}  // namespace Core
