/*
 * Plays clips through a pool of audio sources on one persistent game object, held as a service of
 * the current runtime. Play takes the first source that is neither playing nor paused and adds one
 * only when none is free, so the pool grows to the peak number of overlapping sounds. The pointer
 * it returns is the pooled source itself, which a later Play may reuse once it is idle.
 */
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/sfx.h"

namespace eng::sfx {
namespace {

struct Channels : RuntimeService {
  Handle<GameObject> host;
  std::vector<Handle<AudioSource>> sources;

  GameObject& Host() {
    if (!host) {
      GameObject* go = GameObject::Create("SfxPlayer");
      go->MarkPersistent();
      host = go;
      sources.clear();
    }
    return *host;
  }
  AudioSource* Free() {
    GameObject& go = Host();
    // Handles of destroyed sources test false and must go before the loop dereferences them.
    std::erase_if(sources, [](auto& s) { return !s; });
    for (auto& s : sources)
      if (!s->isPlaying() && !s->isPaused()) return s.get();
    AudioSource* added = go.AddComponent<AudioSource>();
    sources.emplace_back(added);
    return added;
  }
};

Channels& St() { return Runtime::Current().Service<Channels>(); }

}  // namespace

AudioSource* Play(std::shared_ptr<const AudioClip> clip, bool loop) {
  if (!clip) return nullptr;
  AudioSource* s = St().Free();
  s->Stop();
  s->clip = std::move(clip);
  s->loop = loop;
  s->Play();
  return s;
}

AudioSource* Find(const AudioClip* clip) {
  if (!clip) return nullptr;
  for (auto& s : St().sources)
    if (s && s->clip.get() == clip && s->isPlaying()) return s.get();
  return nullptr;
}

void Stop(AudioSource* channel) {
  if (channel) channel->Stop();
}

void StopAll() {
  for (auto& s : St().sources)
    if (s) s->Stop();
}

int PlayingCount() {
  int n = 0;
  for (auto& s : St().sources)
    if (s && s->isPlaying()) ++n;
  return n;
}

}  // namespace eng::sfx
