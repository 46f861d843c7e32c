/*
 * Wraps a cairo image surface and draws the shapes and text that pictures are made of. Canvas owns
 * the surface and its context, and Png encodes what was drawn. RoundRect, ArrowPath and StarPath
 * only lay down a path; FillOutline or a cairo fill or stroke then paints and clears it.
 * Coordinates start with y growing downwards, so an angle of -kPi / 2 points up.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace cg {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr const char* kFont = "DejaVu Sans";

// Cairo calls this repeatedly with consecutive pieces of the file; `closure` is the byte vector in
// Canvas::Png.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<Bytes*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

const Rgb kLane[4] = {Hex(0xff4fa3), Hex(0x3fb6ff), Hex(0x7ee04a), Hex(0xffa41c)};

// `t` is not clamped: 0 gives `a`, 1 gives `b`.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Canvas::Canvas(int width, int height) : w_(width), h_(height) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
  // A failed surface also puts its context into an error state, so this one check covers both.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cairo cannot make a " + std::to_string(width) + "x" +
                             std::to_string(height) + " picture");
  }
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

Bytes Canvas::Png() const {
  cairo_surface_flush(surface_);
  Bytes out;
  if (cairo_surface_write_to_png_stream(surface_, AppendPng, &out) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cairo could not encode a PNG");
  }
  return out;
}

void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps opposite corners from overlapping: a 320 by 170 box never gets a radius above 85.
  r = std::min(r, std::min(w, h) / 2);
  // Starts afresh without a line from the current point, but keeps any path already there.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void FillOutline(cairo_t* cr, Rgb fill, double line, Rgb outline) {
  SetColor(cr, fill);
  if (line > 0) {
    // The path must survive for the stroke, which covers half the line width inside the shape.
    cairo_fill_preserve(cr);
    SetColor(cr, outline);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

double LabelWidth(cairo_t* cr, const std::string& text, double size) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // This is the pen advance, which can differ from the inked width that Label centres on.
  return ext.x_advance;
}

void Label(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
           double outline, Rgb outlineColor) {
  cairo_save(cr);
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Centres the ink, not the pen origin: width 40 and bearing 2 at cx 100 start the pen at 78, so
  // ink spans 80 to 120.
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
  cairo_text_path(cr, text.c_str());
  if (outline > 0) {
    SetColor(cr, outlineColor);
    // The later fill hides the inner half of the stroke, leaving `outline` visible.
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke_preserve(cr);
  }
  SetColor(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

void ArrowPath(cairo_t* cr, double cx, double cy, double size, int lane) {
  // Drawn pointing up, then turned: left, down, up, right.
  static const double kTurn[4] = {-kPi / 2, kPi, 0, kPi / 2};
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, kTurn[lane & 3]);
  const double s = size / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -s);
  cairo_line_to(cr, s * 0.92, -s * 0.02);
  cairo_line_to(cr, s * 0.36, -s * 0.02);
  cairo_line_to(cr, s * 0.36, s * 0.86);
  cairo_line_to(cr, -s * 0.36, s * 0.86);
  cairo_line_to(cr, -s * 0.36, -s * 0.02);
  cairo_line_to(cr, -s * 0.92, -s * 0.02);
  cairo_close_path(cr);
  // Restoring undoes the turn but keeps the path, whose points were already transformed.
  cairo_restore(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    // Ten points, 36 degrees apart from the top, alternate between the two radii.
    const double a = -kPi / 2 + i * kPi / 5;
    const double r = i % 2 == 0 ? outer : inner;
    if (i == 0) {
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    } else {
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
  }
  cairo_close_path(cr);
}

std::string SpriteSidecar(double px, double py, int ppu) {
  char buf[96];
  // For example, 0.5, 0 and 100 give {"pivot":[0.5,0],"ppu":100} and a newline.
  std::snprintf(buf, sizeof buf, "{\"pivot\":[%g,%g],\"ppu\":%d}\n", px, py, ppu);
  return buf;
}

}  // namespace cg
