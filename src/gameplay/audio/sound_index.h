#pragma once
#include <cstdint>
#include <memory>

namespace eng {
class AudioClip;
}

namespace Core {

/// Sound effects by purpose. MissNote and ConfirmMenu are in the table but no flow plays them.
enum class SoundIndex : int32_t {
  Click = 0,
  One = 1,
  Two = 2,
  Three = 3,
  Go = 4,
  SoundMenu = 5,
  GameOver = 6,
  MissNote = 7,
  ConfirmMenu = 8,
  Victory = 9,
  COUNT = 10,
};

/// One row of the effect table.
struct SoundFXItem {
  SoundIndex soundFXIndex = SoundIndex::Click;
  std::shared_ptr<const eng::AudioClip> soundFXClip;
};

}  // namespace Core
