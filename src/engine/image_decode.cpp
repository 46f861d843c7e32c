/*
 * Makes sprites from PNG bytes in two stages. MakeSprite reads only the size from the header and
 * keeps the encoded bytes; the pixels are decoded later, by the first Pixels call or ahead of it
 * by DecodeAhead on the background thread. A PixelJob carries that result back, and Pixels waits
 * for it, moves it into pixels_ and drops the job. A failed decode is kept as an empty picture, so
 * it is logged once and not tried again.
 */
#include "engine/image_decode.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/background_jobs.h"
#include "engine/frame_work.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/json_number.h"

namespace eng {

namespace detail {

namespace {
// The bytes 00 00 01 00 give 256. Widening before the shift keeps a first byte of 0x80 or more out
// of the sign bit of an int.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Each key stands alone: a bad value warns and leaves that field as it was, while the other is
// still applied. Parsing is told not to throw, so broken text comes back as a discarded value.
void ApplySidecar(Sprite& sprite, const std::string& text, const std::string& what) {
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Debug::LogWarning("Sprite settings of " + what + " are not a JSON object; using defaults");
    return;
  }
  if (auto it = doc.find("pivot"); it != doc.end()) {
    // The size is checked before indexing, and both numbers must be valid: [0.5] changes nothing
    // rather than setting x alone.
    const auto x = it->is_array() && it->size() == 2 ? jsonnum::Float((*it)[0]) : std::nullopt;
    const auto y = it->is_array() && it->size() == 2 ? jsonnum::Float((*it)[1]) : std::nullopt;
    if (x && y)
      sprite.pivot = {*x, *y};
    else
      Debug::LogWarning("Sprite settings of " + what + ": \"pivot\" must be [x, y]");
  }
  if (auto it = doc.find("ppu"); it != doc.end()) {
    if (const auto ppu = jsonnum::Float(*it); ppu && *ppu > 0)
      sprite.pixelsPerUnit = *ppu;
    else
      Debug::LogWarning("Sprite settings of " + what + ": \"ppu\" must be a positive number");
  }
}
}  // namespace

// Looks at the first 24 bytes only: signature, chunk length, "IHDR" at 12, width at 16, height at
// 20. True does not mean the rest decodes. On false, width and height are untouched.
bool PngSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return false;
  if (std::string_view(reinterpret_cast<const char*>(bytes.data()) + 12, 4) != "IHDR") return false;
  uint32_t w = BigEndian32(bytes.data() + 16), h = BigEndian32(bytes.data() + 20);
  // The format caps both at 2^31 - 1; zero is invalid.
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

/// 16 megapixels (64 MB of RGBA): several times the largest picture the game draws.
constexpr uint64_t kMaxPixels = 16u << 20;

bool DecodePng(const std::vector<uint8_t>& bytes, ImageData& out, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  // Checked before the buffer is allocated, as a small file can claim a huge size. The product is
  // 64-bit because 65536 x 65536 would wrap to 0 in 32 bits; 4096 x 4096 is exactly the limit and
  // passes.
  if (uint64_t{image.width} * image.height > kMaxPixels) {
    error = "the picture is larger than " + std::to_string(kMaxPixels >> 20) + " megapixels";
    png_image_free(&image);
    return false;
  }
  // Set before PNG_IMAGE_SIZE, which computes the buffer size from the format: four bytes a pixel
  // here.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  // `out` is written only once the whole read has succeeded.
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba = std::move(rgba);
  return true;
}

std::shared_ptr<Sprite> MakeSprite(std::shared_ptr<const std::vector<uint8_t>> png,
                                   const std::string* sidecar, const std::string& what) {
  auto sprite = std::make_shared<Sprite>();
  if (!png || !PngSize(*png, sprite->pixelWidth, sprite->pixelHeight)) {
    Debug::LogError("Cannot read sprite " + what + ": not a PNG image");
    return nullptr;
  }
  sprite->encoded = std::move(png);
  if (sidecar) ApplySidecar(*sprite, *sidecar, what);
  return sprite;
}

}  // namespace detail

namespace detail {
// The background job fills `image` and `error` before it sets `done`; the sprite touches them only
// after seeing `done`, so they need no lock of their own.
struct PixelJob {
  ImageData image;
  std::string error;
  std::atomic<bool> done{false};
  std::mutex mutex;
  std::condition_variable cv;
};
}  // namespace detail

std::shared_ptr<Sprite> SpriteFromBytes(std::shared_ptr<const std::vector<uint8_t>> png,
                                        const std::string& name) {
  auto sprite = detail::MakeSprite(std::move(png), nullptr, name);
  if (sprite) {
    sprite->name = name;
    // Pixels names the sprite by its path when it logs a failure.
    sprite->path = name;
  }
  return sprite;
}

uint64_t detail::PictureSerial::Next() {
  static std::atomic<uint64_t> next{1};
  // Relaxed is enough: the numbers need only be unique, and they order no other memory.
  return next.fetch_add(1, std::memory_order_relaxed);
}

const ImageData& Sprite::Pixels() const {
  if (pixels_) return *pixels_;
  if (job_) {
    {
      std::unique_lock lock(job_->mutex);
      job_->cv.wait(lock, [&] { return job_->done.load(std::memory_order_acquire); });
    }
    // Moving out is fine here, as the job no longer touches the image after `done`.
    pixels_ = std::make_shared<ImageData>(std::move(job_->image));
    if (!job_->error.empty()) Debug::LogError("Cannot decode sprite " + path + ": " + job_->error);
    job_.reset();
    return *pixels_;
  }
  // Stored before decoding, so a sprite without bytes also ends up with an empty picture, not
  // null.
  pixels_ = std::make_shared<ImageData>();
  if (!encoded) return *pixels_;
  detail::WorkTimer timer("decode picture", path);
  std::string error;
  if (!detail::DecodePng(*encoded, *pixels_, error)) {
    *pixels_ = ImageData{};
    Debug::LogError("Cannot decode sprite " + path + ": " + error);
  }
  return *pixels_;
}

void Sprite::DecodeAhead() const {
  if (pixels_ || job_ || !encoded) return;
  Runtime* runtime = Runtime::TryCurrent();
  Backend* backend = runtime ? runtime->backend() : nullptr;
  // A deterministic backend gets no job; Pixels then decodes on the calling thread.
  if (!backend || backend->Deterministic()) return;
  auto job = std::make_shared<detail::PixelJob>();
  job_ = job;
  // The job owns the bytes and its result, not the sprite.
  detail::RunInBackground([job, bytes = encoded] {
    std::string error;
    if (!detail::DecodePng(*bytes, job->image, error)) {
      job->image = ImageData{};
      job->error = error.empty() ? "cannot decode" : error;
    }
    {
      // Without the lock, `done` could change between the waiter's test and its sleep, and the
      // notify would be missed.
      std::lock_guard lock(job->mutex);
      job->done.store(true, std::memory_order_release);
    }
    job->cv.notify_all();
  });
}

std::shared_ptr<const ImageData> Sprite::SharedPixels() const {
  // Fills pixels_, so the result is not null; the caller's share keeps the image alive after the
  // sprite.
  Pixels();
  return pixels_;
}

bool Sprite::PixelsReady() const {
  // Also true with no job at all, when Pixels has nothing to wait for but may still decode on the
  // spot.
  return pixels_ || !job_ || job_->done.load(std::memory_order_acquire);
}

}  // namespace eng
