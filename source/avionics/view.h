// Views and cameras.
#pragma once
#include <cstdint>

enum : int32_t { VIEW_COCKPIT = 0, VIEW_CHASE = 1, VIEW_OBJECT = 2, VIEW_CRASH = 11 };

// The current view, 0-15.
extern int32_t view_mode;

// The world position (x, z, altitude) of the object the object view follows,
// or null when it follows none.
const int32_t *view_watched_object_position();
