#pragma once
// Writes one queue record (a JSON object) into a caller's fixed buffer without allocating,
// so recording an event on the main thread costs a copy and no heap traffic.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/analytics.h"

namespace analytics {

class RecordWriter {
 public:
  RecordWriter(char* buffer, size_t capacity) : buf_(buffer), cap_(capacity) {}
  /// {"sdk":..,"type":..,"name":..,"at":..,"params":{..}}; false when it does not fit.
  bool Event(std::string_view sdk, std::string_view type, std::string_view name, double at,
             std::span<const Parameter> parameters);
  /// The same with text values (attribution events, user properties).
  template <class Map>
  bool TextEvent(std::string_view sdk, std::string_view type, std::string_view name, double at,
                 const Map& values) {
    Head(sdk, type, name, at);
    bool first = true;
    for (const auto& [k, v] : values) {
      if (!first) Raw(",");
      first = false;
      Str(k);
      Raw(":");
      Str(v);
    }
    Raw("}}");
    return !overflow_;
  }
  size_t size() const { return len_; }

 private:
  void Head(std::string_view sdk, std::string_view type, std::string_view name, double at);
  void Raw(std::string_view s);
  void Str(std::string_view s);
  void Int(int64_t v);
  void Num(double v);
  char* buf_;
  size_t cap_;
  size_t len_ = 0;
  bool overflow_ = false;
};

}  // namespace analytics
