/*
 * Recognises, measures and decodes Ogg Vorbis, WAV and MP3 data held in memory, and builds clips
 * from it. Making a clip only probes the bytes and keeps them encoded; decoding waits until
 * Samples needs it on the calling thread or DecodedPcm starts it as a background job. Both leave
 * their result in the clip's pcm_, which later calls reuse. ClipWithLeadIn goes the other way: it
 * writes decoded samples out as a WAV and feeds that through AudioClipFromBytes like any other
 * file.
 */
#include "engine/audio_decode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/audio_mp3.h"
#include "engine/background_jobs.h"
#include "engine/clip_pcm.h"
#include "engine/frame_work.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"

namespace eng {

namespace detail {

namespace {

// The view points into `b` without copying, and the caller must have checked that four bytes exist
// at `at`.
std::string_view Tag(const std::vector<uint8_t>& b, size_t at) {
  return std::string_view(reinterpret_cast<const char*>(b.data()) + at, 4);
}
// Each byte is widened before its shift, so a high top byte cannot land in the sign bit of an int.
// Bytes 44 AC 00 00 (hex) give 44100.
uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// ---- Ogg Vorbis over memory.

struct Memory {
  const std::vector<uint8_t>* bytes;
  size_t pos = 0;
};
// Follows fread: the result counts whole items, not bytes. With 10 bytes left, a request for 5
// items of 4 bytes copies 8 bytes and returns 2; at the end it returns 0.
size_t MemRead(void* dst, size_t size, size_t count, void* src) {
  auto* m = static_cast<Memory*>(src);
  if (size == 0) return 0;
  size_t n = std::min(count, (m->bytes->size() - m->pos) / size);
  std::memcpy(dst, m->bytes->data() + m->pos, n * size);
  m->pos += n * size;
  return n;
}
int MemSeek(void* src, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(src);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                          : static_cast<ogg_int64_t>(m->bytes->size());
  ogg_int64_t to = base + offset;
  // The position just past the last byte is allowed, since seeking to the end is how the library
  // finds the stream's size. A refused seek leaves `pos` alone.
  if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes->size())) return -1;
  m->pos = static_cast<size_t>(to);
  return 0;
}
long MemTell(void* src) { return static_cast<long>(static_cast<Memory*>(src)->pos); }

/// An open vorbis file over memory, closed on scope exit.
class VorbisReader {
 public:
  explicit VorbisReader(const std::vector<uint8_t>& bytes) : memory_{&bytes} {
    ov_callbacks cb{MemRead, MemSeek, nullptr, MemTell};
    status_ = ov_open_callbacks(&memory_, &file_, nullptr, 0, cb);
  }
  ~VorbisReader() {
    // A failed open has already released what it set up, so only an opened file is cleared.
    if (status_ == 0) ov_clear(&file_);
  }
  VorbisReader(const VorbisReader&) = delete;
  VorbisReader& operator=(const VorbisReader&) = delete;
  bool ok(std::string& error) const {
    if (status_ == 0) return true;
    error = "not a readable Ogg Vorbis stream (error " + std::to_string(status_) + ")";
    return false;
  }
  OggVorbis_File* file() { return &file_; }

