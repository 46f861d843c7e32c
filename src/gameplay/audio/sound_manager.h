#pragma once
// Music and sound effects. The music source's position is the play loop's clock: it is
// started, paused, resumed and stopped only through here and the gameplay screen.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/singleton_mono.h"
#include "gameplay/audio/sound_index.h"
#include "platform/engine/audio.h"
#include "platform/tween.h"

namespace Core {

class SoundManager : public Kestrune::SingletonMono<SoundManager> {
 public:
  static constexpr const char* kSongPrefix = "Sounds/Inst-";

  std::vector<SoundFXItem> soundFXItems;  // the effect table (scene)
  std::map<SoundIndex, SoundFXItem> dicSoundFXs;
  std::vector<std::shared_ptr<const eng::AudioClip>> lsSoundBGMs;
  eng::Handle<eng::AudioSource> bgmSource;
  bool isCancelLoading = false;

  void Awake() override;
  /// Rebuilds dicSoundFXs from soundFXItems (a repeated index keeps its first row).
  void BuildSoundTable();

  void PlaySoundFX(SoundIndex index, bool isLoop);
  void PauseSoundFX(SoundIndex index);
  bool CheckSoundFXAvailable(SoundIndex index);
  void StopAll();

  /// Loads the song's music: from its content bundle when `isStream`, else the packaged clip
  /// behind a one-second loading bar. Hands the clip to AddSoundBGM unless cancelled.
  void GetSongGameplay(int indexMod, const std::string& nameSong, bool isStream);
  /// Holds `clip` as the song and starts the session's set-up with its length. The song
  /// starts from `startAt` seconds into the clip (an imported song's long intro is skipped).
  void AddSoundBGM(std::shared_ptr<const eng::AudioClip> clip, float startAt = 0);
  float GetSongLength() const;

  /// Starts the held song from its start (see AddSoundBGM) with a 0.25 s fade in. Both
  /// arguments are ignored: the source's own loop setting applies.
  void PlaySoundBGM(float volume = 1, bool isLoop = false);
  void PauseSoundBGM();
  void ResumeSoundBGM();
  void StopSoundBGM();
  /// Music position in seconds; 0 without a clip.
  float GetTimeBGM() const;

 private:
  const SoundFXItem* Row(SoundIndex index);
  eng::tween::Tween loadTween_, fadeTween_;
  float startAt_ = 0;
};

}  // namespace Core
