#pragma once
// Drawing helpers on cairo: one flat style for every picture of the game (flat colours,
// thick dark outlines, bold rounded shapes).
#include <cairo.h>

#include <cstdint>
#include <string>

#include "output.h"

namespace cg {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

constexpr Rgb Hex(uint32_t v) {
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
inline Rgb Darker(Rgb c, double t = 0.3) { return Mix(c, Rgb{0, 0, 0}, t); }
inline Rgb Lighter(Rgb c, double t = 0.3) { return Mix(c, Rgb{1, 1, 1}, t); }

/// The outline colour of every picture.
constexpr Rgb kInk = Hex(0x231a36);
constexpr Rgb kWhite = Hex(0xffffff);
/// Lane colours: 0 left, 1 down, 2 up, 3 right.
extern const Rgb kLane[4];

/// An RGBA picture being drawn.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int width() const { return w_; }
  int height() const { return h_; }
  Bytes Png() const;

 private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
/// Fills the current path with `fill`, then strokes it `line` wide in the outline colour.
void FillOutline(cairo_t* cr, Rgb fill, double line, Rgb outline = kInk);
/// Bold text centred on (cx, cy), outlined when `outline` > 0.
void Label(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
           double outline = 0, Rgb outlineColor = kInk);
/// Width of a text at a size, in pixels.
double LabelWidth(cairo_t* cr, const std::string& text, double size);
/// The chunky arrow of a lane, as a path, centred on (cx, cy) and `size` across.
void ArrowPath(cairo_t* cr, double cx, double cy, double size, int lane);
/// A five-pointed star path.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner);

/// Sidecar text of a sprite with a pivot other than the centre.
std::string SpriteSidecar(double px, double py, int ppu = 100);

}  // namespace cg
