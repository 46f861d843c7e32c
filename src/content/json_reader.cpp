/*
 * Pulls typed values out of one JSON object and reports a wrong type or an unrepresentable number
 * as a JsonFormatError that starts with the value's path. The typed getters begin with Find, which
 * treats an absent key and a JSON null alike, and then leave the caller's default untouched. A
 * reader holds only a reference to its object, so the parsed document must outlive it.
 */
#include "content/json_reader.h"

#include <cmath>
#include <limits>

#include "platform/json_number.h"

namespace Core::detail {

JsonReader::JsonReader(const nlohmann::json& object, std::string where)
    : object_(object), where_(std::move(where)) {
  // Each builds a reader per non-null element, so a list holding a plain number stops here with a
  // message such as "data[0]: expected an object".
  if (!object_.is_object())
    throw JsonFormatError((where_.empty() ? std::string("document") : where_) +
                          ": expected an object");
}

const nlohmann::json* JsonReader::Find(const char* key) const {
  auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) return nullptr;
  return &*it;
}

std::string JsonReader::Path(const char* key) const {
  // With `where_` "data[0]" and key "price" this gives "data[0].price"; at the root it is just
  // "price".
  return where_.empty() ? std::string(key) : where_ + "." + key;
}

void JsonReader::Fail(const char* key, const std::string& why) const {
  throw JsonFormatError(Path(key) + ": " + why);
}

void JsonReader::Str(const char* key, std::string& out) const {
  if (const auto* v = Find(key)) {
    if (!v->is_string()) Fail(key, "expected a string");
    out = v->get<std::string>();
  }
}

void JsonReader::Bool(const char* key, bool& out) const {
  if (const auto* v = Find(key)) {
    if (!v->is_boolean()) Fail(key, "expected true or false");
    out = v->get<bool>();
  }
}

void JsonReader::Int(const char* key, int32_t& out) const {
  const auto* v = Find(key);
  if (!v) return;
  if (!v->is_number()) Fail(key, "expected a number");
  const auto n = jsonnum::Int32(*v);
  if (!n) Fail(key, "number out of range for a 32-bit integer");
  out = *n;
}

void JsonReader::Float(const char* key, float& out) const {
  if (const auto* v = Find(key)) {
    if (!v->is_number()) Fail(key, "expected a number");
    const auto f = jsonnum::Float(*v);
    if (!f) Fail(key, "number out of range for a 32-bit float");
    out = *f;
  }
}

void JsonReader::Double(const char* key, double& out) const {
  if (const auto* v = Find(key)) {
    if (!v->is_number()) Fail(key, "expected a number");
    out = v->get<double>();
  }
}

void JsonReader::Vec(const char* key, eng::Vec3& out) const {
  const auto* v = Find(key);
  if (!v) return;
  // The size is tested before indexing, because operator[] on a const array does not check its
  // bounds.
  if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
      !(*v)[2].is_number())
    Fail(key, "expected [x, y, z]");
  // The three numbers are converted before `out` is touched, so a failure never leaves a
  // half-changed vector.
  const auto x = jsonnum::Float((*v)[0]), y = jsonnum::Float((*v)[1]), z = jsonnum::Float((*v)[2]);
  if (!x || !y || !z) Fail(key, "number out of range for a 32-bit float");
  out = {*x, *y, *z};
}

void JsonReader::IntList(const char* key, std::vector<int32_t>& out) const {
  const auto* v = Find(key);
  if (!v) return;
  if (!v->is_array()) Fail(key, "expected an array");
  // A present list replaces the default instead of adding to it, so [] gives an empty list. If
  // element 2 then fails, `out` holds elements 0 and 1.
  out.clear();
  for (size_t i = 0; i < v->size(); ++i) {
    const auto n = jsonnum::Int32((*v)[i]);
    if (!n) Fail(key, "element " + std::to_string(i) + " is not a 32-bit integer");
    out.push_back(*n);
  }
}

}  // namespace Core::detail
