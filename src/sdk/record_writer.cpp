#include "sdk/record_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace analytics {

void RecordWriter::Raw(std::string_view s) {
  if (len_ + s.size() > cap_) {
    overflow_ = true;
    return;
  }
  std::memcpy(buf_ + len_, s.data(), s.size());
  len_ += s.size();
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 when there is none
// (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short).
size_t Utf8Length(std::string_view s) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = at(0);
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF)
    n = 2;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
  else
    return 0;
  if (s.size() < n || at(1) < lo || at(1) > hi) return 0;
  for (size_t i = 2; i < n; ++i)
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  return n;
}

}  // namespace

void RecordWriter::Str(std::string_view s) {
  static const char* hex = "0123456789abcdef";
  Raw("\"");
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // A text from outside (a bundle's name, a device string) may hold bytes that are not
      // UTF-8: each becomes U+FFFD, so the record stays JSON a collector can read.
      const size_t n = Utf8Length(s.substr(i));
      Raw(n ? s.substr(i, n) : std::string_view("\xEF\xBF\xBD"));
      i += n ? n : 1;
      continue;
    }
    if (c == '"')
      Raw("\\\"");
    else if (c == '\\')
      Raw("\\\\");
    else if (c == '\n')
      Raw("\\n");
    else if (c < 0x20) {
      const char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
      Raw(std::string_view(esc, 6));
    } else {
      Raw(s.substr(i, 1));
    }
    ++i;
  }
  Raw("\"");
}

void RecordWriter::Int(int64_t v) {
  char tmp[24];
  auto [end, ec] = std::to_chars(tmp, tmp + sizeof tmp, v);
  Raw(std::string_view(tmp, static_cast<size_t>(end - tmp)));
}

void RecordWriter::Num(double v) {
  if (!std::isfinite(v)) return Raw("null");  // JSON has no infinities
  char tmp[32];
  auto [end, ec] = std::to_chars(tmp, tmp + sizeof tmp, v);
  Raw(std::string_view(tmp, static_cast<size_t>(end - tmp)));
}

void RecordWriter::Head(std::string_view sdk, std::string_view type, std::string_view name,
                        double at) {
  len_ = 0;
  overflow_ = false;
  Raw("{\"sdk\":");
  Str(sdk);
  Raw(",\"type\":");
  Str(type);
  Raw(",\"name\":");
  Str(name);
  Raw(",\"at\":");
  Num(at);
  Raw(",\"params\":{");
}

bool RecordWriter::Event(std::string_view sdk, std::string_view type, std::string_view name,
                         double at, std::span<const Parameter> parameters) {
  Head(sdk, type, name, at);
  bool first = true;
  for (const Parameter& p : parameters) {
    if (!first) Raw(",");
    first = false;
    Str(p.name);
    Raw(":");
    if (auto* s = std::get_if<std::string_view>(&p.value))
      Str(*s);
    else if (auto* i = std::get_if<int64_t>(&p.value))
      Int(*i);
    else
      Num(std::get<double>(p.value));
  }
  Raw("}}");
  return !overflow_;
}

}  // namespace analytics
