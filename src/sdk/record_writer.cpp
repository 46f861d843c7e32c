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

void RecordWriter::Str(std::string_view s) {
  static const char* hex = "0123456789abcdef";
  Raw("\"");
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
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
      Raw(std::string_view(&ch, 1));
    }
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