 private:
  Memory memory_;
  OggVorbis_File file_{};
  int status_ = -1;
};

bool ProbeVorbis(const std::vector<uint8_t>& bytes, AudioInfo& info, std::string& error) {
  VorbisReader reader(bytes);
  if (!reader.ok(error)) return false;
  vorbis_info* vi = ov_info(reader.file(), -1);
  // With -1 this is the total over all links of a chained stream, counted in frames, not samples;
  // a negative result is an error code.
  ogg_int64_t frames = ov_pcm_total(reader.file(), -1);
  if (!vi || vi->rate <= 0 || vi->channels <= 0 || frames < 0) {
    error = "the Ogg Vorbis stream has no length";
    return false;
  }
  info.frequency = static_cast<int>(vi->rate);
  info.channels = vi->channels;
  info.length = static_cast<double>(frames) / static_cast<double>(vi->rate);
  return true;
}

// With `ready`, `out` is sized from the stream's length up front and never grows, so another
// thread may read the frames published in `ready` while the rest decodes.
bool DecodeVorbis(const std::vector<uint8_t>& bytes, std::vector<float>& out, std::string& error,
                  std::atomic<size_t>* ready) {
  VorbisReader reader(bytes);
  if (!reader.ok(error)) return false;
  vorbis_info* vi = ov_info(reader.file(), -1);
  int channels = vi ? vi->channels : 0;
  ogg_int64_t total = ov_pcm_total(reader.file(), -1);
  // The length comes from the stream's last page, which a damaged file can make up.
  if (total > 0 && static_cast<uint64_t>(total) * channels > kMaxDecodedSamples) {
    error = "the Ogg Vorbis stream is longer than the game plays";
    return false;
  }
  size_t capacity = total > 0 ? static_cast<size_t>(total) * channels : 0;
  // With `ready` the vector gets its final size now, and a stream that ends early leaves zeros,
  // that is silence, in the rest. Without it the vector may grow past the reserve.
  if (ready)
    out.assign(capacity, 0.0f);
  else
    out.reserve(capacity);
  size_t at = 0;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // `n` counts frames, and `pcm` holds one separate array per channel in the library's own
    // memory. The loops below interleave them before the next read replaces them.
    long n = ov_read_float(reader.file(), &pcm, 4096, &section);
    if (n == 0) break;
    if (n == OV_HOLE) continue;  // a gap in the stream: keep what follows
    if (n < 0) {
      error = "the Ogg Vorbis stream is damaged (error " + std::to_string(n) + ")";
      return false;
    }
    vorbis_info* now = ov_info(reader.file(), section);
    // A chained stream can change format between sections, but the interleaved output has room for
    // one channel count only.
    if (!now || now->channels != channels) {
      error = "the Ogg Vorbis stream changes its channel count";
      return false;
    }
    if (!ready) {
      // The limit is checked again on what really arrives, because the stated length may be too
      // small.
      if (out.size() + static_cast<size_t>(n) * channels > kMaxDecodedSamples) {
        error = "the Ogg Vorbis stream is longer than the game plays";
        return false;
      }
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) out.push_back(pcm[c][i]);
      continue;
    }
    // Room left, in frames: with 4000 samples free in stereo, a block of 3000 frames is cut to
    // 2000, and the loop then ends.
    long fit = std::min<long>(n, static_cast<long>((out.size() - at) / channels));
    for (long i = 0; i < fit; ++i)
      for (int c = 0; c < channels; ++c) out[at++] = pcm[c][i];
    // Stored after the samples are written, with release order, so a thread that loads the count
    // with acquire also sees those samples.
    ready->store(at / channels, std::memory_order_release);
    if (fit < n) break;  // longer than it said: the stated length is what plays
  }
  return true;
}

// ---- WAV.

struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  size_t dataOffset = 0, dataSize = 0;
  // Never zero once ParseWav has succeeded, as it demands at least one channel and 8 bits;
  // ProbeAudio and DecodeAudio divide by it.
  size_t FrameBytes() const { return static_cast<size_t>(channels) * (bits / 8); }
};

