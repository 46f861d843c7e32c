#pragma once
// A headless run whose packaged assets are a small catalogue written by the test, so the
// tests state the shapes they rely on instead of borrowing the generated content's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {

/// Songs per week, per mode: {{3, 4, 0}, {2}} is two modes, the first with three weeks.
using CatalogueShape = std::vector<std::vector<int>>;

/// The gameplay and mode trees of `shape`; song (m, w, s) is titled "Song m-w-s", charted
/// as "chart_m_w_s" and priced 100 * (s + 1).
std::string GameplayJson(const CatalogueShape& shape);
std::string ModJson(const CatalogueShape& shape);

class ContentTest : public ::testing::Test {
 protected:
  /// Writes the default catalogue ({{3, 4, 0}, {2}, {1, 1}}, six skins per list, seven
  /// login slots, six wheel segments) and starts a run.
  ContentTest();
  ~ContentTest() override;

  /// Writes ASSETS/<path>.json.
  void WriteAsset(const std::string& path, const std::string& text);
  void WriteCatalogue(const CatalogueShape& shape);
  /// Ends the run and starts a new one on the same storage and assets (an app restart).
  void Restart();
  void Frames(int n);
  std::string StoragePath(const std::string& name) const { return storage_.path() + "/" + name; }

  TempDir assets_;
  TempDir storage_;
  std::unique_ptr<eng::Runtime> runtime_;
};

/// Whole file as text ("" when missing).
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

}  // namespace tugbeat::test
