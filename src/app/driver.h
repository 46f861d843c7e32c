#pragma once
// The headless driver: one JSON command per line in, one JSON answer per line out.
#include <functional>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace eng {
class Runtime;
class GameObject;
}  // namespace eng

namespace tugbeat::app {

/// Extra fields for the `state` answer, added by the game layers that exist.
using StateProvider = std::function<void(nlohmann::json&)>;
/// A command of a game layer: takes the whole command object and returns the answer.
using CommandHandler = std::function<nlohmann::json(const nlohmann::json&)>;

class Driver {
 public:
  explicit Driver(eng::Runtime& runtime);
  void AddStateProvider(StateProvider provider) { providers_.push_back(std::move(provider)); }
  void AddCommand(const std::string& name, CommandHandler handler) {
    commands_[name] = std::move(handler);
  }

  /// Answers one command line. Never throws.
  nlohmann::json Handle(const std::string& line);
  /// Reads commands until end of input or "quit". Returns the exit code.
  int Run(std::istream& in, std::ostream& out);
  bool quit() const { return quit_; }

  /// Object at a `/`-separated path from a root of the loaded scenes, or null.
  static eng::GameObject* Resolve(const std::string& path);
  static nlohmann::json Tree(eng::GameObject& go);
  nlohmann::json State() const;

 private:
  eng::Runtime& runtime_;
  std::vector<StateProvider> providers_;
  std::map<std::string, CommandHandler> commands_;
  bool quit_ = false;
};

}  // namespace tugbeat::app