bool ParseWav(const std::vector<uint8_t>& b, Wav& w, std::string& error) {
  bool fmt = false, data = false;
  // Chunks start after "RIFF", the file size and "WAVE", which SniffAudio has checked by the time
  // this is called.
  size_t pos = 12;
  while (pos + 8 <= b.size() && !data) {
    std::string_view id = Tag(b, pos);
    size_t len = Le32(&b[pos + 4]);
    size_t body = pos + 8;
    if (id == "fmt " && len >= 16 && body + 16 <= b.size()) {
      w.format = Le16(&b[body]);
      w.channels = Le16(&b[body + 2]);
      w.rate = static_cast<int>(Le32(&b[body + 4]));
      w.bits = Le16(&b[body + 14]);
      // 0xFFFE marks the extensible header, where the real format code is in the first two bytes
      // of the subformat field, 24 bytes into the chunk.
      if (w.format == 0xFFFE && len >= 26 && body + 26 <= b.size()) w.format = Le16(&b[body + 24]);
      fmt = true;
    } else if (id == "data") {
      w.dataOffset = body;
      w.dataSize = std::min(len, b.size() - body);  // a cut-off file keeps what it has
      data = true;
    }
    // No chunk can follow one that claims more than the whole file, and stopping here keeps the
    // sum below from wrapping where size_t is 32 bits.
    if (len > b.size()) break;
    // Chunks are padded to an even size: a length of 5 moves on by 6.
    pos = body + len + (len & 1);
  }
  if (!fmt || !data) {
    error = "the WAV file has no format or no data chunk";
    return false;
  }
  // This list must match the cases in WavSample, whose default branch takes whatever is left to be
  // 32 bits wide.
  bool pcm = w.format == 1 && (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32);
  bool flt = w.format == 3 && w.bits == 32;
  if (!(pcm || flt) || w.channels < 1 || w.rate <= 0) {
    error = "unsupported WAV encoding (format " + std::to_string(w.format) + ", " +
            std::to_string(w.bits) + " bits)";
    return false;
  }
  return true;
}

float WavSample(const uint8_t* p, const Wav& w) {
  switch (w.bits) {
    case 8:
      // 8-bit WAV is unsigned with 128 as silence: 0 becomes -1 and 255 becomes 127/128.
      return (p[0] - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(Le16(p)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that the shift back down copies the sign.
      // Bytes 00 00 80 (hex) become -8388608, which scales to -1.
      int32_t v = static_cast<int32_t>((uint32_t{p[0]} << 8) | (uint32_t{p[1]} << 16) |
                                       (uint32_t{p[2]} << 24));
      return static_cast<float>(v >> 8) / 8388608.0f;
    }
    default: {
      uint32_t raw = Le32(p);
      if (w.format == 3) {
        float f;
        std::memcpy(&f, &raw, sizeof f);
        return f;
      }
      return static_cast<float>(static_cast<int32_t>(raw) / 2147483648.0);
    }
  }
}

}  // namespace

AudioFormat SniffAudio(const std::vector<uint8_t>& bytes) {
  if (bytes.size() >= 4 && Tag(bytes, 0) == "OggS") return AudioFormat::Vorbis;
  if (bytes.size() >= 12 && Tag(bytes, 0) == "RIFF" && Tag(bytes, 8) == "WAVE")
    return AudioFormat::Wav;
  // Tried last because its test is the loosest: a frame header is recognised by a few bits rather
  // than a four-letter tag.
  if (LooksLikeMp3(bytes)) return AudioFormat::Mp3;
  return AudioFormat::Unknown;
}

bool ProbeAudio(const std::vector<uint8_t>& bytes, AudioInfo& info, std::string& error,
                Mp3Timing timing) {
  switch (SniffAudio(bytes)) {
    case AudioFormat::Mp3:
      return ProbeMp3(bytes, timing, info, error);
    case AudioFormat::Vorbis:
      return ProbeVorbis(bytes, info, error);
    case AudioFormat::Wav: {
      Wav w;
      if (!ParseWav(bytes, w, error)) return false;
      info.frequency = w.rate;
      info.channels = w.channels;
      const size_t frames = w.dataSize / w.FrameBytes();  // whole frames only
      info.length = static_cast<double>(frames) / w.rate;
      return true;
    }
    case AudioFormat::Unknown:
      break;
  }
  error = "neither Ogg Vorbis, WAV nor MP3";
  return false;
}

