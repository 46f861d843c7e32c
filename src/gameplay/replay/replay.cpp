/*
 * Turns a Replay into its binary form and back. Encode writes the fields through Writer and Decode
 * reads them through Reader, so the two must keep the same order and widths, and a change to
 * either needs a change to the other. Both classes build wider values from single bytes, low byte
 * first, which makes the layout independent of the machine's byte order. Decode stops at the first
 * field that fails and reports it through Fail, so a caller gets a whole replay or none.
 */
#include "gameplay/replay/replay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Core {

namespace {

constexpr char kMagic[4] = {'T', 'B', 'R', 'P'};
// Encode cuts a longer key to this length and Decode refuses a longer one, so the limit is part of
// the format.
constexpr size_t kMaxKey = 256;

// The float's bits (std::bit_cast is missing from the web build's library).
uint32_t Bits(float v) {
  uint32_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  // Low byte first: 0x1234 goes out as 34 12. The comma operator fixes the order of the two calls.
  void U16(uint16_t v) { U8(v & 0xff), U8(v >> 8); }
  void U32(uint32_t v) { U16(v & 0xffff), U16(v >> 16); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v) { U32(Bits(v)); }

 private:
  std::string& out_;
};

// Each read returns false once the input runs out. A failed wider read may already have moved at_,
// so reading must not go on after a failure.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool U8(uint8_t& v) {
    if (at_ >= in_.size()) return false;
    v = static_cast<uint8_t>(in_[at_++]);
    return true;
  }
  bool U16(uint16_t& v) {
    uint8_t a = 0, b = 0;
    if (!U8(a) || !U8(b)) return false;
    v = static_cast<uint16_t>(a | (b << 8));
    return true;
  }
  bool U32(uint32_t& v) {
    uint16_t a = 0, b = 0;
    if (!U16(a) || !U16(b)) return false;
    v = a | (static_cast<uint32_t>(b) << 16);
    return true;
  }
  bool I32(int32_t& v) {
    uint32_t u = 0;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool F32(float& v) {
    uint32_t u = 0;
    if (!U32(u)) return false;
    std::memcpy(&v, &u, sizeof v);
    // Infinity and NaN are refused here, so times from a file can be compared and subtracted
    // without such cases. The value has been stored by then, so callers must look at the result.
    return std::isfinite(v);
  }
  bool Bytes(size_t n, std::string& s) {
    // at_ never passes the size, so this subtraction cannot wrap, while at_ + n could for a huge
    // n.
    if (in_.size() - at_ < n) return false;
    s.assign(in_.substr(at_, n));
    at_ += n;
    return true;
  }
  size_t Left() const { return in_.size() - at_; }

 private:
  std::string_view in_;
  size_t at_ = 0;
};

std::optional<Replay> Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::string Replay::Encode() const {
  std::string out;
  // The fixed fields take 46 bytes with the magic and both counts, so 48 covers them. Gone events
  // need 4 bytes more than the 5 reserved, and the string grows for those.
  out.reserve(48 + chartKey.size() + events.size() * 5);
  out.append(kMagic, sizeof kMagic);
  Writer w(out);
  w.U16(kFormat);
  w.U16(static_cast<uint16_t>(windowsVersion));
  w.U16(static_cast<uint16_t>(ratePercent));
  w.U8(static_cast<uint8_t>(difficulty));
  w.U8(static_cast<uint8_t>((keepPitch ? 1 : 0) | (won ? 2 : 0)));
  w.F32(offsetMs);
  w.F32(arrivalShift);
  w.F32(endTime);
  w.I32(score);
  w.I32(hits);
  w.I32(misses);
  w.I32(maxCombo);
  const size_t keyLength = std::min(chartKey.size(), kMaxKey);
  w.U16(static_cast<uint16_t>(keyLength));
  out.append(chartKey.data(), keyLength);
  w.U32(static_cast<uint32_t>(events.size()));
  // A recorded Release on lane 2 gives 0x1A: 1 << 4, plus 8, plus 2.
  for (const ReplayEvent& e : events) {
    // kind in the high nibble, then the recorded flag, then the lane.
    w.U8(static_cast<uint8_t>((static_cast<uint8_t>(e.kind) << 4) | (e.recorded ? 8 : 0) |
                              (e.lane & 3)));
    w.F32(e.time);
    if (e.kind == ReplayEvent::Kind::Gone) w.F32(e.arrival);
  }
  return out;
}

std::optional<Replay> Replay::Decode(std::string_view bytes, std::string* why) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return Fail(why, "not a replay");
  Reader r(bytes.substr(sizeof kMagic));
  Replay p;
  uint16_t format = 0, windows = 0, rate = 0, keyLength = 0;
  uint8_t difficulty = 0, flags = 0;
  if (!r.U16(format)) return Fail(why, "cut short");
  // Checked before the remaining fields, because their layout is only known for this format.
  if (format != kFormat) return Fail(why, "a replay format this game does not read");
  if (!r.U16(windows) || !r.U16(rate) || !r.U8(difficulty) || !r.U8(flags))
    return Fail(why, "cut short");
  if (rate < 50 || rate > 200 || difficulty > 2)
    return Fail(why, "rate or difficulty out of range");
  p.windowsVersion = windows;
  p.ratePercent = rate;
  p.difficulty = difficulty;
  p.keepPitch = (flags & 1) != 0;
  p.won = (flags & 2) != 0;
  if (!r.F32(p.offsetMs) || !r.F32(p.arrivalShift) || !r.F32(p.endTime) || !r.I32(p.score) ||
      !r.I32(p.hits) || !r.I32(p.misses) || !r.I32(p.maxCombo) || !r.U16(keyLength))
    return Fail(why, "cut short or not a number");
  if (keyLength > kMaxKey || !r.Bytes(keyLength, p.chartKey)) return Fail(why, "cut short");
  uint32_t count = 0;
  if (!r.U32(count)) return Fail(why, "cut short");
  // Every event takes at least 5 bytes: a count past what is left is a broken file, and is
  // refused before anything is reserved for it.
  if (count > r.Left() / 5) return Fail(why, "cut short");
  // The count is bounded by the bytes left: 12 bytes allow at most 2 events.
  p.events.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t code = 0;
    ReplayEvent e;
    if (!r.U8(code) || !r.F32(e.time)) return Fail(why, "cut short or not a number");
    // Tested before the cast, as Kind has no value above 3: a code of 0x4A would give 4 and is
    // refused.
    if ((code >> 4) > 3) return Fail(why, "an unknown event");
    e.kind = static_cast<ReplayEvent::Kind>(code >> 4);
    e.recorded = (code & 8) != 0;
    e.lane = code & 3;
    // Other kinds carry no arrival in the file and keep the default 0.
    if (e.kind == ReplayEvent::Kind::Gone && !r.F32(e.arrival))
      return Fail(why, "cut short or not a number");
    p.events.push_back(e);
  }
  // The event count must use up the input exactly, so trailing bytes refuse the whole replay.
  if (r.Left() != 0) return Fail(why, "bytes past the end");
  return p;
}

// Measured from the first event and not from zero: a first press at -1.5 with an end at 60 gives
// 61.5. An end before the first event gives 0.
float Replay::Length() const {
  return events.empty() ? 0.0f : std::max(0.0f, endTime - events.front().time);
}

}  // namespace Core
