/*
 * Turns a JSON settings text into an SdkBehaviour, refusing unknown keys, wrong types and values
 * out of range. Text passes through the JSON parser to Read, which opens one Reader for each
 * object it meets and copies values into typed fields. The checks report a problem by throwing
 * Fault with a dotted key path; ParseSdkBehaviour catches it and returns false with the message.
 * Parsing fills a scratch object first, so a rejected text leaves the caller's settings as they
 * were.
 */
#include "sdk/sdk_behaviour.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/small_file.h"

namespace sdk {

namespace {

using nlohmann::json;

// Carries a message fit for the user. ParseSdkBehaviour catches this type alone, so a new check
// must throw it to be reported as a settings error.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Walks one object: every key must be read by the caller, so a misspelt key is a fault
// rather than a setting silently ignored.
class Reader {
 public:
  // The JSON is held by reference and must outlive the reader. At the root `where` is empty, and
  // messages then carry no prefix.
  Reader(const json& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) throw Fault(Where() + "expected an object");
  }
  // Throwing here is the point: an unread key is reported once the caller is done reading.
  ~Reader() noexcept(false) {  // NOLINT(bugprone-exception-escape)
    // While an earlier Fault is unwinding the stack, a second throw from here would end the
    // program, so the first fault is the one reported.
    if (std::uncaught_exceptions()) return;
    for (auto& [key, value] : object_.items())
      if (std::find(seen_.begin(), seen_.end(), key) == seen_.end())
        throw Fault(Path(key) + ": unknown key");
  }
  // Records the key even when it is absent, which is what makes it a known key for the destructor.
  // A JSON null counts as present, so the callers' type checks reject it.
  const json* Find(const char* key) {
    seen_.emplace_back(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  // Both bounds are allowed, and an absent key leaves `out` at its default. A rewarded fill of 1.5
  // gives "mediation.rewarded.fill: expected a number from 0 to 1".
  void Number(const char* key, double& out, double min, double max) {
    if (const json* v = Find(key)) {
      if (!v->is_number() || v->get<double>() < min || v->get<double>() > max)
        throw Fault(Path(key) + ": expected a number from " + Text(min) + " to " + Text(max));
      out = v->get<double>();
    }
  }
  void Bool(const char* key, bool& out) {
    if (const json* v = Find(key)) {
      if (!v->is_boolean()) throw Fault(Path(key) + ": expected true or false");
      out = v->get<bool>();
    }
  }
  // An absent key leaves the optional empty, which keeps "not set" apart from false. Looking the
  // key up twice only adds it to seen_ twice, and that list is merely searched.
  void Bool(const char* key, std::optional<bool>& out) {
    bool value = false;
    if (Find(key)) {
      Bool(key, value);
      out = value;
    }
  }
  std::string Path(const std::string& key) const {
    return where_.empty() ? key : where_ + "." + key;
  }

 private:
  std::string Where() const { return where_.empty() ? "" : where_ + ": "; }
  static std::string Text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
  const json& object_;
  std::string where_;
  std::vector<std::string> seen_;
};

// Upper limit in seconds for the single durations; the offline periods are not held to it.
constexpr double kLongest = 3600;

// Reads from a reader the caller already has, so app_open can keep these keys beside its own
// init_seconds in one object.
void ReadKind(Reader& r, AdKind& kind) {
  r.Number("fill", kind.fill, 0, 1);
  r.Number("load_seconds", kind.loadSeconds, 0, kLongest);
  r.Number("load_failure_rate", kind.loadFailureRate, 0, 1);
  r.Number("show_failure_rate", kind.showFailureRate, 0, 1);
  r.Number("length", kind.length, 0, kLongest);
  r.Number("closable_after", kind.closableAfter, 0, kLongest);
}

void ReadKind(Reader& parent, const char* key, AdKind& kind) {
  if (const json* v = parent.Find(key)) {
    // This reader's check for unknown keys runs at the closing brace, after the other ReadKind has
    // asked for its keys.
    Reader r(*v, parent.Path(key));
    ReadKind(r, kind);
  }
}

// The match is exact, including case; a value that is not a string ends in the same fault as an
// unknown word.
tracking::Status ParseStatus(const json& v, const std::string& where) {
  static const std::pair<const char*, tracking::Status> names[] = {
      {"authorized", tracking::Status::Authorized},
      {"denied", tracking::Status::Denied},
      {"restricted", tracking::Status::Restricted},
      {"not_determined", tracking::Status::NotDetermined}};
  if (v.is_string())
    for (auto& [name, status] : names)
      if (v.get<std::string>() == name) return status;
  throw Fault(where +
              ": expected \"authorized\", \"denied\", \"restricted\" or \"not_determined\"");
}

// Each section may be missing. A section's unknown keys are reported as its block closes, those of
// the top level when the function ends, so `out` can be partly filled when a fault leaves here.
void Read(const json& doc, SdkBehaviour& out) {
  Reader root(doc, "");
  if (const json* v = root.Find("mediation")) {
    Reader r(*v, "mediation");
    r.Number("init_seconds", out.mediationInitSeconds, 0, kLongest);
    r.Bool("never_initialises", out.mediationNeverInitialises);
    ReadKind(r, "interstitial", out.interstitial);
    ReadKind(r, "rewarded", out.rewarded);
    ReadKind(r, "banner", out.banner);
  }
  if (const json* v = root.Find("app_open")) {
    Reader r(*v, "app_open");
    r.Number("init_seconds", out.appOpenInitSeconds, 0, kLongest);
    r.Bool("never_initialises", out.appOpenNeverInitialises);
    ReadKind(r, out.appOpen);
  }
  if (const json* v = root.Find("tracking")) {
    Reader r(*v, "tracking");
    if (const json* answer = r.Find("answer"))
      out.trackingAnswer = ParseStatus(*answer, "tracking.answer");
    r.Number("seconds", out.trackingSeconds, 0, kLongest);
    r.Bool("never_answers", out.trackingNeverAnswers);
  }
  if (const json* v = root.Find("offline")) {
    const char* shape = "offline: expected a list of [from, to] seconds with from < to";
    if (!v->is_array()) throw Fault(shape);
    for (const json& period : *v) {
      // The order matters: the array and size tests guard the indexing, and the number tests guard
      // the conversions. [10, 20] passes, while [10, 10] is refused as empty.
      if (!period.is_array() || period.size() != 2 || !period[0].is_number() ||
          !period[1].is_number() || period[0].get<double>() < 0 ||
          period[0].get<double>() >= period[1].get<double>())
        throw Fault(shape);
      out.offline.emplace_back(period[0].get<double>(), period[1].get<double>());
    }
  }
  if (const json* v = root.Find("startup")) {
    Reader r(*v, "startup");
    r.Bool("tracking", out.tracking);
    r.Bool("app_open_ads", out.appOpenAds);
    r.Bool("ads", out.ads);
    r.Bool("analytics", out.analytics);
    r.Bool("consent_flow", out.consentFlow);
    r.Bool("debug_log", out.debugLog);
  }
}

}  // namespace

SdkBehaviour& SdkBehaviour::Current() { return eng::Runtime::Current().Service<SdkBehaviour>(); }

// Periods may overlap or come in any order, since the list is searched through. With [10, 20],
// time 10 is offline and time 20 is online again.
bool SdkBehaviour::OnlineAt(double realTime) const {
  for (auto& [from, to] : offline)
    if (realTime >= from && realTime < to) return false;
  return true;
}

bool ParseSdkBehaviour(std::string_view text, SdkBehaviour& out, std::string& error) {
  // The false turns off the parser's exceptions; malformed text comes back as a discarded value
  // instead.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  // Starts from the defaults, not from what `out` holds, so parsing a second text replaces the
  // first one's settings and does not merge with them.
  SdkBehaviour parsed;
  try {
    Read(doc, parsed);
  } catch (const Fault& f) {
    error = f.what();
    return false;
  }
  // Copy field by field: the service base has no assignment of its own to worry about.
  out.mediationInitSeconds = parsed.mediationInitSeconds;
  // A setting added to the struct and to Read needs a line in this list too, or its parsed value
  // is dropped without an error.
  out.mediationNeverInitialises = parsed.mediationNeverInitialises;
  out.interstitial = parsed.interstitial;
  out.rewarded = parsed.rewarded;
  out.banner = parsed.banner;
  out.appOpenInitSeconds = parsed.appOpenInitSeconds;
  out.appOpenNeverInitialises = parsed.appOpenNeverInitialises;
  out.appOpen = parsed.appOpen;
  out.trackingAnswer = parsed.trackingAnswer;
  out.trackingSeconds = parsed.trackingSeconds;
  out.trackingNeverAnswers = parsed.trackingNeverAnswers;
  out.offline = parsed.offline;
  out.tracking = parsed.tracking;
  out.appOpenAds = parsed.appOpenAds;
  out.ads = parsed.ads;
  out.analytics = parsed.analytics;
  out.consentFlow = parsed.consentFlow;
  out.debugLog = parsed.debugLog;
  return true;
}

bool ReadSdkBehaviour(const std::string& path, SdkBehaviour& out, std::string& error) {
  std::string text, why;
  if (!files::ReadSmallFile(path, files::kMaxFlagFileBytes, text, why)) {
    error = "cannot read the SDK settings file '" + path + "': " + why;
    return false;
  }
  if (ParseSdkBehaviour(text, out, error)) return true;
  error = "SDK settings file '" + path + "': " + error;
  return false;
}

}  // namespace sdk
