#pragma once
// Field-by-name reading of the catalogue and save JSON with messages that say where a value is
// wrong. Absent and null fields keep the record's default; unknown fields are never looked at.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace Core::detail {

/// Thrown with a message like `data[0].gameplayWeekDatas[2].price: expected a number`.
class JsonFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonReader {
 public:
  /// `where` names the object in messages ("" for the document root).
  JsonReader(const nlohmann::json& object, std::string where);

  void Str(const char* key, std::string& out) const;
  void Bool(const char* key, bool& out) const;
  void Int(const char* key, int32_t& out) const;
  void Float(const char* key, float& out) const;
  void Double(const char* key, double& out) const;
  void Vec(const char* key, eng::Vec3& out) const;
  void IntList(const char* key, std::vector<int32_t>& out) const;

  /// The one walk over a list: `visit(element)` for each element of the array at `key`, with
  /// a reader that names it "key[i]" in messages, or null for a JSON null. An absent key
  /// visits nothing; a value that is not an array fails.
  template <class Visit>
  void Each(const char* key, Visit visit) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) Fail(key, "expected an array");
    for (size_t i = 0; i < v->size(); ++i) {
      const auto& e = (*v)[i];
      if (e.is_null()) {
        visit(static_cast<const JsonReader*>(nullptr));
        continue;
      }
      const JsonReader element(e, Path(key) + "[" + std::to_string(i) + "]");
      visit(&element);
    }
  }

  /// Fills `out` from the array at `key`, one `read(JsonReader, T&)` per element; a null
  /// element leaves a default record. An absent key leaves `out` as it is.
  template <class T, class Read>
  void List(const char* key, std::vector<T>& out, Read read) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    out.clear();
    if (v->is_array()) out.reserve(v->size());
    Each(key, [&](const JsonReader* element) {
      out.emplace_back();
      if (element) read(*element, out.back());
    });
  }

  /// The value at `key`, or null when absent or JSON null.
  const nlohmann::json* Find(const char* key) const;
  std::string Path(const char* key) const;
  [[noreturn]] void Fail(const char* key, const std::string& why) const;
  const std::string& where() const { return where_; }

 private:
  const nlohmann::json& object_;
  std::string where_;
};

}  // namespace Core::detail
