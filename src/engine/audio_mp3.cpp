#include "engine/audio_mp3.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/audio_decode.h"

#if TUGBEAT_HAVE_MP3
#include <mpg123.h>
#endif

namespace eng::detail {

namespace {

bool FrameHeaderAt(const std::vector<uint8_t>& b, size_t at) {
  // Sync, a layer, a bitrate other than "bad" and a sampling rate other than "reserved".
  return at + 4 <= b.size() && b[at] == 0xff && (b[at + 1] & 0xe0) == 0xe0 &&
         (b[at + 1] & 0x06) != 0 && (b[at + 2] & 0xf0) != 0xf0 && (b[at + 2] & 0x0c) != 0x0c;
}

}  // namespace

bool LooksLikeMp3(const std::vector<uint8_t>& bytes) {
  if (bytes.size() >= 10 && std::memcmp(bytes.data(), "ID3", 3) == 0) return true;
  return FrameHeaderAt(bytes, 0);
}

#if TUGBEAT_HAVE_MP3

namespace {

/// Where the first frame starts: past an ID3v2 tag (and its footer), if any.
size_t Mp3FirstFrame(const std::vector<uint8_t>& b) {
  if (b.size() < 10 || std::memcmp(b.data(), "ID3", 3) != 0) return 0;
  const size_t size = (size_t{b[6]} & 0x7f) << 21 | (size_t{b[7]} & 0x7f) << 14 |
                      (size_t{b[8]} & 0x7f) << 7 | (size_t{b[9]} & 0x7f);
  return 10 + size + ((b[5] & 0x10) ? 10 : 0);
}

/// The encoder's tag in the first frame: "Info" for a constant bitrate, "Xing" for a variable
/// one (the tag sits after the side information, whose size depends on version and channels).
std::string_view EncoderTag(const std::vector<uint8_t>& b) {
  size_t at = Mp3FirstFrame(b);
  // A few stray bytes may sit between the tag and the first frame.
  const size_t stop = std::min(b.size(), at + 4096);
  while (at < stop && !FrameHeaderAt(b, at)) ++at;
  if (!FrameHeaderAt(b, at)) return {};
  const size_t end = std::min(b.size(), at + 64);
  for (size_t i = at + 4; i + 4 <= end; ++i) {
    std::string_view v(reinterpret_cast<const char*>(b.data()) + i, 4);
    if (v == "Info" || v == "Xing") return v;
  }
  return {};
}

struct Mp3Memory {
  const std::vector<uint8_t>* bytes;
  size_t pos = 0;
};

mpg123_ssize_t Mp3Read(void* handle, void* dst, size_t n) {
  auto* m = static_cast<Mp3Memory*>(handle);
  n = std::min(n, m->bytes->size() - m->pos);
  std::memcpy(dst, m->bytes->data() + m->pos, n);
  m->pos += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t Mp3Seek(void* handle, off_t offset, int whence) {
  auto* m = static_cast<Mp3Memory*>(handle);
  const off_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<off_t>(m->pos)
                                          : static_cast<off_t>(m->bytes->size());
  const off_t to = base + offset;
  if (to < 0 || to > static_cast<off_t>(m->bytes->size())) return -1;
  m->pos = static_cast<size_t>(to);
  return to;
}

/// An open decoder over memory with float output, closed on scope exit.
class Mp3Reader {
 public:
  Mp3Reader(const std::vector<uint8_t>& bytes, Mp3Timing timing) : memory_{&bytes} {
    int err = MPG123_OK;
    handle_ = mpg123_new(nullptr, &err);
    if (!handle_) return;
    long flags = MPG123_QUIET;
    if (timing == Mp3Timing::Gapless) {
      flags |= MPG123_GAPLESS;
    } else if (EncoderTag(bytes) == "Info") {
      // Untrimmed players decode a constant-bitrate file's tag frame as a frame of silence;
      // a variable-bitrate "Xing" frame they skip, as mpg123 does by itself.
      flags |= MPG123_IGNORE_INFOFRAME;
    }
    mpg123_param(handle_, MPG123_FLAGS, flags, 0);
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
      mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_replace_reader_handle(handle_, Mp3Read, Mp3Seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle_, &memory_) != MPG123_OK) {
      error_ = mpg123_strerror(handle_);
      return;
    }
    open_ = true;
    // The whole stream is scanned, so the length is the frames' own, not a guess from the
    // bitrate.
    if (mpg123_scan(handle_) != MPG123_OK ||
        mpg123_getformat(handle_, &rate_, &channels_, &encoding_) != MPG123_OK) {
      error_ = mpg123_strerror(handle_);
      return;
    }
    frames_ = mpg123_length(handle_);
    ok_ = rate_ > 0 && channels_ > 0 && encoding_ == MPG123_ENC_FLOAT_32 && frames_ > 0;
    if (!ok_) error_ = "the MP3 stream has no length";
  }
  ~Mp3Reader() {
    if (open_) mpg123_close(handle_);
    if (handle_) mpg123_delete(handle_);
  }
  Mp3Reader(const Mp3Reader&) = delete;
  Mp3Reader& operator=(const Mp3Reader&) = delete;

  bool ok(std::string& error) const {
    if (ok_) return true;
    error =
        "not a readable MP3 stream (" + (error_.empty() ? std::string("no decoder") : error_) + ")";
    return false;
  }
  mpg123_handle* handle() const { return handle_; }
  long rate() const { return rate_; }
  int channels() const { return channels_; }
  off_t frames() const { return frames_; }

 private:
  Mp3Memory memory_;
  mpg123_handle* handle_ = nullptr;
  bool open_ = false, ok_ = false;
  long rate_ = 0;
  int channels_ = 0, encoding_ = 0;
  off_t frames_ = 0;
  std::string error_;
};

}  // namespace

bool ProbeMp3(const std::vector<uint8_t>& bytes, Mp3Timing timing, AudioInfo& info,
              std::string& error) {
  Mp3Reader reader(bytes, timing);
  if (!reader.ok(error)) return false;
  info.frequency = static_cast<int>(reader.rate());
  info.channels = reader.channels();
  info.length = static_cast<double>(reader.frames()) / static_cast<double>(reader.rate());
  return true;
}

bool DecodeMp3(const std::vector<uint8_t>& bytes, Mp3Timing timing, uint64_t maxSamples,
               std::vector<float>& out, std::string& error, std::atomic<size_t>* ready) {
  Mp3Reader reader(bytes, timing);
  if (!reader.ok(error)) return false;
  const size_t channels = static_cast<size_t>(reader.channels());
  const uint64_t total = static_cast<uint64_t>(reader.frames()) * channels;
  if (total > maxSamples) {
    error = "the MP3 stream is longer than the game plays";
    return false;
  }
  // Sized up front and never grown: another thread may read what `ready` has published.
  out.assign(total, 0.0f);
  size_t at = 0;
  while (at < out.size()) {
    size_t got = 0;
    const int status =
        mpg123_read(reader.handle(), reinterpret_cast<unsigned char*>(out.data() + at),
                    (out.size() - at) * sizeof(float), &got);
    at += got / sizeof(float);
    if (ready) ready->store(at / channels, std::memory_order_release);
    if (status == MPG123_DONE) break;
    if (status == MPG123_NEW_FORMAT) continue;
    if (status != MPG123_OK) {
      error = std::string("the MP3 stream is damaged (") + mpg123_strerror(reader.handle()) + ")";
      return false;
    }
    if (got == 0) break;
  }
  return true;
}

#else

bool ProbeMp3(const std::vector<uint8_t>&, Mp3Timing, AudioInfo&, std::string& error) {
  error = "MP3 is not read in this build";
  return false;
}

bool DecodeMp3(const std::vector<uint8_t>&, Mp3Timing, uint64_t, std::vector<float>&,
               std::string& error, std::atomic<size_t>*) {
  error = "MP3 is not read in this build";
  return false;
}

#endif

}  // namespace eng::detail
