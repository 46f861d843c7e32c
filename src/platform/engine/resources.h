#pragma once
// Packaged resources by path (no extension) under the assets folder, and content bundles
// (zip archives of named assets). Assets are shared: Load returns the cached asset while
// anything still holds it; UnloadUnusedAssets drops the ones nobody holds.
//
// On disk: text "<path>.json" or "<path>.txt"; sprites "<path>.png" with an optional
// "<path>.sprite.json" {"pivot":[x,y],"ppu":N}; audio "<path>.ogg" or "<path>.wav" (format
// sniffed from the bytes, so a bundle entry "x.mp3" may hold Ogg Vorbis); animator controllers
// "<path>.controller.json"; prefabs are builder functions registered in code.
//
// Bundles hold the same kinds under entry names with extension ("dad_idle_0.png",
// "dad_idle_0.sprite.json", "Tricky.controller.json", "Inst-Foo.mp3"). A bundle prefab is an
// entry "<name>.prefab.json" = {"prefab":"<registered prefab path>"}. Frames of a bundle's
// controller name sprite entries without extension, looked up in that bundle first and then
// in the other open bundles (its dependencies), in the order they were opened.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/routine.h"

namespace eng {

class GameObject;

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;  // file name without extension
};

class TextAsset : public Asset {
 public:
  std::string text;
};

/// Decoded RGBA pixels, made on demand by backends that draw.
struct ImageData {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

namespace detail {
struct PixelJob;
/// A number no other picture of this run has; a copy or an assignment takes a new one, since it
/// may go on to show other pixels.
class PictureSerial {
 public:
  PictureSerial() : value_(Next()) {}
  PictureSerial(const PictureSerial&) : value_(Next()) {}
  PictureSerial& operator=(const PictureSerial&) {
    value_ = Next();
    return *this;
  }
  uint64_t value() const { return value_; }

 private:
  static uint64_t Next();
  uint64_t value_;
};
}  // namespace detail

class Sprite : public Asset {
 public:
  std::string path;  // resource path or "bundle:<bundle>/<entry>"
  int pixelWidth = 0, pixelHeight = 0;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  std::shared_ptr<const std::vector<uint8_t>> encoded;  // the PNG bytes
  /// Size in world units.
  Vec2 worldSize() const { return {pixelWidth / pixelsPerUnit, pixelHeight / pixelsPerUnit}; }
  /// Decodes once (main thread only; waits for a decode started by DecodeAhead). Empty when
  /// the bytes do not decode.
  const ImageData& Pixels() const;
  /// Starts decoding the pixels on a background thread where the backend shows the game in
  /// real time (headless: does nothing), so the frame that first shows the picture does not
  /// decode it. Main thread.
  void DecodeAhead() const;
  /// False while a decode started by DecodeAhead is under way (Pixels would wait for it).
  bool PixelsReady() const;
  /// The pixels as Pixels gives them, shared, so that a backend's worker can keep them while
  /// it prepares a texture even if the sprite goes meanwhile. Main thread.
  std::shared_ptr<const ImageData> SharedPixels() const;
  /// What a backend's caches key this picture on: a freed picture's address is soon another's.
  uint64_t serial() const { return serial_.value(); }

 private:
  detail::PictureSerial serial_;
  mutable std::shared_ptr<ImageData> pixels_;
  mutable std::shared_ptr<detail::PixelJob> job_;
};

namespace detail {
struct ClipPcm;
}

/// Where an MP3's first sound falls, as the players charts are timed on put it. Gapless: the
/// encoder's delay and padding are trimmed by its tag. Untrimmed: nothing is trimmed, and a
/// constant-bitrate file's "Info" tag frame plays as a frame of silence (a variable-bitrate
/// "Xing" frame does not play).
enum class Mp3Timing { Gapless, Untrimmed };

class AudioClip : public Asset {
 public:
  double length = 0;  // seconds
  int frequency = 44100;
  int channels = 2;
  std::shared_ptr<const std::vector<uint8_t>> encoded;  // Ogg Vorbis, WAV or MP3 bytes
  Mp3Timing mp3Timing = Mp3Timing::Gapless;
  /// Interleaved float samples, decoded once on demand (waiting for a background decode
  /// under way). Empty when the bytes do not decode. Main thread.
  const std::vector<float>& Samples() const;
  /// Starts decoding on a background thread where the backend plays sound, so that playing
  /// the clip later waits for nothing; headless (no sound) it does nothing. Main thread.
  void LoadAudioData() const;
  /// For backends: the samples as they are decoded, the decode started in the background
  /// if it was not yet. Main thread.
  std::shared_ptr<const detail::ClipPcm> DecodedPcm() const;

