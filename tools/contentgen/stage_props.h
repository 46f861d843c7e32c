#pragma once
// The thing each stage puts in the middle, behind the girl: one of its own per stage.
#include <cairo.h>

#include "pictures.h"

namespace cg {

enum class Prop {
  Boombox,
  FlowerPots,
  TrashCans,
  Books,
  Barrels,
  DrumKit,
  Gramophone,
  Dish,
  Crates,
  Console,
  LogPile
};

/// Draws `prop` standing on the floor line `floorY`, centred on `cx`, about 320 px wide.
void StageProp(cairo_t* cr, Prop prop, double cx, double floorY, Rgb tint);

}  // namespace cg
