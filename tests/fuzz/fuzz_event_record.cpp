// The analytics queue's records: what RecordWriter writes reads back as the same event; the
// queue gives back the bytes it was given; and a damaged record in a batch never spoils the
// records around it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "fuzz_support.h"
#include "sdk/event_queue.h"
#include "sdk/record_codec.h"
#include "sdk/record_writer.h"

namespace {

using nlohmann::json;

bool IsUtf8(const std::string& s) {
  try {
    (void)json(s).dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

// A text as the record holds it: the same when it was UTF-8, valid UTF-8 in any case.
void CheckText(const json& got, const std::string& sent) {
  if (!got.is_string()) __builtin_trap();
  const std::string text = got.get<std::string>();
  if (IsUtf8(sent) ? text != sent : !IsUtf8(text)) __builtin_trap();
}

void CheckEvent(FuzzedDataProvider& in) {
  const std::string sdk = in.ConsumeRandomLengthString(32);
  const std::string name = in.ConsumeRandomLengthString(64);
  const double at = in.ConsumeFloatingPoint<double>();
  std::vector<std::string> keys, texts;
  std::vector<analytics::Parameter> params;
  const int count = in.ConsumeIntegralInRange(0, 6);
  keys.reserve(count);
  texts.reserve(count);
  for (int i = 0; i < count; ++i) {
    keys.push_back(in.ConsumeRandomLengthString(16));
    switch (in.ConsumeIntegralInRange(0, 2)) {
      case 0:
        texts.push_back(in.ConsumeRandomLengthString(64));
        params.emplace_back(keys.back(), std::string_view(texts.back()));
        break;
      case 1:
        params.emplace_back(keys.back(), in.ConsumeIntegral<int64_t>());
        break;
      default:
        params.emplace_back(keys.back(), in.ConsumeFloatingPoint<double>());
    }
  }
  char buffer[1024];
  analytics::RecordWriter writer(buffer, sizeof buffer);
  if (!writer.Event(sdk, "event", name, at, params)) return;  // too large: a slot of its own
  const std::string body(buffer, writer.size());
  json record = json::parse(body, nullptr, false);
  if (!record.is_object()) __builtin_trap();
  CheckText(record["sdk"], sdk);
  CheckText(record["name"], name);
  if (std::isfinite(at) ? record["at"] != at : !record["at"].is_null()) __builtin_trap();
  json& got = record["params"];
  if (!got.is_object()) __builtin_trap();
  // A name that is not UTF-8 may read back as another's: then the names are not checked.
  bool plainNames = true;
  for (const auto& p : params) plainNames = plainNames && IsUtf8(std::string(p.name));
  for (const auto& p : params) {
    // A later parameter of the same name wins in the parsed object: check only unique names.
    int same = 0;
    for (const auto& q : params) same += q.name == p.name;
    if (same > 1 || !plainNames) continue;
    json& v = got[std::string(p.name)];
    if (auto* s = std::get_if<std::string_view>(&p.value))
      CheckText(v, std::string(*s));
    else if (auto* i = std::get_if<int64_t>(&p.value)) {
      if (v != *i) __builtin_trap();
    } else if (const double d = std::get<double>(p.value); std::isfinite(d) ? v != d : !v.is_null())
      __builtin_trap();
  }
  std::string out;
  if (!analytics::AppendWithId(out, 5, body) || json::parse(out, nullptr, false)["id"] != 5)
    __builtin_trap();
}

// Raw bytes as a row of the queue, between two good records.
void CheckDamaged(const std::string& raw) {
  static analytics::EventQueue queue(":memory:");
  const std::string_view rows[] = {R"({"name":"a"})", raw, R"({"name":"b"})"};
  if (queue.Append(rows, 0) < 0) __builtin_trap();
  auto batch = queue.Peek(10);
  if (batch.size() != 3 || batch[1].body != raw) __builtin_trap();
  queue.Remove(batch.front().id, batch.back().id);
  size_t sent = 0, damaged = 0;
  json doc = json::parse(analytics::BatchBody("install", batch, sent, damaged), nullptr, false);
  if (!doc.is_object() || sent + damaged != 3 || doc["events"].size() != sent) __builtin_trap();
  json& events = doc["events"];
  if (events.front()["name"] != "a" || events.back()["name"] != "b") __builtin_trap();
  if (events.front()["id"] != batch[0].id || events.back()["id"] != batch[2].id) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckDamaged(std::string(fuzz::Text(data, size)));
  FuzzedDataProvider in(data, size);
  CheckEvent(in);
  return 0;
}
