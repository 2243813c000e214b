// Shadows: a mobile object whose shape casts a shadow gets a second depth
// entry (type 3); when the flush reaches it, the object's silhouette as the
// sun sees it is drawn flattened onto one horizontal plane - the ground
// under the shadow, the top of the cloud layer, or the deck of a
// shadow-receiving object - in one dark colour (translucent on the board,
// stippled on the 8-bit screen). The face stream is walked as for drawing
// the object, but every vertex is pushed along the sun's shadow slope down
// to the plane.
#pragma once
#include <cstdint>

#include "library/graphics/polyvert.h"

struct obj_instance;
struct obj_position;

// Shapes 1210 and 1211 (the exhaust with and without its glow) cast the
// shadow of the nozzle, 1034.
constexpr int32_t SHADOW_SUBSTITUTE_A = 1210;
constexpr int32_t SHADOW_SUBSTITUTE_B = 1211;
constexpr int32_t SHADOW_SUBSTITUTE_SHAPE = 1034;
// The board's alphas: translucent faces (mode 6) and all others.
constexpr uint32_t SHADOW_ALPHA_GLASS = 25;
constexpr uint32_t SHADOW_ALPHA_SOLID = 229;
// The entry of the active colour remap that gives the shadow colour.
constexpr int32_t SHADOW_COLOUR_ENTRY = 2;

// Whether shadows fall on the cloud top in the frame's sky state and
// settings (above or in the layer with clouds on or a cloud mode), else on
// the ground. The listing of a cell and the drawing agree on it.
bool shadow_on_cloud_top();
// The shadow of a point h above its plane: (x, z) moved by h times the
// frame's 4.28 shadow slopes (8h x slope shifted right 31, rounded); h not
// positive counts as 0.
void shadow_point(int32_t x, int32_t z, int64_t h, int32_t out[2]);
// The plane a shadow lies on: at most 1 ft below the caster's origin, and 0
// when that is not positive.
int32_t shadow_plane_below(int32_t plane, int32_t altitude);

// Draws the shadow of one instance (its distance already set from the
// entry); children draw theirs from the face stream.
void shadow_draw_object(obj_instance *instance);
// A shadow falling at altitude 0 at point (x, z) that lands inside the box
// of a shadow-receiving mobile object lies on that object's top instead:
// *plane becomes its shape height and *height (the caster's height above
// the plane) the caster's altitude less that, 0 when not positive. Nothing
// changes for another plane, a point off the map or no receiver.
void shadow_on_receiver(const int32_t point[2], const obj_position *position, int32_t *plane, int64_t *height);

// The shadow face walkers (fully and partly visible) over the vertices the
// shadow projection placed.
void shadow_walk_faces(const uint8_t *stream, clip_vertex *vertices);
void shadow_walk_faces_clipped(const uint8_t *stream, clip_vertex *vertices);

// The drawers the shadow renderers end in (the tests record through it):
// the board's translucent polygon without fog and the 8-bit screen's
// stipples.
struct shadow_drawer_table {
    void (*alpha_nofog)(clip_vertex *list, int32_t colour, uint32_t alpha);
    void (*stipple_column)(clip_vertex *list, uint32_t colour_word);
    void (*stipple_half)(clip_vertex *list, uint32_t colour_word);
};
extern shadow_drawer_table shadow_drawers;
extern const shadow_drawer_table shadow_real_drawers;
