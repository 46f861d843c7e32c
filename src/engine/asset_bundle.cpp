/*
 * Serves sprites, audio, text, controllers and prefabs out of zip archives opened read-only
 * through libzip. Opening a bundle lists its entry names once; a load then matches the wanted name
 * against that list, reads the entry's bytes, decodes them by kind and caches the result. A
 * controller looks for its frames in its own bundle, then in the other open bundles through a
 * process-wide list, then in Resources. Unloading closes the archive and takes the bundle off that
 * list, after which loads fail. The async forms do the work at once and only hand over the result
 * through CompleteNextFrame.
 */
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/animator_json.h"
#include "engine/audio_decode.h"
#include "engine/frame_work.h"
#include "engine/image_decode.h"
#include "engine/resources_internal.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace eng {

using Kind = Resources::AssetKind;

// A non-null `zip` is the sign that the bundle is loaded: Close nulls it, and the methods that
// touch the archive test it first.
struct AssetBundle::Impl {
  std::string file;
  zip_t* zip = nullptr;
  std::vector<std::string> names;
  std::map<std::string, std::shared_ptr<Asset>> cache;  // "<kind>:<entry>"

  // May run twice, as when Unload is followed by the destructor. Clearing the cache drops only the
  // bundle's own references, so an asset a caller still holds stays alive.
  void Close() {
    if (zip) zip_discard(zip);  // read-only: nothing to write back
    zip = nullptr;
    names.clear();
    cache.clear();
  }
};

namespace {

/// Open bundles in the order they were opened: where a bundle's controller finds frames that
/// live in its dependencies. Process-wide (main thread only) so that a bundle outliving its
/// runtime never has to reach a service that is gone.
std::vector<AssetBundle*>& OpenBundles() {
  // Plain pointers that own nothing, so a bundle must leave the list before it dies; Unload and
  // the destructor see to that through Forget.
  static std::vector<AssetBundle*> list;
  return list;
}
void Forget(AssetBundle* bundle) { std::erase(OpenBundles(), bundle); }

std::string_view FileName(std::string_view entry) {
  auto slash = entry.rfind('/');
  return slash == std::string_view::npos ? entry : entry.substr(slash + 1);
}

/// "dad.controller.json" -> ("dad", ".controller.json"); "Inst-A.mp3" -> ("Inst-A", ".mp3").
std::pair<std::string_view, std::string_view> SplitExtension(std::string_view file) {
  // Compound extensions go first: cutting at the last dot would turn "dad.controller.json" into
  // "dad.controller" and ".json", which passes for a text asset.
  for (std::string_view compound : {".controller.json", ".prefab.json", ".sprite.json"}) {
    if (file.size() > compound.size() && file.ends_with(compound))
      return {file.substr(0, file.size() - compound.size()), compound};
  }
  auto dot = file.rfind('.');
  // A leading dot belongs to the name, so ".hidden" has no extension.
  if (dot == std::string_view::npos || dot == 0) return {file, {}};
  return {file.substr(0, dot), file.substr(dot)};
}

bool ExtensionFits(std::string_view ext, Kind kind) {
  auto any = [&](std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), ext) != list.end();
  };
  switch (kind) {
    case Kind::Text:
      return any({".json", ".txt", ".bytes"});
    case Kind::Sprite:
      return ext == ".png";
    case Kind::Audio:
      return any({".ogg", ".wav", ".mp3"});
    case Kind::Controller:
      return ext == ".controller.json";
    case Kind::Prefab:
      return ext == ".prefab.json";
  }
  return false;
}

