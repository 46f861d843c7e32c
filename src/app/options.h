#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tugbeat::app {

/// The executable's flags.
struct Options {
  bool headless = false;
  bool help = false;
  bool demo = false;
  bool listSongs = false;
  std::string script;  // driver script: a file or "-"
  std::string storage;
  std::string assets;
  std::string contentUrl;
  std::string sdkFile;
  std::string settingsFile;  // build settings laid over the packaged ones
  std::string scene;         // first scene: "Main" skips Preload
  std::string now;           // ISO-8601 local wall clock start
  std::string screenshot;
  std::string window;                 // WxH
  std::string trace;                  // per-frame figures file (desktop)
  std::string renderer = "software";  // desktop drawing: "software" or "gpu"
  std::string song;                   // M,W,S
  std::string difficulty;
  unsigned long long seed = 1;
  long long frames = -1;
  std::string analyticsUrl;            // event collector (POST); empty keeps events on the device
  std::string configUrl;               // remote configuration document (file:// or http://)
  bool events = false;                 // list the queued events and leave
  std::string importReport;            // a songs folder whose import report to print, then leave
  std::vector<std::string> songsDirs;  // songs folders read after <storage>/Songs
  bool autoplay = false;
  /// --rate in hundredths (100: 1.0x) and --keep-pitch: the rate every battle starts at.
  int ratePercent = 100;
  bool keepPitch = false;
  bool stats = false;
};

/// A flag that cannot be used, found once the game is being set up (exit status 2).
struct FlagError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

/// Parses argv; on a bad flag returns nullopt and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();

}  // namespace tugbeat::app
