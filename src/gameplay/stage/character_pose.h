#pragma once
// The poses of a character's animator float "Index": 0 idle, then one singing and one
// missing pose per lane (lanes 0 left, 1 down, 2 up, 3 right).

namespace Core::pose {

constexpr float kIdle = 0;
/// Singing towards `lane`: 1 to 4.
constexpr float Sing(int lane) { return static_cast<float>(lane + 1); }
/// Missing towards `lane`: 5 to 8.
constexpr float Miss(int lane) { return static_cast<float>(lane + 5); }

}  // namespace Core::pose
