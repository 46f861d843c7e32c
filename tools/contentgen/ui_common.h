#pragma once
// Shared pieces of the UI picture generators.
#include <string>

#include "jobs.h"
#include "pictures.h"

namespace cg {

/// Writes a canvas as "<path>.png".
inline void Save(const Context& ctx, const std::string& path, const Canvas& cv) {
  ctx.out.Asset(path + ".png", cv.Png());
}

/// A gold coin centred on (cx, cy).
void DrawCoin(cairo_t* cr, double cx, double cy, double r);
/// A "play video" icon: a rounded screen with a triangle.
void DrawVideo(cairo_t* cr, double cx, double cy, double size);

void UiGameplay(const Context& ctx);
void UiCommon(const Context& ctx);
void UiScreens(const Context& ctx);
void UiSongCards(const Context& ctx);

}  // namespace cg
