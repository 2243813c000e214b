// Cockpit projection and direction angles. The panning cockpit is a
// panorama of four 640-column faces around the pilot (front, right, back,
// left), each a 90-degree perspective view 320 pixels from the eye;
// panorama columns count from the front face's centre (front -320..320,
// right 320..960, back beyond 960 and below -960, left -960..-320) and rows
// from the eye's level, positive downwards. These operations map between
// world points, directions and panorama positions, and give the heading and
// pitch of a vector and the bearing and elevation of a point seen from an
// oriented frame. Angles are 32-bit binary angles; the trigonometry is the
// maths tables'.
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"

// Largest projected coordinate: a point almost straight above or below the
// eye divides by a forward component forced to 1, and the quotient is held
// here so that adding the pan can never overflow.
constexpr int32_t COCKPIT_PROJECT_LIMIT = 0x3fffffff;

// Where a world point appears in the cockpit view: its panorama position
// relative to the cockpit camera's direction, plus the pan (X, Y). The
// screen position is (x + 640 - (X + 320), y + 240 - Y), that is the result
// plus (640, 240) minus cockpit_pan_offset. It takes a world point, not a
// vector: a caller with a direction from the eye adds the cockpit camera's
// position first.
void cockpit_project(const int32_t point[3], int32_t *x, int32_t *y);

// The direction of the panorama position (column, row) from the eye: pitch
// (nose up positive) and heading (right positive). A column whose quadrant
// falls outside 0-3 is fatal "Invalid quadrant value".
void vcockpit_quadrant_angles(int32_t column, int32_t row, int32_t *pitch, int32_t *heading);

// Heading (from +z toward +x) and pitch of a vector (x, z, altitude); a
// vertical vector has heading 0, a horizontal one pitch 0.
void vec_to_heading_pitch(const int32_t vector[3], int32_t *heading, int32_t *pitch);

// Bearing (0 on the frame's forward axis, positive to its right) and
// elevation of a point seen from a frame at a position with the orientation
// of the matrix (rows right, forward, up). A point straight above the frame
// has elevation +90 degrees and bearing 0, straight below -90 degrees; the
// frame's own position gives 0 and 0.
void vec_relative_angles(const int32_t reference[3], const matrix3 *orientation, const int32_t point[3],
                         int32_t *bearing, int32_t *elevation);

// The bearing of a direction from its forward and lateral (rightward)
// components, and the elevation of a vertical component at a distance (the
// straight-line length of the whole vector): the two parts of
// vec_relative_angles that the tracking code uses alone.
int32_t vec_bearing(int32_t forward, int32_t lateral);
int32_t vec_elevation(int32_t vertical, uint32_t distance);
