#pragma once
// Sound-effect player: starts clips on free effect channels (looping or not), finds the
// channel playing a clip, and stops one or all. Channels live on a persistent object of
// their own, so effects outlive scene loads; the music source is never one of them.
#include <memory>

#include "platform/engine/audio.h"

namespace eng::sfx {

/// The channel now playing `clip`; null without a clip.
AudioSource* Play(std::shared_ptr<const AudioClip> clip, bool loop);
/// A channel that is playing `clip`, or null.
AudioSource* Find(const AudioClip* clip);
void Stop(AudioSource* channel);
void StopAll();
/// Channels playing right now.
int PlayingCount();

}  // namespace eng::sfx
