/*
 * Turns the command line into an Options value, or into one error line that main prints before it
 * ends with status 2. ParseOptions walks the arguments once, checking on the spot what can be
 * judged from the text alone: numbers, the rate, the moment and fixed choices. Folders are left to
 * CheckFlags, and the song and difficulty to CheckSongFlag, which can see the catalogue. What
 * --demo implies is settled after the walk, when all flags are known.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/wall_clock.h"

namespace tugbeat::app {

namespace {
// Accepts the text only if the whole of it is one number that fits T. from_chars stops at the
// first character it cannot use, so "12x" parses as 12 but leaves p short of the end and fails.
// Empty text, a leading space or plus sign, and a number too large for T fail as well.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}
}  // namespace

// Returns nothing at the first bad flag, with error set; the half-filled options are dropped. When
// a flag is repeated the last one wins, except for --songs, which collects.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop's own step then passes it: with --seed 7 at index 0, i
    // becomes 1 here and 2 for the next round. The next argument is taken whatever it looks like,
    // which lets --script take "-" for standard input. The name a still refers to the flag itself.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--headless")
      o.headless = true;
    else if (a == "--demo")
      o.demo = true;
    else if (a == "--list-songs")
      o.listSongs = true;
    else if (a == "--songs") {
      if (!value(v)) return std::nullopt;
      // Read into v and appended, where the other text flags write straight into their field, so
      // that each --songs adds a folder in the order given.
      o.songsDirs.push_back(v);
    } else if (a == "--import-report") {
      if (!value(o.importReport)) return std::nullopt;
    } else if (a == "--autoplay")
      o.autoplay = true;
    else if (a == "--stats")
      o.stats = true;
    else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--storage") {
      if (!value(o.storage)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assets)) return std::nullopt;
    } else if (a == "--content-url") {
      if (!value(o.contentUrl)) return std::nullopt;
    } else if (a == "--sdk") {
      if (!value(o.sdkFile)) return std::nullopt;
    } else if (a == "--settings") {
      if (!value(o.settingsFile)) return std::nullopt;
    } else if (a == "--analytics-url") {
      if (!value(o.analyticsUrl)) return std::nullopt;
    } else if (a == "--config-url") {
      if (!value(o.configUrl)) return std::nullopt;
    } else if (a == "--events")
      o.events = true;
    else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
      // Compared exactly, capitals included; FirstScene tests for the same "Main".
      if (o.scene != "Preload" && o.scene != "Main") {
        error = "--scene takes Preload or Main, not '" + o.scene + "'";
        return std::nullopt;
      }
    } else if (a == "--now") {
      if (!value(o.now)) return std::nullopt;
      std::string why;
      // Only the check matters here and the parsed moment is thrown away. Host::Start parses the
      // same text again when it sets the clock, and ignores a failure there, so a bad moment must
      // be caught now.
      if (!wallclock::ParseIso8601(o.now, &why)) {
        error = "--now: " + why;
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--window") {
      if (!value(o.window)) return std::nullopt;
    } else if (a == "--trace") {
      if (!value(o.trace)) return std::nullopt;
    } else if (a == "--renderer") {
      if (!value(o.renderer)) return std::nullopt;
      if (o.renderer != "software" && o.renderer != "gpu") {
        error = "--renderer takes software or gpu, not '" + o.renderer + "'";
        return std::nullopt;
      }
    } else if (a == "--song") {
      if (!value(o.song)) return std::nullopt;
    } else if (a == "--rate") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      const double rate = std::strtod(v.c_str(), &end);
      const long percent = std::lround(rate * 100);
      // The first two tests refuse empty text and trailing characters such as "1.5x". The range is
      // written as a negated "inside" test so that NaN, which fails every comparison, is refused
      // too. The rate must then be a whole percentage divisible by 5: 0.85 gives 85 and passes,
      // 0.83 gives 83 and fails, and 0.855 gives 85.5, half a percent from any whole number, and
      // fails. The small tolerances absorb the rounding of decimals that binary cannot hold
      // exactly.
      if (end == v.c_str() || *end != '\0' || !(rate >= 0.5 - 1e-9 && rate <= 2.0 + 1e-9) ||
          std::fabs(rate * 100 - static_cast<double>(percent)) > 1e-6 || percent % 5 != 0) {
        error = "--rate takes 0.5 to 2.0 in steps of 0.05, not '" + v + "'";
        return std::nullopt;
      }
      // Kept as whole percent, so 0.85 is stored as exactly 85.
      o.ratePercent = static_cast<int>(percent);
    } else if (a == "--keep-pitch") {
      o.keepPitch = true;
    } else if (a == "--difficulty") {
      if (!value(o.difficulty)) return std::nullopt;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.seed)) {
        error = "--seed takes a whole number, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // 0 is allowed and makes a headless run quit without a step. Negative counts are refused
      // because RunHeadless takes one to mean no limit.
      if (!ParseNumber(v, o.frames) || o.frames < 0) {
        error = "--frames takes a number of frames from 0 up, not '" + v + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown flag '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  // Done after the loop so that the order of flags does not matter: --demo --song 0,2,1 and --song
  // 0,2,1 --demo both keep the given song. Without one, the demo plays mode 0, week 1, song 0.
  // Autoplay is switched on in either case, as nobody is there to play.
  if (o.demo) {
    o.autoplay = true;
    if (o.song.empty()) o.song = "0,1,0";
  }
  return o;
}

// One raw string, printed as it stands, so line breaks and spacing here are what the user sees,
// and a closing bracket followed directly by a double quote would end it early. Nothing ties the
// text to ParseOptions: a new flag needs a branch there and a line here, and a changed range or
// default must be changed in both.
std::string HelpText() {
  return R"(tugbeat: a rhythm-battle game

Usage: tugbeat [flags]

  --headless            run without a window (the default when there is no display)
  --script FILE|-       headless driver: one JSON command per line from FILE or standard input
  --demo                play a demo song headless with autoplay and print the result
                        (in a storage folder of its own unless --storage is given)
  --storage DIR         the private storage directory (save game, preferences)
  --assets DIR          the packaged-assets folder
  --content-url URL     base address of the downloadable content
  --seed N              seed of all randomness
  --now ISO-8601        start the local wall clock at this moment
  --sdk FILE            behaviour of the SDK stand-ins (JSON)
  --settings FILE       build settings (links, advert keys) over the packaged ones (JSON)
  --analytics-url URL   send queued analytics events to this collector (HTTP POST)
  --config-url URL      remote configuration document (file:// or http://)
  --events              list the analytics events queued on this device, then leave
  --scene NAME          first scene: Preload (the default) or Main (skips the start-up
                        screen and its SDKs; --song implies it)
  --song M,W,S          start this song (mode, week, song) directly
  --list-songs          list the songs with their M,W,S, and the songs of the songs
                        folders with their chart keys, then leave
  --songs DIR           read community charts from DIR too (after <storage>/Songs/, where
                        song folders, packs of them and .osz or .zip files can be copied);
                        repeatable; they show in the song list's "My Songs" tab
  --import-report DIR   read the community charts of a songs folder (.sm, .ssc, .osu, .osz)
                        and print what each file gives and refuses, then leave
  --difficulty D        easy, normal or hard (with --song)
  --autoplay            the game plays every battle of the run itself
  --rate R              the rate songs play at, 0.5 to 2.0 in steps of 0.05 (also chosen on
                        the song card); below 1.0 a win earns no coins
  --keep-pitch          keep the pitch at other rates than 1.0 (time-stretch; not on the web)
  --frames N            stop after N frames
  --window WxH          window size (desktop)
  --screenshot FILE     write a PNG of the last frame (desktop, with --frames)
  --stats               print frame-time and music-clock figures at exit (desktop)
  --trace FILE          write one line per frame: frame time, CPU, what was loaded (desktop)
  --renderer R          software (the default: drawn on the CPU, copied straight to the
                        window) or gpu (SDL's accelerated driver, where there is a GPU)
  --help                this text

Controls:
  lanes (left, down, up, right)  A S W D, the arrow keys, F J K (down, up, right), or tap and
                                 hold the lane buttons; a game controller's d-pad or face
                                 buttons (West left, South down, North up, East right)
  pause, back                    the pause button or Escape (a controller's Back or Start);
                                 Escape closes the top popup and resumes from the pause screen
  rebinding                      Options: a lane's first key can be any free letter, arrow,
                                 Space or Return (Escape cannot be bound)
  timing offset                  Options: -300 to +300 ms (+ brings the arrows later), set
                                 by hand or by tapping along to the calibration beat
  quick retry                    hold ` (backquote) for 0.3 s in a battle, or the pause
                                 screen's restart: the song starts again without loading
  skip intro                     Space or the prompt, while the first note is over 3 s away
  rate                           the song card's arrows beside the rate (0.5x to 2.0x) and
                                 its pitch switch; or --rate and --keep-pitch
  practice loop                  pause, LOOP START; pause later, LOOP END: the notes between
                                 (snapped to the nearest notes) again and again, with a 2 s
                                 lead-in, until STOP LOOP or home
  replay                         REPLAY on the result screen plays the play back
  menus                          mouse or touch

Without a display, give --headless with --demo or --script (or --frames).
Flags that name a folder are checked first: a wrong one stops the game with status 2.
)";
}

}  // namespace tugbeat::app
