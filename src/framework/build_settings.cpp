/*
 * Keeps one set of key-to-text settings per run. The first access loads and parses the packaged
 * file, and overrides then replace single values in that set. Packaged and external files go
 * through the same parser, which accepts a text whole or not at all. Whenever the values are
 * loaded or overridden, the store link in force is passed to the link opener.
 */
#include "framework/build_settings.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

#include "framework/run_state.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/link_opener.h"
#include "platform/small_file.h"

namespace Kestrune {

namespace {

struct RunSettings : eng::RuntimeService {
  bool loaded = false;
  BuildSettings::Values values;
};

RunSettings& Run() {
  auto& run = detail::RunState<RunSettings>();
  if (!run.loaded) {
    // Set before loading, because the Get call below comes back into Run and would otherwise
    // recurse without end. It also means a failed load is not retried in this run.
    run.loaded = true;
    // A missing or broken packaged file is a content fault: log it and go on with no values.
    auto text = eng::Resources::Load<eng::TextAsset>(BuildSettings::kResourcePath);
    std::string error;
    if (!text)
      eng::Debug::LogError(std::string("Build settings missing: ") + BuildSettings::kResourcePath);
    else if (auto values = BuildSettings::Parse(text->text, error))
      run.values = std::move(*values);
    else
      eng::Debug::LogError(std::string(BuildSettings::kResourcePath) + ": " + error);
    links::AllowStoreLink(BuildSettings::Get(BuildSettings::kStoreLink));
  }
  return run;
}

}  // namespace

std::optional<BuildSettings::Values> BuildSettings::Parse(std::string_view text,
                                                          std::string& error) {
  // The false argument turns off exceptions, so a syntax error comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "expected one JSON object of texts";
    return std::nullopt;
  }
  static constexpr std::string_view known[] = {BuildSettings::kStoreLink,
                                               BuildSettings::kPrivacyPolicyLink,
                                               BuildSettings::kMediationAppKey,
                                               BuildSettings::kMediationTestAppKey,
                                               BuildSettings::kMediationPlatform,
                                               BuildSettings::kAttributionMediationName,
                                               BuildSettings::kAdQualityMediationName,
                                               BuildSettings::kAppOpenAppId,
                                               BuildSettings::kAppOpenTier1,
                                               BuildSettings::kAppOpenTier2,
                                               BuildSettings::kAppOpenTier3,
                                               BuildSettings::kAppOpenTestUnit,
                                               BuildSettings::kAnalyticsUrl,
                                               BuildSettings::kConfigUrl};
  Values values;
  for (auto& [key, value] : doc.items()) {
    // One unknown key rejects the whole text, and the entries collected so far are dropped with
    // it.
    if (std::find(std::begin(known), std::end(known), key) == std::end(known)) {
      error = "\"" + key + "\" is not a setting of this build";
      return std::nullopt;
    }
    if (!value.is_string()) {
      error = "\"" + key + "\" must be a text";
      return std::nullopt;
    }
    values[key] = value.get<std::string>();
  }
  return values;
}

std::optional<BuildSettings::Values> BuildSettings::ReadFile(const std::string& path,
                                                             std::string& error) {
  std::string text, why;
  if (!files::ReadSmallFile(path, files::kMaxFlagFileBytes, text, why)) {
    error = "cannot read the settings file '" + path + "': " + why;
    return std::nullopt;
  }
  auto values = Parse(text, error);
  // Parse knows only the text, so the path is put in front of its message here.
  if (!values) error = "settings file '" + path + "': " + error;
  return values;
}

void BuildSettings::Override(Values overrides) {
  // Run loads the packaged values first, so the overrides land on top: a packaged store_link A and
  // config_url B with an override store_link C give C and B.
  auto& run = Run();
  for (auto& entry : overrides) run.values.insert_or_assign(entry.first, std::move(entry.second));
  links::AllowStoreLink(Get(kStoreLink));
}

std::string BuildSettings::Get(std::string_view key) {
  auto& values = Run().values;
  // A key that is absent and one set to an empty text look the same to the caller.
  auto it = values.find(key);
  return it == values.end() ? std::string() : it->second;
}

}  // namespace Kestrune