bool DecodeAudio(const std::vector<uint8_t>& bytes, std::vector<float>& out, std::string& error,
                 std::atomic<size_t>* ready, Mp3Timing timing) {
  // After a failure `out` may still hold the samples decoded before the error, so callers must go
  // by the result.
  out.clear();
  switch (SniffAudio(bytes)) {
    case AudioFormat::Mp3:
      return DecodeMp3(bytes, timing, kMaxDecodedSamples, out, error, ready);
    case AudioFormat::Vorbis:
      return DecodeVorbis(bytes, out, error, ready);
    case AudioFormat::Wav: {
      Wav w;
      if (!ParseWav(bytes, w, error)) return false;
      size_t step = w.bits / 8;
      // Dividing first drops an incomplete last frame: 10 bytes of 16-bit stereo are 2 whole
      // frames, so 4 samples.
      size_t count = w.dataSize / w.FrameBytes() * w.channels;
      out.resize(count);
      for (size_t i = 0; i < count; ++i) out[i] = WavSample(&bytes[w.dataOffset + i * step], w);
      // WAV frames are published in one step at the end, not block by block as with Vorbis and
      // MP3.
      if (ready) ready->store(count / w.channels, std::memory_order_release);
      return true;
    }
    case AudioFormat::Unknown:
      break;
  }
  error = "neither Ogg Vorbis, WAV nor MP3";
  return false;
}

std::shared_ptr<AudioClip> MakeClip(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                    const std::string& what) {
  AudioInfo info;
  // This text is what gets logged for null bytes, when ProbeAudio is not called.
  std::string error = "no data";
  if (!bytes || !ProbeAudio(*bytes, info, error)) {
    Debug::LogError("Cannot read audio clip " + what + ": " + error);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->length = info.length;
  clip->frequency = info.frequency;
  clip->channels = info.channels;
  clip->encoded = std::move(bytes);
  return clip;
}

}  // namespace detail

