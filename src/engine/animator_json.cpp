/*
 * Builds an animator controller from JSON text in one pass: clips first, then the states that
 * refer to them by name. Structural faults are thrown as Bad from any depth and caught at one
 * place, which logs them and returns null, so a half-built controller never reaches the caller.
 * Missing frames and unknown clip names are milder: they are logged and skipped.
 */
#include "engine/animator_json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/log.h"
#include "platform/json_number.h"

namespace eng::detail {

namespace {
using nlohmann::json;

struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Returns a required member or throws. Asking for number_float accepts integers too, so both 12
// and 12.5 pass as an fps. The returned reference points into `obj`, which must outlive it.
const json& Member(const json& obj, const char* key, json::value_t type, const std::string& where) {
  auto it = obj.find(key);
  bool ok = it != obj.end() &&
            (it->type() == type || (type == json::value_t::number_float && it->is_number()));
  if (!ok) throw Bad(where + " needs \"" + key + "\" of type " + json(type).type_name());
  return *it;
}

std::shared_ptr<AnimationClip> ParseClip(const json& j, size_t at, const std::string& what,
                                         const FrameLookup& frame) {
  std::string where = "clip " + std::to_string(at);
  if (!j.is_object()) throw Bad(where + " is not an object");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = Member(j, "name", json::value_t::string, where).get<std::string>();
  where = "clip \"" + clip->name + "\"";
  if (j.contains("fps")) {
    auto fps = jsonnum::Float(Member(j, "fps", json::value_t::number_float, where));
    if (!fps) throw Bad(where + " has an fps out of range");
    clip->fps = *fps;
  }
  // Written as a negated comparison so that NaN is refused as well. Zero is allowed and holds the
  // clip on its first frame.
  if (!(clip->fps >= 0) || !std::isfinite(clip->fps)) throw Bad(where + " has a negative fps");
  if (j.contains("loop")) clip->loop = Member(j, "loop", json::value_t::boolean, where).get<bool>();
  for (const json& f : Member(j, "frames", json::value_t::array, where)) {
    if (!f.is_string()) throw Bad(where + " has a frame that is not a name");
    auto sprite = frame(f.get<std::string>());
    // A skipped frame closes the gap: if the second of three is missing, the third becomes frame 1
    // and the clip runs one step shorter.
    if (sprite)
      clip->frames.push_back(std::move(sprite));
    else
      Debug::LogWarning("Animator controller " + what + ": frame \"" + f.get<std::string>() +
                        "\" of " + where + " not found; left out");
  }
  return clip;
}
}  // namespace

std::shared_ptr<AnimatorController> ParseAnimatorController(const std::string& text,
                                                            const std::string& what,
                                                            const FrameLookup& frame) {
  // With exceptions turned off, bad text yields a discarded value, which is reported below like
  // the other faults.
  json doc = json::parse(text, nullptr, false);
  try {
    if (doc.is_discarded()) throw Bad("not valid JSON");
    if (!doc.is_object()) throw Bad("not a JSON object");
    auto controller = std::make_shared<AnimatorController>();
    if (doc.contains("parameter"))
      controller->parameter =
          Member(doc, "parameter", json::value_t::string, "the controller").get<std::string>();
    const json& clips = Member(doc, "clips", json::value_t::array, "the controller");
    for (size_t i = 0; i < clips.size(); ++i) {
      auto clip = ParseClip(clips[i], i, what, frame);
      // ClipNamed returns the first match, so a second clip of the same name could never be
      // reached.
      if (controller->ClipNamed(clip->name))
        throw Bad("two clips are named \"" + clip->name + "\"");
      controller->clips.push_back(std::move(clip));
    }
    const json& states = Member(doc, "states", json::value_t::array, "the controller");
    for (size_t i = 0; i < states.size(); ++i) {
      std::string where = "state " + std::to_string(i);
      if (!states[i].is_object()) throw Bad(where + " is not an object");
      const double index =
          Member(states[i], "index", json::value_t::number_float, where).get<double>();
      // The parameter is a float that names a pose; nothing sensible lives past an int.
      if (!(std::fabs(index) < 1e9)) throw Bad(where + " has an index out of range");
      std::string clip = Member(states[i], "clip", json::value_t::string, where).get<std::string>();
      if (!controller->ClipNamed(clip)) {
        Debug::LogWarning("Animator controller " + what + ": " + where + " names no clip \"" +
                          clip + "\"; left out");
        continue;
      }
      // Indices are rounded the same way as the parameter at play time. Two that round alike, such
      // as 0.6 and 1.4, share key 1 and the later one wins.
      controller->states[static_cast<int>(std::lround(index))] = clip;
    }
    return controller;
  } catch (const std::exception& e) {  // Bad, and any fault of the JSON library
    Debug::LogError("Cannot read animator controller " + what + ": " + e.what());
  }
  return nullptr;
}

}  // namespace eng::detail
