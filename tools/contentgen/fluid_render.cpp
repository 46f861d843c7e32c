/*
 * Plays a Score through FluidSynth with one soundfont and returns the result as mono samples at
 * kSampleRate. RenderScore builds a fresh synth for each call, sets up its 16 channels, turns the
 * notes into a sorted list of on and off events stamped in samples, and renders the audio between
 * them. A separate synth, made on the first call and held until the program exits, keeps the
 * soundfont's samples loaded.
 */
#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "ogg_writer.h"
#include "score.h"

namespace cg {

const char* SoundFontPath() {
  // Debian's musescore-general-soundfont-small, installed by scripts/setup.sh.
  return "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";
}

namespace {
// The caller owns the result and must delete it after the synth built on it.
fluid_settings_t* NewSettings() {
  fluid_settings_t* s = new_fluid_settings();
  fluid_settings_setnum(s, "synth.sample-rate", kSampleRate);
  fluid_settings_setint(s, "synth.reverb.active", 0);
  fluid_settings_setint(s, "synth.chorus.active", 0);
  fluid_settings_setint(s, "synth.polyphony", 256);
  fluid_settings_setint(s, "synth.cpu-cores", 1);
  fluid_settings_setnum(s, "synth.gain", 0.5);
  return s;
}

// FluidSynth shares a soundfont's decoded samples between synths while one of them holds
// it, so one synth kept for the whole run makes every later load cheap.
struct FontKeeper {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  FontKeeper() {
    struct stat st;
    if (stat(SoundFontPath(), &st) != 0) {
      throw std::runtime_error(std::string("soundfont missing: ") + SoundFontPath() +
                               " (run scripts/setup.sh)");
    }
    // A null handler drops these messages; errors still reach FluidSynth's default handler.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    settings = NewSettings();
    synth = new_fluid_synth(settings);
    if (fluid_synth_sfload(synth, SoundFontPath(), 0) == FLUID_FAILED) {
      throw std::runtime_error(std::string("soundfont does not load: ") + SoundFontPath());
    }
  }
  ~FontKeeper() {
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
  }
};

// If loading throws, the once flag stays unset, so the next call tries again.
void KeepFont() {
  static std::once_flag once;
  static std::unique_ptr<FontKeeper> keeper;
  std::call_once(once, [] { keeper = std::make_unique<FontKeeper>(); });
}

struct Event {
  size_t at;
  bool on;
  int channel, key, velocity;
};
}  // namespace

std::vector<float> RenderScore(const Score& score) {
  KeepFont();
  fluid_settings_t* settings = NewSettings();
  fluid_synth_t* synth = new_fluid_synth(settings);
  const int font = fluid_synth_sfload(synth, SoundFontPath(), 1);
  for (int ch = 0; ch < 16; ++ch) {
    if (ch == kChDrums) {
      // Bank 128 is where a soundfont keeps its percussion kits.
      fluid_synth_program_select(synth, ch, font, 128, score.kit);
    } else {
      fluid_synth_program_select(synth, ch, font, 0, score.programs[static_cast<size_t>(ch)]);
    }
    fluid_synth_cc(synth, ch, 7, score.volumes[static_cast<size_t>(ch)]);
    fluid_synth_cc(synth, ch, 10, 64);
  }

  // A note that starts again on a key still sounding ends the earlier one first.
  std::vector<ScoreNote> notes = score.notes;
  std::stable_sort(notes.begin(), notes.end(),
                   [](const ScoreNote& a, const ScoreNote& b) { return a.start < b.start; });
  std::map<std::pair<int, int>, size_t> lastOn;
  for (size_t i = 0; i < notes.size(); ++i) {
    const auto key = std::make_pair(notes[i].channel, notes[i].key);
    if (auto it = lastOn.find(key); it != lastOn.end()) {
      ScoreNote& prev = notes[it->second];
      // A note at 1.0 s lasting 0.5 s, struck again at 1.2 s, is cut to 0.198 s. One that already
      // ended earlier keeps its length.
      prev.length = std::min(prev.length, std::max(0.0, notes[i].start - prev.start - 0.002));
    }
    lastOn[key] = i;
  }
  std::vector<Event> events;
  auto sample = [](double t) { return static_cast<size_t>(std::max(0.0, t) * kSampleRate + 0.5); };
  for (const ScoreNote& n : notes) {
    // The floor of 1 matters because MIDI treats a note-on with velocity 0 as a note-off.
    events.push_back({sample(n.start), true, n.channel, n.key, std::clamp(n.velocity, 1, 127)});
    events.push_back({sample(n.start + n.length), false, n.channel, n.key, 0});
  }
  // At the same sample, offs go before ons; otherwise an off could silence a note just started on
  // its key.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.at != b.at ? a.at < b.at : (!a.on && b.on);
  });

  const size_t total = sample(score.seconds);
  std::vector<float> left(total), right(total);
  size_t pos = 0, next = 0;
  // Each pass sends the events that are due, then renders up to the next event, the end or 4096
  // samples, whichever is nearest. With events at 0 and 10000 the blocks are 4096, 4096 and 1808.
  // Due events are used up first, so the next one lies past pos and the loop moves on. Events at
  // or after total are not sent, so a note still ringing there is cut off.
  while (pos < total) {
    while (next < events.size() && events[next].at <= pos) {
      const Event& e = events[next++];
      if (e.on) {
        fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
      } else {
        fluid_synth_noteoff(synth, e.channel, e.key);
      }
    }
    size_t until = total;
    if (next < events.size()) until = std::min(until, events[next].at);
    const int n = static_cast<int>(std::min<size_t>(until - pos, 4096));
    fluid_synth_write_float(synth, n, left.data(), static_cast<int>(pos), 1, right.data(),
                            static_cast<int>(pos), 1);
    pos += static_cast<size_t>(n);
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  std::vector<float> mono(total);
  // Averaging keeps the mono peak no higher than the louder side's.
  for (size_t i = 0; i < total; ++i) mono[i] = 0.5f * (left[i] + right[i]);
  return mono;
}

}  // namespace cg
