/*
 * Lets a script play and inspect the game through text commands. Run feeds each line to Handle,
 * which validates the JSON, picks a branch by command name and turns both refusals and exceptions
 * into error answers. Some branches step the runtime, some queue input that needs later frames to
 * take effect, some act on an object found by Resolve, and others report through Tree and State.
 * Game layers extend it with state providers and with handlers looked up by name.
 */
#include "app/driver.h"

#include <cmath>

#include "engine/runtime_state.h"
#include "gameplay/link/play_rate.h"
#include "gameplay/link/practice_link.h"
#include "platform/engine/save_writer.h"
#include "platform/engine_all.h"

namespace tugbeat::app {

using nlohmann::json;

namespace {
// The nested braces become a JSON object because each inner pair starts with a string; the success
// answers below are built the same way.
json Error(const std::string& message) { return {{"ok", false}, {"error", message}}; }

// One command steps at most this many frames (about 4.6 hours of play), so a mistyped number
// is a bad line rather than a run that never answers.
constexpr long long kMaxFrames = 1'000'000;

// Every key the game knows: letters, the arrow keys, Space, Return, Escape and the
// controller's Pad buttons, by the names the preferences use.
std::optional<eng::KeyCode> ParseKey(const std::string& name) { return eng::KeyFromName(name); }

// Null when there is no sprite, which lets Tree leave the key out. The pointer belongs to the
// sprite, so it must be copied before the sprite can go away.
template <class T>
const char* SpriteName(const std::shared_ptr<const T>& s) {
  return s ? s->name.c_str() : nullptr;
}
}  // namespace

// Only a reference is kept, so the runtime has to outlive the driver.
Driver::Driver(eng::Runtime& runtime) : runtime_(runtime) {}

eng::GameObject* Driver::Resolve(const std::string& path) {
  if (path.empty()) return nullptr;
  // "Canvas/Menu/Play" splits into the root "Canvas" and the rest "Menu/Play"; without a slash the
  // whole path is the root's name.
  auto slash = path.find('/');
  std::string root = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  auto& st = eng::detail::St();
  auto search = [&](eng::Scene* scene) -> eng::GameObject* {
    if (!scene) return nullptr;
    for (auto& r : scene->roots())
      if (r->name() == root) {
        if (rest.empty()) return r.get();
        // Roots may share a name. When the rest isn't found under this one, the search goes on
        // with the next root of that name.
        if (auto* found = r->Find(rest)) return found;
      }
    return nullptr;
  };
  // Loaded scenes come first, so an object there hides a persistent one with the same path. The
  // persistent scene may be null, which the lambda accepts.
  for (auto& scene : st.scenes)
    if (auto* go = search(scene.get())) return go;
  return search(st.persistent.get());
}

json Driver::Tree(eng::GameObject& go) {
  json node = {{"name", go.name()},
               {"active", go.activeSelf()},
               {"activeInHierarchy", go.activeInHierarchy()}};
  // Keys from here on appear only when the object has the component, so a reader must treat each
  // as optional. If an Image and a SpriteRenderer both have a sprite, the latter's name is the one
  // kept.
  if (auto* text = go.GetComponent<eng::Text>()) node["text"] = text->text;
  if (auto* image = go.GetComponent<eng::Image>())
    if (auto* n = SpriteName(image->sprite)) node["sprite"] = n;
  if (auto* sr = go.GetComponent<eng::SpriteRenderer>())
    if (auto* n = SpriteName(sr->sprite)) node["sprite"] = n;
  if (auto* sel = go.GetComponent<eng::Selectable>()) node["interactable"] = sel->interactable;
  if (auto* toggle = go.GetComponent<eng::Toggle>()) node["isOn"] = toggle->isOn();
  if (!go.children().empty()) {
    json children = json::array();
    // Children are visited whether active or not; the flags on each node tell them apart.
    for (auto& c : go.children()) children.push_back(Tree(*c));
    node["children"] = std::move(children);
  }
  return node;
}

json Driver::State() const {
  auto* scene = eng::SceneManager::GetActiveScene();
  json s = {{"ok", true},
            {"scene", scene ? scene->name() : ""},
            {"frame", eng::Time::frameCount()},
            {"time", eng::Time::time()},
            {"realTime", eng::Time::unscaledTime()},
            {"timeScale", eng::Time::timeScale()},
            {"writing", eng::SaveWriter::WritesUnderWay()}};
  const Core::PlayRate& rate = Core::PlayRate::Chosen();
  const Core::PracticeLink& practice = Core::PracticeLink::Get();
  s["practice"] = {{"rate", rate.Factor()},
                   {"keepPitch", rate.keepPitch},
                   {"canSkip", practice.CanSkipIntro()},
                   {"hasReplay", practice.HasReplay()},
                   {"watching", practice.Watching()}};
  int passes = 0;
  double accuracy = 0;
  float from = 0, to = 0;
  // Both calls must succeed before "loop" is added, so its presence alone tells a reader that a
  // loop is set.
  if (practice.LoopStatus(passes, accuracy) && practice.LoopSpan(from, to))
    s["practice"]["loop"] = {
        {"passes", passes}, {"lastAccuracy", accuracy}, {"from", from}, {"to", to}};
  // Providers run last, in the order they were added, on the same object, so one that reuses a key
  // overwrites what is already there.
  for (auto& p : providers_) p(s);
  return s;
}

json Driver::Handle(const std::string& line) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
  // answers with an error.
  json cmd = json::parse(line, nullptr, false);
  if (cmd.is_discarded() || !cmd.is_object()) return Error("not a JSON object: " + line);
  if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) return Error("missing \"cmd\"");
  const std::string name = cmd["cmd"];
  // Also catches the type errors of the JSON library: "down": "yes" in a key command makes
  // cmd.value throw, and the answer becomes "key failed: ...".
  try {
    if (name == "frames") {
      // The unsigned case is compared as unsigned because a number above the signed range could
      // turn negative as long long and slip under the limit. A fraction such as 3.0 is refused,
      // since it isn't stored as an integer.
      if (!cmd.contains("n") || !cmd["n"].is_number_integer() ||
          (cmd["n"].is_number_unsigned()
               ? cmd["n"].get<uint64_t>() > static_cast<uint64_t>(kMaxFrames)
               : (cmd["n"].get<long long>() < 0 || cmd["n"].get<long long>() > kMaxFrames)))
        return Error("\"frames\" needs a whole number \"n\" from 0 to " +
                     std::to_string(kMaxFrames));
      long long n = cmd["n"];
      // A quit request ends the stepping early, so the frame in the answer may be lower than the
      // count asked for suggests.
      for (long long i = 0; i < n && !runtime_.quitRequested(); ++i) runtime_.Step();
      return {{"ok", true}, {"frame", eng::Time::frameCount()}};
    }
    if (name == "seconds") {
      constexpr double kMaxSeconds = kMaxFrames / 60.0;
      if (!cmd.contains("s") || !cmd["s"].is_number() || !(cmd["s"].get<double>() >= 0) ||
          cmd["s"].get<double>() > kMaxSeconds)
        return Error("\"seconds\" needs a number \"s\" from 0 to " +
                     std::to_string(static_cast<long long>(kMaxSeconds)));
      // Measured in unscaled time, so the command still ends when the game's time scale is zero.
      double target = eng::Time::unscaledTime() + cmd["s"].get<double>();
      // The small tolerance keeps a sum of frame times that lands a hair under the target from
      // costing one more frame.
      while (eng::Time::unscaledTime() + 1e-9 < target && !runtime_.quitRequested())
        runtime_.Step();
      return {{"ok", true}, {"frame", eng::Time::frameCount()}};
    }
    if (name == "key") {
      if (!cmd.contains("key") || !cmd["key"].is_string()) return Error("\"key\" needs a \"key\"");
      auto key = ParseKey(cmd["key"]);
      if (!key)
        return Error("unknown key '" + cmd["key"].get<std::string>() +
                     "' (a letter A-Z, Left, Down, Up, Right, Space, Return, Escape, PadLeft, "
                     "PadDown, PadUp, PadRight, PadWest, PadSouth, PadNorth, PadEast, BackQuote)");
      // Without "down" the command is a press; the release takes a command of its own.
      bool down = cmd.value("down", true);
      // "at": seconds of real time into the coming frame at which the key went.
      double at = -1;
      if (cmd.contains("at")) {
        if (!cmd["at"].is_number() || !(cmd["at"].get<double>() >= 0) ||
            !(cmd["at"].get<double>() <= 1))
          return Error("\"at\" needs a number of seconds from 0 to 1");
        // Turns the offset into a point on the unscaled clock: at 12.5 seconds, "at": 0.01 gives
        // 12.51. Without "at" the value stays -1.
        at = eng::Time::unscaledTime() + cmd["at"].get<double>();
      }
      runtime_.QueueKey(*key, down, at);
      return {{"ok", true}};
    }
    if (name == "tap" || name == "pointer") {
      if (!cmd.contains("path") || !cmd["path"].is_string())
        return Error("\"" + name + "\" needs a \"path\"");
      std::string path = cmd["path"];
      // Looked up before anything is pressed, so a wrong path gets its own error, apart from a
      // refusal by the UI, whose reason arrives in `why`.
      eng::GameObject* go = Resolve(path);
      if (!go) return Error("no object at '" + path + "'");
      std::string why;
      bool ok;
      if (name == "tap") {
        ok = eng::ui::Tap(go, &why);
      } else {
        if (!cmd.contains("down") || !cmd["down"].is_boolean())
          return Error("\"pointer\" needs \"down\": true or false");
        ok = cmd["down"].get<bool>() ? eng::ui::PointerDown(go, cmd.value("id", 0), &why)
                                     : eng::ui::PointerUp(go, cmd.value("id", 0), &why);
      }
      if (!ok) return Error(path + ": " + why);
      return {{"ok", true}};
    }
    if (name == "where") {
      // Where a finger would press the object: its centre in screen units (y up), for
      // drivers that touch the real window (the browser test).
      if (!cmd.contains("path") || !cmd["path"].is_string())
        return Error("\"where\" needs a \"path\"");
      eng::GameObject* go = Resolve(cmd["path"]);
      if (!go) return Error("no object at '" + cmd["path"].get<std::string>() + "'");
      // The screen size goes along so the caller can scale the point to its own window: x 270 of
      // width 540 is halfway across. A window that counts y downwards has to flip it.
      eng::Vec2 c = eng::ui::ScreenCenter(go);
      return {{"ok", true},
              {"x", c.x},
              {"y", c.y},
              {"width", eng::Screen::width()},
              {"height", eng::Screen::height()}};
    }
    if (name == "touch") {
      // A finger at a place on the screen rather than on an object: it lands at the next frame
      // and presses whatever is on top there.
      if (!cmd.contains("x") || !cmd["x"].is_number() || !cmd.contains("y") ||
          !cmd["y"].is_number())
        return Error("\"touch\" needs numbers \"x\" and \"y\" (canvas units)");
      if (cmd.contains("down") && !cmd["down"].is_boolean())
        return Error("\"touch\" takes \"down\": true or false, or neither for a tap");
      auto* canvas = eng::FindObjectOfType<eng::Canvas>();
      if (!canvas) return Error("no canvas to touch");
      // The command speaks in canvas units, while the pointer queue takes screen units.
      const eng::Vec2 at = canvas->CanvasToScreen({cmd["x"].get<float>(), cmd["y"].get<float>()});
      const int id = cmd.value("id", 0);
      // Without "down" both this line and the next one fire, queuing a press and then a release at
      // the same place; true queues only the press, false only the release.
      if (!cmd.contains("down") || cmd["down"].get<bool>()) runtime_.QueuePointer(id, at, true);
      if (!cmd.contains("down") || !cmd["down"].get<bool>()) runtime_.QueuePointer(id, at, false);
      return {{"ok", true}};
    }
    if (name == "tree") {
      std::string path = cmd.value("path", "");
      if (path.empty()) {
        json roots = json::array();
        auto& st = eng::detail::St();
        for (auto& scene : st.scenes)
          for (auto& r : scene->roots()) roots.push_back(Tree(*r));
        // Persistent objects are listed after those of the loaded scenes, the order Resolve
        // searches in.
        if (st.persistent)
          for (auto& r : st.persistent->roots()) roots.push_back(Tree(*r));
        return {{"ok", true}, {"roots", roots}};
      }
      eng::GameObject* go = Resolve(path);
      if (!go) return Error("no object at '" + path + "'");
      return {{"ok", true}, {"tree", Tree(*go)}};
    }
    if (name == "rate") {
      if (!cmd.contains("rate") || !cmd["rate"].is_number())
        return Error("\"rate\" needs a number \"rate\" from 0.5 to 2.0 (steps of 0.05)");
      const double rate = cmd["rate"].get<double>();
      // Rounded, not cut off: 1.15 * 100 comes out just below 115 in floating point and would
      // truncate to 114, off the step grid.
      const long percent = std::lround(rate * 100);
      // The range is tested on the number as given, the step on the rounded percent, so 1.151
      // counts as 1.15 while 1.12 is refused.
      if (!(rate >= 0.5 - 1e-9 && rate <= 2.0 + 1e-9) || percent % Core::PlayRate::kStep != 0)
        return Error("\"rate\" needs a number \"rate\" from 0.5 to 2.0 (steps of 0.05)");
      Core::PlayRate& chosen = Core::PlayRate::Chosen();
      chosen.percent = static_cast<int>(percent);
      // A request to keep the pitch is dropped when the engine can't do it, without an error; the
      // caller has to read the answer to learn what applies.
      chosen.keepPitch = cmd.value("keepPitch", false) && eng::CanKeepPitch();
      return {{"ok", true}, {"rate", chosen.Factor()}, {"keepPitch", chosen.keepPitch}};
    }
    if (name == "retry") {
      Core::PracticeLink::Get().Retry();
      return {{"ok", true}};
    }
    if (name == "skip") {
      // Asked first so that a script gets an error instead of an "ok" for a skip that did nothing.
      if (!Core::PracticeLink::Get().CanSkipIntro())
        return Error("nothing to skip (the song is not playing, or its first note is near)");
      Core::PracticeLink::Get().SkipIntro();
      return {{"ok", true}};
    }
    if (name == "loop") {
      // "stop" wins: "from" and "to" in the same command are ignored.
      if (cmd.value("stop", false)) {
        Core::PracticeLink::Get().StopLoop();
        return {{"ok", true}};
      }
      if (!cmd.contains("from") || !cmd["from"].is_number() || !cmd.contains("to") ||
          !cmd["to"].is_number())
        return Error(
            "\"loop\" needs numbers \"from\" and \"to\" (song seconds), or \"stop\": true");
      // Snapped as the pause screen's marks are: each to its nearest note, in either order.
      if (!Core::PracticeLink::Get().Loop(cmd["from"].get<float>(), cmd["to"].get<float>()))
        return Error("no notes between from and to (or no song playing)");
      return {{"ok", true}};
    }
    if (name == "replay") {
      if (!Core::PracticeLink::Get().HasReplay())
        return Error("no replay to watch (finish a song first)");
      Core::PracticeLink::Get().WatchReplay();
      return {{"ok", true}};
    }
    if (name == "state") return State();
    // Built-in names tested above can't be replaced by a registered handler, but "quit" is tested
    // after this lookup and can. The handler's answer goes out as it is, so it has to set "ok"
    // itself.
    if (auto it = commands_.find(name); it != commands_.end()) return it->second(cmd);
    if (name == "quit") {
      runtime_.Quit();
      // Ends the loop in Run, which watches this flag and not the runtime's own quit request.
      quit_ = true;
      return {{"ok", true}};
    }
  } catch (const std::exception& e) {
    return Error(name + " failed: " + e.what());
  }
  // Kept by hand: a new built-in command needs its name added here, while registered ones are
  // appended from the map in alphabetical order.
  std::string known =
      "frames, seconds, key, tap, pointer, touch, where, tree, rate, retry, skip, loop, replay, "
      "state, quit";
  for (const auto& [extra, handler] : commands_) known += ", " + extra;
  return Error("unknown command '" + name + "' (" + known + ")");
}

int Driver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  // quit_ is tested before reading, so after "quit" the driver doesn't block waiting for another
  // line.
  while (!quit_ && std::getline(in, line)) {
    // Blank lines get no answer, so a caller pairing answers with lines must not count them. The
    // \r covers input with Windows line ends.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // A line that is not UTF-8 comes back inside the error answer; replacing its stray bytes
    // keeps that answer writable instead of ending the run.
    out << Handle(line).dump(-1, ' ', false, json::error_handler_t::replace) << "\n" << std::flush;
  }
  // End of input counts as a quit; after a "quit" command the runtime has already been told.
  if (!quit_) runtime_.Quit();
  // Zero even when commands failed: failures show only in the answers.
  return 0;
}

}  // namespace tugbeat::app