bool Same(std::string_view a, std::string_view b, bool ignoreCase) {
  if (!ignoreCase) return a == b;
  // The sizes must match first, because std::equal reads `b` for as long as `a` runs. The casts
  // matter too: std::tolower is undefined for the negative values that non-ASCII bytes have where
  // char is signed.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Exact case beats ignored case, and within each pass a full path or file name beats a bare stem;
// the kind counts only for stems. With "a/Dad.png" and "b/dad.png", the sprite "dad" gives index
// 1, while "DAD" matches only in the second pass and gives 0.
int FindEntry(const std::vector<std::string>& names, std::string_view name, Kind kind) {
  for (bool ignoreCase : {false, true}) {
    for (size_t i = 0; i < names.size(); ++i)
      if (Same(names[i], name, ignoreCase) || Same(FileName(names[i]), name, ignoreCase))
        return static_cast<int>(i);
    for (size_t i = 0; i < names.size(); ++i) {
      auto [stem, ext] = SplitExtension(FileName(names[i]));
      if (Same(stem, name, ignoreCase) && ExtensionFits(ext, kind)) return static_cast<int>(i);
    }
  }
  return -1;
}

std::string BytesText(const detail::Bytes& bytes) {
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

AssetBundle::AssetBundle(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  name_ = std::filesystem::path(impl_->file).filename().string();
}

AssetBundle::~AssetBundle() {
  if (impl_->zip) Forget(this);
  impl_->Close();
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& file) {
  detail::WorkTimer timer("open bundle", file);
  std::error_code ec;
  auto fail = [&](const std::string& why) {
    Debug::LogError("Cannot open content bundle " + file + ": " + why);
    return nullptr;
  };
  if (!std::filesystem::is_regular_file(file, ec)) return fail("no such file");
  // If the size cannot be read, file_size returns the largest value, not 0, so the file goes on to
  // zip_open, which reports its own error.
  if (std::filesystem::file_size(file, ec) == 0) return fail("the file is empty");
  int code = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!zip) {
    // There is no archive to ask for a message, only a code. The text belongs to `error`, so it is
    // copied into `why` before zip_error_fini.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string why = std::string("not a bundle archive (") + zip_error_strerror(&error) + ")";
    zip_error_fini(&error);
    return fail(why);
  }
  auto impl = std::make_unique<Impl>();
  impl->file = file;
  impl->zip = zip;
  zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
    // Names ending in '/' are directories. The test for an empty name must come before back(),
    // which is undefined on an empty view.
    if (name && *name && std::string_view(name).back() != '/') impl->names.emplace_back(name);
  }
  auto bundle = std::make_shared<AssetBundle>(std::move(impl));
  // Earlier bundles stay in front, so when two of them hold a frame that a third one's controller
  // needs, the one opened first supplies it.
  OpenBundles().push_back(bundle.get());
  return bundle;
}

// The caller pays the full cost of opening here. A failed open still goes through the request,
// with a null bundle.
std::shared_ptr<BundleRequest> AssetBundle::LoadFromFileAsync(const std::string& file) {
  auto request = std::make_shared<BundleRequest>();
  auto bundle = LoadFromFile(file);
  detail::CompleteNextFrame(request, [request, bundle] { request->bundle = bundle; });
  return request;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const { return impl_->names; }

bool AssetBundle::isLoaded() const { return impl_->zip != nullptr; }

// The flag changes nothing: the cache is dropped either way. A second call returns at once.
void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) {
  if (!impl_->zip) return;
  Forget(this);
  impl_->Close();
}

