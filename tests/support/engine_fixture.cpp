/*
 * Gives each test a runtime with its own temporary storage folder, steps it by whole frames and
 * can restart it on the same storage. It also holds the helpers for temporary folders and for
 * capturing log lines.
 */
#include "support/engine_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cmath>

namespace tugbeat::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test processes running side by side, the counter separates folders
  // within one process.
  auto base = std::filesystem::temp_directory_path() /
              ("tugbeat-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  path_ = base.string();
}

TempDir::~TempDir() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture() {
  eng::Debug::SetSink([this](eng::LogLevel, std::string_view line) { lines_.emplace_back(line); });
}
// The sink holds a pointer to this object, so it has to go before lines_ does.
LogCapture::~LogCapture() { eng::Debug::SetSink(nullptr); }

bool LogCapture::Contains(std::string_view text) const {
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

namespace {
int nextScreenW = 0, nextScreenH = 0;
}  // namespace

void EngineTest::UseScreenNext(int width, int height) {
  nextScreenW = width;
  nextScreenH = height;
}

EngineTest::EngineTest() : screenW_(nextScreenW), screenH_(nextScreenH) {
  // The size counts for one fixture only; the next one gets the default again.
  nextScreenW = nextScreenH = 0;
  eng::Debug::SetEnabled(true);
  runtime_ = std::make_unique<eng::Runtime>(Options());
}

EngineTest::~EngineTest() { runtime_.reset(); }

eng::RuntimeOptions EngineTest::Options() const {
  eng::RuntimeOptions o;
  o.storageDir = storage_.path();
  o.assetsDir = TUGBEAT_TEST_ASSETS;
  if (screenW_ > 0) {
    o.screenWidth = screenW_;
    o.screenHeight = screenH_;
  }
  return o;
}

void EngineTest::Frames(int n) {
  for (int i = 0; i < n; ++i) runtime_->Step();
}

void EngineTest::Seconds(double s) {
  // Rounds up to whole frames. The small subtraction absorbs floating-point error: a quotient a
  // hair above 30 must stay 30 frames, not become 31.
  int frames = static_cast<int>(std::ceil(s / runtime_->options().fixedStep - 1e-9));
  Frames(frames);
}

void EngineTest::Restart() {
  // The old runtime must be gone before the new one opens the same storage.
  runtime_.reset();
  runtime_ = std::make_unique<eng::Runtime>(Options());
}

}  // namespace tugbeat::test
