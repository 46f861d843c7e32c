/*
 * Turns the enabled groups into a list of jobs and builds the songs, characters and sound effects
 * those jobs stand for. PlanJobs runs first and only collects closures; the work happens later,
 * when a worker calls each one with the context. The bodies here build their data in memory and
 * hand it to the shared output, either as packaged assets or, for streamed content, as a served
 * bundle. Several closures point into the catalogue, so it has to stay alive and unchanged until
 * the last job is done.
 */
#include "jobs.h"

#include "bundles.h"
#include "characters.h"
#include "charts.h"
#include "effects.h"
#include "music.h"
#include "ogg_writer.h"
#include "rng.h"

namespace cg {

const std::vector<std::string>& AllGroups() {
  static const std::vector<std::string> kGroups = {"catalogue",  "charts",      "music", "sfx",
                                                   "characters", "backgrounds", "ui",    "levels"};
  return kGroups;
}

namespace {
// Gives an Ogg stream its 32-bit serial number from the seed and a tag instead of a random draw,
// so repeated runs write the same bytes. Only the low 32 bits of the mixed value are kept.
uint32_t Serial(uint64_t seed, const std::string& tag) {
  return static_cast<uint32_t>(MixSeed(seed, "ogg:" + tag));
}
}  // namespace

void SongJob(const Context& ctx, const SongSpec& song) {
  // One plan feeds both the charts and the music, so the notes a player sees belong to the song
  // that is heard.
  const SongPlan plan = PlanSong(song, ctx.seed);
  if (ctx.Has("charts")) {
    static const char* kSuffix[3] = {"-easy", "-normal", "-hard"};
    for (int d = 0; d < 3; ++d) {
      ctx.out.Asset("Jsons/" + song.nameJson + kSuffix[d] + ".json", ChartJson(song, plan, d));
    }
  }
  // Stops before the costly rendering when only charts are wanted.
  if (!ctx.Has("music")) return;
  const SongMusic music = MakeSongMusic(song, plan, Serial(ctx.seed, song.nameJson));
  RecordFigures(music.figures);
  const Bytes& ogg = music.ogg;
  if (!song.isStream) {
    ctx.out.Asset("Sounds/Inst-" + song.nameJson + ".ogg", ogg);
  } else {
    // The asset keeps the name the game asks for; the engine tells Ogg by its magic bytes.
    const std::string bundle = "inst-" + song.nameJson;
    ctx.out.Bundle(ServedPath(bundle), MakeBundle({{"Inst-" + song.nameJson + ".mp3", ogg}}));
  }
}

// Writes a character's animation frames and controller either as loose assets or as one bundle.
// The controller refers to frames by name, so each branch has to build file names and controller
// names by the same pattern; the controller's leave out the .png ending.
void CharacterJob(const Context& ctx, const CharacterRef& ch) {
  const std::vector<Clip> clips = RenderCharacter(ch.id);
  if (!ch.streamed) {
    const std::string dir = AnimatorPath(ch.id);
    for (const auto& c : clips) {
      for (size_t k = 0; k < c.frames.size(); ++k) {
        ctx.out.Asset(dir + "/" + c.name + "_" + std::to_string(k) + ".png", c.frames[k]);
      }
    }
    ctx.out.Asset(dir + ".controller.json",
                  ControllerJson(clips, [&](const std::string& clip, int k) {
                    return dir + "/" + clip + "_" + std::to_string(k);
                  }));
  } else {
    const std::string lower = ToLower(ch.id);
    std::vector<BundleEntry> entries;
    // Frames in a bundle have no folder, so the lower-case character id becomes a prefix. The
    // controller and the loop below share this function, which keeps their names in step.
    auto frameName = [&](const std::string& clip, int k) {
      return lower + "_" + clip + "_" + std::to_string(k);
    };
    entries.push_back({ch.id + ".controller.json", ToBytes(ControllerJson(clips, frameName))});
    for (const auto& c : clips) {
      for (size_t k = 0; k < c.frames.size(); ++k) {
        entries.push_back({frameName(c.name, static_cast<int>(k)) + ".png", c.frames[k]});
      }
    }
    ctx.out.Bundle(ServedPath(lower), MakeBundle(entries));
  }
  // Icons and the preview lie outside the branch above, so streamed characters have them packaged
  // too and they need no download.
  ctx.out.Asset(IconPath(ch.id, false) + ".png", RenderIcon(ch.id, false));
  ctx.out.Asset(IconPath(ch.id, true) + ".png", RenderIcon(ch.id, true));
  if (ch.role != Role::Opponent) {
    ctx.out.Asset(SkinPreviewPath(ch.id) + ".png", RenderSkinPreview(ch.id));
  }
}

void SfxJob(const Context& ctx) {
  for (const auto& name : SfxNames()) {
    ctx.out.Asset("Sounds/sfx_" + name + ".ogg",
                  EncodeMastered(RenderSfx(name), kEffectLufs, 0.5f, Serial(ctx.seed, name)).ogg);
  }
  ctx.out.Asset("Sounds/menu_theme.ogg", EncodeMastered(RenderMenuTheme(ctx.seed), kMenuLufs, 0.4f,
                                                        Serial(ctx.seed, "menu"), true)
                                             .ogg);
}

std::vector<Job> PlanJobs(const Context& ctx) {
  std::vector<Job> jobs;
  const Catalogue& cat = ctx.cat;
  if (ctx.Has("catalogue")) {
    jobs.push_back({"catalogue", 0.01, [](const Context& c) {
                      WriteCatalogue(c.cat, c.out);
                      WriteBundleLists(c.cat, c.out);
                      WriteBuildSettings(c.out);
                    }});
    // Belongs to the catalogue group, so a run limited to other groups does not make these
    // bundles.
    jobs.push_back({"shared bundles", 0.01, SharedBundlesJob});
  }
  // Charts and music share one job per song, since they share a plan; SongJob checks again which
  // of the two to write.
  if (ctx.Has("charts") || ctx.Has("music")) {
    for (const SongSpec* s : cat.AllSongs()) {
      if (!ctx.HasSong(s->nameJson)) continue;
      // A song of 180 seconds costs 3.0 with music and 0.01 with charts alone. Only the order of
      // work depends on this figure.
      const double cost = ctx.Has("music") ? s->targetSeconds / 60.0 : 0.01;
      // The pointer is copied into the closure because the loop variable is gone by the time the
      // job runs.
      jobs.push_back({"song " + s->nameJson, cost, [s](const Context& c) { SongJob(c, *s); }});
    }
  }
  if (ctx.Has("sfx")) jobs.push_back({"sound effects", 0.5, SfxJob});
  if (ctx.Has("characters")) {
    for (const auto& ch : cat.characters) {
      // The reference is to the element inside the catalogue, not to a loop copy, so it stays
      // valid after this function returns.
      jobs.push_back({"character " + ch.id, 0.3, [&ch](const Context& c) { CharacterJob(c, ch); }});
    }
  }
  if (ctx.Has("backgrounds")) {
    for (const auto& bg : cat.backgrounds) {
      jobs.push_back(
          {"background " + bg.name, 0.2, [&bg](const Context& c) { BackgroundJob(c, bg); }});
    }
  }
  if (ctx.Has("ui")) {
    for (int p = 0; p < UiJobParts(); ++p) {
      // The counter has to be captured by value; a reference would dangle once the loop ends.
      jobs.push_back({"ui part " + std::to_string(p), 0.2, [p](const Context& c) { UiJob(c, p); }});
    }
    jobs.push_back({"house adverts", 0.2, HouseAdsJob});
  }
  if (ctx.Has("levels")) {
    for (const auto& lv : cat.customLevels) {
      jobs.push_back({"level " + lv.name, 0.1, [&lv](const Context& c) { LevelJob(c, lv); }});
    }
  }
  return jobs;
}

}  // namespace cg
