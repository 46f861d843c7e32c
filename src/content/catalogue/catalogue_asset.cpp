#include "content/catalogue/catalogue_asset.h"

#include "platform/engine/resources.h"

namespace Core::detail {

std::optional<nlohmann::json> LoadCatalogueJson(std::string_view resourcePath) {
  auto text = eng::Resources::Load<eng::TextAsset>(resourcePath);
  if (!text) {
    eng::Debug::LogError("Catalogue asset \"" + std::string(resourcePath) + "\" is missing from " +
                         eng::Resources::Root());
    return std::nullopt;
  }
  auto doc = nlohmann::json::parse(text->text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    // Parse again with exceptions only to get the position of the fault into the message.
    std::string why = "not valid JSON";
    try {
      auto reparsed = nlohmann::json::parse(text->text);
      (void)reparsed;
    } catch (const nlohmann::json::exception& e) {  // out_of_range too: "1e400"
      why = e.what();
    }
    eng::Debug::LogError("Catalogue asset \"" + std::string(resourcePath) +
                         "\" is malformed: " + why);
    return std::nullopt;
  }
  return doc;
}

}  // namespace Core::detail