std::shared_ptr<AudioClip> AudioClipFromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                              const std::string& name, Mp3Timing timing,
                                              std::string& error) {
  detail::AudioInfo info;
  if (!bytes || bytes->empty()) {
    error = "the file is empty";
    return nullptr;
  }
  if (!detail::ProbeAudio(*bytes, info, error, timing)) return nullptr;
  // Refuses an overlong clip when it is made instead of when it is first decoded. The product is
  // taken in double, so a huge stated length cannot overflow.
  const double samples = info.length * info.frequency * info.channels;
  if (samples > static_cast<double>(detail::kMaxDecodedSamples)) {
    // Whole seconds that fit the limit: for 44100 Hz stereo, 33554432 / 88200 gives 380, shown as
    // 6:20.
    const auto limit = static_cast<int>(static_cast<double>(detail::kMaxDecodedSamples) /
                                        (static_cast<double>(info.frequency) * info.channels));
    const auto clockText = [](int s) {
      std::string sec = std::to_string(s % 60);
      return std::to_string(s / 60) + ":" + (sec.size() < 2 ? "0" : "") + sec;
    };
    error = "the clip is " + clockText(static_cast<int>(info.length)) + " long; the game plays " +
            std::to_string(info.channels) + "-channel clips of " + std::to_string(info.frequency) +
            " Hz up to " + clockText(limit);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->length = info.length;
  clip->frequency = info.frequency;
  clip->channels = info.channels;
  clip->encoded = std::move(bytes);
  clip->mp3Timing = timing;
  return clip;
}

// Returns a new clip with silence before the old one's samples and leaves the original's sound as
// it is. It needs the decoded samples, so it may block while they are decoded; null means there
// were none or the result is too long.
std::shared_ptr<AudioClip> ClipWithLeadIn(const AudioClip& clip, double seconds) {
  const std::vector<float>& samples = clip.Samples();
  if (samples.empty() || clip.channels <= 0 || clip.frequency <= 0) return nullptr;
  const auto channels = static_cast<uint32_t>(clip.channels);
  const auto rate = static_cast<uint32_t>(clip.frequency);
  // Rounded to whole frames before multiplying, so the channels stay in step: half a second of
  // 44100 Hz stereo is 22050 frames, or 44100 zero samples.
  const auto silence = static_cast<size_t>(std::lround(seconds * rate)) * channels;
  const uint64_t dataBytes = (silence + samples.size()) * sizeof(float);
  // WAV sizes are 32-bit fields, and the margin of 64 leaves room for the header bytes added to
  // the RIFF size.
  if (dataBytes > 0xffffffffu - 64) return nullptr;
  // A float WAV: the one form that keeps the decoded samples as they are.
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  bytes->reserve(44 + dataBytes);
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes->push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { bytes->insert(bytes->end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field, so the 44 header bytes count as 36.
  put(static_cast<uint32_t>(36 + dataBytes), 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(3, 2);  // IEEE float
  put(channels, 2);
  put(rate, 4);
  // Bytes per second, then bytes per frame: 352800 and 8 for 44100 Hz stereo.
  put(rate * channels * 4, 4);
  put(channels * 4, 2);
  put(32, 2);
  tag("data");
  put(static_cast<uint32_t>(dataBytes), 4);
  // All-zero bytes are the float 0.0, so this is the silence.
  bytes->resize(bytes->size() + silence * sizeof(float), 0);
  const auto* raw = reinterpret_cast<const uint8_t*>(samples.data());
  bytes->insert(bytes->end(), raw, raw + samples.size() * sizeof(float));
  std::string error;
  // The longer clip goes through the length limit again, so a clip that fitted before can be
  // refused here.
  auto out = AudioClipFromBytes(std::move(bytes), clip.name, clip.mp3Timing, error);
  if (!out) Debug::LogWarning("No lead-in for clip " + clip.name + ": " + error);
  return out;
}

const std::vector<float>& AudioClip::Samples() const {
  if (pcm_) {
    // DecodedPcm may have started a job that is still writing; the samples are complete only once
    // it finishes.
    pcm_->Wait();
    return pcm_->samples;
  }
  auto pcm = std::make_shared<detail::ClipPcm>();
  if (encoded) {
    detail::WorkTimer timer("decode clip", name);
    std::string error;
    if (!detail::DecodeAudio(*encoded, pcm->samples, error, nullptr, mp3Timing)) {
      // Drops what was decoded before the error, so the clip is empty rather than cut short. The
      // empty result is kept too, so the decode is not retried.
      pcm->samples.clear();
      Debug::LogError("Cannot decode audio clip " + name + ": " + error);
    }
  }
  pcm->readyFrames.store(pcm->samples.size() / std::max(1, channels), std::memory_order_release);
  pcm->Finish();
  pcm_ = std::move(pcm);
  return pcm_->samples;
}

// Returns at once, perhaps before any frame is decoded: readers follow `readyFrames`, or wait for
// the finish and then look at `error`.
std::shared_ptr<const detail::ClipPcm> AudioClip::DecodedPcm() const {
  if (pcm_) return pcm_;
  // Set before the job starts, so a call to Samples meanwhile waits for this buffer instead of
  // decoding a second time.
  pcm_ = std::make_shared<detail::ClipPcm>();
  if (!encoded) {
    // With no bytes no job will run, so the buffer is finished here; otherwise Samples would wait
    // forever.
    pcm_->Finish();
    return pcm_;
  }
  // The job holds the bytes and the buffer, not the clip: a clip dropped meanwhile is fine.
  detail::RunInBackground([pcm = pcm_, bytes = encoded, timing = mp3Timing] {
    std::string error;
    if (!detail::DecodeAudio(*bytes, pcm->samples, error, &pcm->readyFrames, timing))
      pcm->error = error.empty() ? "cannot decode" : error;
    pcm->Finish();
  });
  return pcm_;
}

void AudioClip::LoadAudioData() const {
  // Starts the decode early, and only for an output that plays from decoded samples. The returned
  // buffer can be ignored because pcm_ holds it.
  if (AudioBackend* backend = GetAudioBackend(); backend && backend->DecodesClips()) DecodedPcm();
}

}  // namespace eng
