// Dynamic ground objects: the ground objects a mission places, kept in
// per-sector lists handed to the 3D world as its mission layer, and the
// searches for the ground object nearest a position.
#pragma once
#include <cstdint>

struct gndobj_entry;

// Frees every per-sector list and installs the empty table as the world's
// mission layer.
void dynamic_free_lists();
// The ground object nearest the position within its own sector (the
// mission's lists first, then the war zone's), trees left out; null when
// none lies within 100 steps of 256 units.
gndobj_entry *ground_object_nearest(int32_t x, int32_t z);
// The nearest not-destroyed ground object of exactly the type in the 3 x 3
// sectors around the position, or null; its distance in steps of 256 units
// goes to distance.
gndobj_entry *ground_object_nearest_of_type(int32_t x, int32_t z, int32_t type, int32_t *distance);
