// The targeting pod's modules share these: the world it looks at, the
// failure bits it reads and small helpers.
#pragma once
#include <cstdint>

#include "source/avionics/lantirn.h"

// The terrain the pod's ray and visibility tests use; a test may put its
// own in place.
struct lantirn_world_routines {
    int32_t (*terrain_height)(int32_t x, int32_t z);
    int32_t (*terrain_los)(const int32_t a[3], const int32_t b[3], int32_t n);
};
extern lantirn_world_routines lantirn_world;

// Failure bits: the pod and its laser.
enum : uint8_t { LANTIRN_POD_BYTE = 1, LANTIRN_POD_BIT = 0x04, LANTIRN_LASER_BYTE = 3, LANTIRN_LASER_BIT = 0x20 };
// The laser-guided bombs keep the pod's manual mode.
enum : int32_t { LANTIRN_LGB_FIRST = 36, LANTIRN_LGB_LAST = 38, LANTIRN_MAVERICK = 28 };

bool lantirn_pod_failed();
bool lantirn_laser_failed();
// The page of the active display, and whether either display shows the pod.
int32_t lantirn_active_page();
bool lantirn_page_shown();
// The larger of a shape's radius and height; the player aircraft's.
int32_t lantirn_shape_size(int32_t shape);
int32_t lantirn_aircraft_size();
// The line of sight: the aircraft's forward vector, its roll, then the
// pod's azimuth and elevation.
void lantirn_sight_matrix(matrix3 *m);
// A ground object, or a mobile on the surface.
bool lantirn_ground_target(target_record *t);
void lantirn_clear_rates();
// start + m x the 1.31 direction (wrapping as the world's words do), and
// the exact distance between two points.
void lantirn_point_along(const int32_t start[3], const int32_t d[3], int64_t m, int32_t out[3]);
int64_t lantirn_distance3(const int32_t a[3], const int32_t b[3]);