namespace {
/// Far above any picture, clip or controller the game ships; a bundle entry past it is refused.
constexpr zip_uint64_t kMaxEntryBytes = 64u << 20;

/// The entry's bytes; null with the fault logged, or only put in `fault` when one is given.
detail::Bytes ReadEntry(zip_t* zip, const std::string& entry, const std::string& bundle,
                        std::string* fault = nullptr) {
  detail::WorkTimer timer("read entry", entry);
  auto fail = [&](const std::string& why) -> detail::Bytes {
    if (fault)
      *fault = why;
    else
      Debug::LogError("Cannot read " + entry + " from content bundle " + bundle + ": " + why);
    return nullptr;
  };
  zip_stat_t st;
  zip_stat_init(&st);
  // libzip flags in `valid` which fields it filled in, so the size counts only when its flag is
  // set.
  if (zip_stat(zip, entry.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return fail(zip_strerror(zip));
  // The declared size is the archive's word only: it bounds the read, and the bytes kept are
  // the ones that really came out.
  if (st.size > kMaxEntryBytes)
    return fail("the entry is larger than " + std::to_string(kMaxEntryBytes >> 20) + " MB");
  zip_file_t* f = zip_fopen(zip, entry.c_str(), 0);
  if (!f) return fail(zip_strerror(zip));
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  // Reserves at most 1 MiB up front, so a small entry that declares 60 MB does not claim that
  // memory; a truly large one grows as data arrives.
  bytes->reserve(static_cast<size_t>(std::min<zip_uint64_t>(st.size, 1 << 20)));
  uint8_t chunk[1 << 16];
  bool damaged = false;
  for (;;) {
    const zip_int64_t n = zip_fread(f, chunk, sizeof chunk);
    if (n < 0) damaged = true;
    if (n <= 0) break;
    // Tested before the append, so `bytes` never exceeds the declared size: with 100000 declared
    // and 65536 read, a further chunk of 40000 would make 105536 and is refused.
    if (bytes->size() + static_cast<size_t>(n) > st.size) {
      damaged = true;  // more data than declared
      break;
    }
    bytes->insert(bytes->end(), chunk, chunk + n);
  }
  // Reading to the end is what makes libzip check the CRC.
  std::string why = damaged ? zip_file_strerror(f) : "";
  if (!damaged && bytes->size() != st.size) {
    damaged = true;
    why = "it holds " + std::to_string(bytes->size()) + " bytes but declares " +
          std::to_string(st.size);
  }
  // The error text belongs to `f`, so `why` had to take its copy before this close.
  zip_fclose(f);
  if (damaged) return fail("the entry is damaged (" + why + ")");
  return bytes;
}
}  // namespace

// Matches names only and reads nothing, so a load of the same name can still return null.
bool AssetBundle::Contains(std::string_view name, Resources::AssetKind kind) const {
  return impl_->zip && FindEntry(impl_->names, name, kind) >= 0;
}

// Reads each listed entry in full and caches nothing, so the cost grows with the whole archive. It
// stops at the first fault; `why` is left untouched on success.
bool AssetBundle::VerifyEntries(std::string& why) const {
  if (!impl_->zip) {
    why = "the bundle is unloaded";
    return false;
  }
  if (impl_->names.empty()) {
    why = "the bundle holds no assets";
    return false;
  }
  // Goes by archive index rather than `names`, because the attributes are asked for by index and
  // `names` leaves out directories.
  const zip_int64_t count = zip_get_num_entries(impl_->zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    // For entries made on Unix the upper 16 bits hold the file mode, and the mask 0170000 keeps
    // its type. Attributes of 0xA1FF0000 give mode 0120777, which masks to 0120000, a symbolic
    // link.
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // An archive's links point at files of the device, never at its own data: refused.
    if (zip_file_get_external_attributes(impl_->zip, static_cast<zip_uint64_t>(i), 0, &opsys,
                                         &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0170000) == 0120000) {
      const char* name = zip_get_name(impl_->zip, static_cast<zip_uint64_t>(i), 0);
      why = std::string(name ? name : "an entry") + ": a symbolic link";
      return false;
    }
  }
  for (const std::string& entry : impl_->names) {
    std::string fault;
    if (!ReadEntry(impl_->zip, entry, name_, &fault)) {
      why = entry + ": " + fault;
      return false;
    }
  }
  return true;
}

// A name that is not found gives null without a log, unlike an unloaded bundle or an unreadable
// entry.
std::shared_ptr<Asset> AssetBundle::LoadAny(std::string_view name, Resources::AssetKind kind) {
  if (!impl_->zip) {
    Debug::LogError("Cannot load " + std::string(name) + " from content bundle " + name_ +
                    ": the bundle is unloaded");
    return nullptr;
  }
  int index = FindEntry(impl_->names, name, kind);
  if (index < 0) return nullptr;
  const std::string entry = impl_->names[index];
  // Keyed by the entry found, not the name asked for, so "dad" and "dad.png" share one sprite.
  std::string key = std::to_string(static_cast<int>(kind)) + ":" + entry;
  if (auto it = impl_->cache.find(key); it != impl_->cache.end()) return it->second;

  auto bytes = ReadEntry(impl_->zip, entry, name_);
  if (!bytes) return nullptr;
  std::string what = entry + " in content bundle " + name_;
  auto [stemView, ext] = SplitExtension(FileName(entry));
  std::string stem(stemView);
  std::shared_ptr<Asset> asset;
  switch (kind) {
    case Kind::Text: {
      auto t = std::make_shared<TextAsset>();
      t->text = BytesText(bytes);
      asset = t;
      break;
    }
    case Kind::Sprite: {
      // The sidecar sits beside the picture: "sprites/dad.png" keeps its first 15 - 7 = 8
      // characters and gives "sprites/dad.sprite.json".
      std::string sidecarName =
          entry.substr(0, entry.size() - FileName(entry).size()) + stem + ".sprite.json";
      detail::Bytes sidecarBytes;
      // A picture may have no sidecar, so the list is asked first; ReadEntry would log an error
      // for a missing one.
      if (std::find(impl_->names.begin(), impl_->names.end(), sidecarName) != impl_->names.end())
        sidecarBytes = ReadEntry(impl_->zip, sidecarName, name_);
      std::string sidecar = sidecarBytes ? BytesText(sidecarBytes) : "";
      auto sprite = detail::MakeSprite(bytes, sidecarBytes ? &sidecar : nullptr, what);
      if (sprite) sprite->path = "bundle:" + name_ + "/" + entry;
      asset = sprite;
      break;
    }
    case Kind::Audio:
      asset = detail::MakeClip(bytes, what);
      break;
    case Kind::Controller: {
      asset = detail::ParseAnimatorController(
          BytesText(bytes), what,
          [this](const std::string& frame) -> std::shared_ptr<const Sprite> {
            if (auto own = LoadAsset<Sprite>(frame)) return own;
            // Walks a copy, so the loop stays valid even if the list changes during a load.
            auto others = OpenBundles();
            for (AssetBundle* other : others)
              if (other != this)
                if (auto found = other->LoadAsset<Sprite>(frame)) return found;
            return Resources::Load<Sprite>(frame);
          });
      break;
    }
    case Kind::Prefab: {
      // With exceptions off, malformed text gives a discarded value that is no object, so it ends
      // in the same empty path as a missing key.
      auto doc = nlohmann::json::parse(BytesText(bytes), nullptr, false);
      auto path = doc.is_object() && doc.contains("prefab") && doc["prefab"].is_string()
                      ? doc["prefab"].get<std::string>()
                      : std::string();
      if (path.empty()) {
        Debug::LogError("Cannot read prefab " + what +
                        ": needs {\"prefab\":\"<registered path>\"}");
        break;
      }
      auto registered = Resources::Load<Prefab>(path);
      if (!registered) {
        Debug::LogError("Cannot read prefab " + what + ": no prefab is registered as \"" + path +
                        "\"");
        break;
      }
      // A new Prefab sharing the registered build, because the name set below would otherwise
      // rename the registered one.
      auto p = std::make_shared<Prefab>();
      p->build = registered->build;
      asset = p;
      break;
    }
  }
  // Failures leave before the cache is filled, so the next call tries again.
  if (!asset) return nullptr;
  asset->name = stem;
  impl_->cache[key] = asset;
  return asset;
}

std::shared_ptr<ResourceRequest> AssetBundle::LoadAnyAsync(std::string_view name,
                                                           Resources::AssetKind kind) {
  // The callback holds the decoded asset, so an Unload before delivery does not take it away.
  auto request = std::make_shared<ResourceRequest>();
  auto asset = LoadAny(name, kind);
  detail::CompleteNextFrame(request, [request, asset] { request->asset = asset; });
  return request;
}

}  // namespace eng
