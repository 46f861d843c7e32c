#include "sdk/record_codec.h"

#include <nlohmann/json.hpp>

namespace analytics {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

bool AppendWithId(std::string& out, int64_t id, std::string_view body) {
  size_t open = 0;
  while (open < body.size() && IsSpace(body[open])) ++open;
  // The parser takes a NUL byte for the end of its input: "{}\0junk" would pass, and the junk
  // would spoil the whole batch. JSON text holds no NUL byte anywhere.
  if (open == body.size() || body[open] != '{' || body.find('\0') != std::string_view::npos ||
      !nlohmann::json::accept(body))
    return false;
  size_t inner = open + 1;
  while (inner < body.size() && IsSpace(body[inner])) ++inner;
  out += "{\"id\":";
  out += std::to_string(id);
  // The object is valid JSON, so what follows its brace is either its end or its first key.
  if (body[inner] != '}') out += ',';
  out.append(body.substr(inner));
  return true;
}

std::string BatchBody(std::string_view installId, std::span<const QueuedRecord> records,
                      size_t& sent, size_t& damaged) {
  sent = damaged = 0;
  std::string body = "{\"install\":" + nlohmann::json(installId).dump() + ",\"events\":[";
  for (const QueuedRecord& r : records) {
    if (sent) body += ',';
    if (AppendWithId(body, r.id, r.body)) {
      ++sent;
    } else {
      if (sent) body.pop_back();
      ++damaged;
    }
  }
  body += "]}";
  return body;
}

}  // namespace analytics
