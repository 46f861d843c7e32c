#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace tugbeat::test {

/// A fresh temporary folder, removed with the fixture.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// Captures log lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

/// A headless engine with its own storage folder and the generated assets.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;
  /// Runs `n` frames of 1/60 s.
  void Frames(int n);
  /// Runs whole frames until `s` seconds of real time have passed.
  void Seconds(double s);
  /// Ends this runtime and makes a new one on the same storage (a restart of the app).
  void Restart();
  eng::RuntimeOptions Options() const;

 public:
  /// The screen of the next fixture made (once; 1080x1920 otherwise), for layouts checked at
  /// phone sizes: call it before the fixture's constructor runs (see PhoneScreen).
  static void UseScreenNext(int width, int height);

 protected:
  TempDir storage_;
  int screenW_ = 0, screenH_ = 0;  // 0: the runtime's own
  std::unique_ptr<eng::Runtime> runtime_;
};

/// A first base of a fixture parameterised by screen size: it picks the size before the
/// engine starts.
struct PhoneScreen {
  explicit PhoneScreen(std::pair<int, int> size) {
    EngineTest::UseScreenNext(size.first, size.second);
  }
};
inline const auto kPhoneScreens = ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920});

}  // namespace tugbeat::test