 private:
  mutable std::shared_ptr<detail::ClipPcm> pcm_;
};

/// Builds a fresh object tree: every copy gets fresh component state, and references the
/// builder makes inside the tree point into that copy.
class Prefab : public Asset {
 public:
  std::function<GameObject*(GameObject* parent)> build;
};

class AnimatorController;

/// An asset loading in the background; `asset` is set (or stays null) when it is done.
class ResourceRequest : public AsyncOperation {
 public:
  std::shared_ptr<Asset> asset;
};

class AssetBundle;
/// A bundle opening in the background; `bundle` is set (or stays null) when it is done.
class BundleRequest : public AsyncOperation {
 public:
  std::shared_ptr<AssetBundle> bundle;
};

class Resources {
 public:
  /// The packaged-assets folder (the `--assets` setting).
  static void SetRoot(std::string folder);
  static const std::string& Root();

  /// The cached asset, or a new one from disk; null when there is none of that kind (Load
  /// logs nothing for a missing one; a file that exists but cannot be read logs an error).
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(LoadAny(path, Kind<T>()));
  }
  /// Completes on a later frame (headless: the next one).
  template <class T>
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
    return LoadAnyAsync(path, Kind<T>());
  }
  static void UnloadUnusedAssets();
  static void RegisterPrefab(std::string path, std::function<GameObject*(GameObject*)> build);

  enum class AssetKind { Text, Sprite, Audio, Controller, Prefab };
  static std::shared_ptr<Asset> LoadAny(std::string_view path, AssetKind kind);
  static std::shared_ptr<ResourceRequest> LoadAnyAsync(std::string_view path, AssetKind kind);

  template <class T>
  static constexpr AssetKind Kind() {
    if constexpr (std::is_same_v<T, TextAsset>)
      return AssetKind::Text;
    else if constexpr (std::is_same_v<T, Sprite>)
      return AssetKind::Sprite;
    else if constexpr (std::is_same_v<T, AudioClip>)
      return AssetKind::Audio;
    else if constexpr (std::is_same_v<T, Prefab>)
      return AssetKind::Prefab;
    else
      return AssetKind::Controller;
  }
};

/// A content bundle opened from an archive file.
class AssetBundle {
 public:
  /// Null (with an error logged) when the file is missing or not an archive.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& file);
  /// Completes on a later frame (headless: the next one); `bundle` is null on failure.
  static std::shared_ptr<BundleRequest> LoadFromFileAsync(const std::string& file);
  ~AssetBundle();

  const std::string& name() const { return name_; }
  /// Entry names as stored (with extension).
  std::vector<std::string> GetAllAssetNames() const;
  /// By entry name with or without extension (an exact name first, then regardless of
  /// letter case). The same entry gives the same asset while the bundle is loaded.
  template <class T>
  std::shared_ptr<T> LoadAsset(std::string_view name) {
    return std::dynamic_pointer_cast<T>(LoadAny(name, Resources::Kind<T>()));
  }
  std::shared_ptr<Asset> LoadAny(std::string_view name, Resources::AssetKind kind);
  /// Completes on a later frame (headless: the next one). The asset is taken at once, so
  /// unloading the bundle before completion does not lose it.
  template <class T>
  std::shared_ptr<ResourceRequest> LoadAssetAsync(std::string_view name) {
    return LoadAnyAsync(name, Resources::Kind<T>());
  }
  std::shared_ptr<ResourceRequest> LoadAnyAsync(std::string_view name, Resources::AssetKind kind);
  /// Closes the archive and drops the bundle's own references. Assets already taken stay
  /// valid either way: they are shared, and a mixer or renderer may still be reading them,
  /// so `unloadAllLoadedObjects` frees only what nobody else holds.
  void Unload(bool unloadAllLoadedObjects);
  bool isLoaded() const;

  /// Whether an entry would answer LoadAny(name, kind).
  bool Contains(std::string_view name, Resources::AssetKind kind) const;
  /// Reads every entry to its end, so that each one's CRC and size are checked; false with
  /// `why` naming the first damaged entry. Checked before a download enters the cache.
  bool VerifyEntries(std::string& why) const;

  struct Impl;
  /// Made by LoadFromFile.
  explicit AssetBundle(std::unique_ptr<Impl> impl);

 private:
  std::string name_;
  std::unique_ptr<Impl> impl_;
};

/// A clip over encoded bytes (Ogg Vorbis, WAV, or MP3 where the build reads it), for files the
/// player brings; null with `error` set when the bytes do not read or the clip is longer than
/// the game plays.
std::shared_ptr<AudioClip> AudioClipFromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                              const std::string& name, Mp3Timing timing,
                                              std::string& error);

/// The clip with `seconds` of silence laid before it, decoded now (main thread); null when it
/// does not decode or would be longer than a clip may be.
std::shared_ptr<AudioClip> ClipWithLeadIn(const AudioClip& clip, double seconds);

/// A sprite over PNG bytes the player brings; null (and an error logged naming `name`) when
/// they are no PNG.
std::shared_ptr<Sprite> SpriteFromBytes(std::shared_ptr<const std::vector<uint8_t>> png,
                                        const std::string& name);

/// A new copy of the prefab under `parent` (or at the scene root).
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

}  // namespace eng
