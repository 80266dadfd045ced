// Where the page is marked: the copies of the image the prolog's layout draws, cut to the
// imageable area, in the page's default coordinates (what %%BoundingBox describes and what
// spoolers and viewers crop to); and how many copies fit across or down.
#pragma once

#include "postscript/PrologFields.h"

namespace vantor {

// Copies of `copy` points, `gap` points apart, that fit inside `printable` points; at least 1.
int CopiesThatFit(double printable, double copy, double gap);

struct MarkedBox {
  bool empty = true;  // nothing is drawn inside the imageable area
  double llx = 0, lly = 0, urx = 0, ury = 0;
};

// The box the prolog's ProcessImage marks for these inputs: the block of rows x columns copies
// (centred in the imageable area or at its lower left), cut to that area, turned as the prolog
// turns a landscape page.
MarkedBox MarkedArea(const PrologInputs& in);

}  // namespace vantor
