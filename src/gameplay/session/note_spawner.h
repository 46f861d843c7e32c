#pragma once
// The battle's note spawner: the song's timeline of notes, and the arrows it sends down the
// lanes ahead of their arrival, from pools filled before the song so steady play never builds
// an object. Every arrow it places is handed to the judge with its arrival time.
#include <vector>

#include "gameplay/chart/chart_records.h"

namespace eng {
class Transform;
}

namespace Core {

class Judge;
class TargetArrow;
class UIGameplay;
struct BattleScene;

class NoteSpawner {
 public:
  NoteSpawner(const BattleScene& scene, Judge& judge) : scene_(scene), judge_(judge) {}

  /// Seconds an arrow takes from its spawn point to its target (the difficulty's speed).
  void SetTravel(float timeMoveArrow) { timeMoveArrow_ = timeMoveArrow; }
  /// Takes the lanes' spawn points, targets and travel distance from the gameplay screen.
  void PlaceLanes(const UIGameplay& screen);
  /// A song's timeline (sorted, and thinned for `difficult` here unless `thin` is false),
  /// `beat` chart units per second; the tutorial spawner reads times in milliseconds. Arrows
  /// reach their targets `arrivalDelay` after the note's time. Spawning starts from the first
  /// note.
  void Load(std::vector<ArrowDataItem> timeline, Difficult difficult, float beat, bool tutorial,
            float arrivalDelay, float screenShape, bool thin = true);
  /// Replaces the timeline as it is (neither sorted nor thinned) and starts from its first note.
  void SetTimeline(std::vector<ArrowDataItem> timeline);

  /// Spawns every note due at music position `music`.
  void Update(float music);
  /// Normal spawner: every note whose time in seconds `t` has passed.
  void CalculateCreateArrow(float t);
  /// Tutorial spawner: note times compared in milliseconds; notes before 1 s at once, the
  /// last one once `t` is past it.
  void LoadNoteNew(float t);
  /// Music seconds at which `note`'s arrow reaches its target (as spawning computes it).
  float ArrivalOf(const ArrowDataItem& note) const;
  /// Every arrow on the lanes back to its pool.
  void ClearAllArrow();

  const std::vector<ArrowDataItem>& Timeline() const { return timeline_; }
  /// The next note of the timeline to spawn.
  int NextIndex() const { return next_; }
  float TimeMoveArrow() const { return timeMoveArrow_; }
  /// How far ahead of the music spawning runs: the travel less the arrival delay.
  float DeltaTime() const { return deltaTime_; }
  float DistanceMoveArrow() const { return distanceMoveArrow_; }
  /// World units per second of an arrow (0 before the lanes are placed).
  float ArrowSpeed() const;
  const std::vector<eng::Transform*>& SpawnPoints() const { return spawnPoints_; }
  const std::vector<eng::Transform*>& Targets() const { return targets_; }
  /// The lane's press target (lit while the lane is held).
  const std::vector<TargetArrow*>& TargetArrows() const { return targetArrows_; }

 private:
  void CreateArrow();
  void SpawnAt(int lane, bool mustHit, float timeTrail, float arrival);
  /// Fills the pools for the timeline's busiest moments.
  void PreloadPools();

  const BattleScene& scene_;
  Judge& judge_;
  std::vector<ArrowDataItem> timeline_;
  int next_ = 0;
  float timeMoveArrow_ = 1.8f;
  float deltaTime_ = 0;
  float distanceMoveArrow_ = 0;
  float beat_ = 1000.0f;
  bool tutorial_ = false;
  float screenShape_ = 16.0f / 9.0f;
  std::vector<eng::Transform*> spawnPoints_, targets_;
  std::vector<TargetArrow*> targetArrows_;
};

}  // namespace Core
