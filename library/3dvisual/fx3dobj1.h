// Object drawing: obj3d_draw draws one object instance from its shape - the
// level of detail, the object hook, the bound box's visibility, the
// vertices transformed and projected, the normals lit, and the face stream
// walked through the four face-group renderers. Also the drawing state and
// its stack for nested draws, the lighting of fixed-axis shapes and the glow
// animation of the afterburner shape.
//
// Objects are drawn by one thread at a time; the drawing state is global, so
// a draw must not be interleaved with another.
#pragma once
#include <cstdint>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/shapedb.h"
#include "library/graphics/polyvert.h"
#include "library/graphics/span.h"
#include "library/maths/matrix.h"

// The shape whose vertices the glow animation moves, and the shapes whose
// glass is drawn in colour 255.
constexpr int32_t GLOW_SHAPE = 1210;
constexpr int32_t GLASS_WHITE_SHAPE_A = 633;
constexpr int32_t GLASS_WHITE_SHAPE_B = 638;
constexpr int32_t OBJ3D_GLASS_COLOUR = 232;
constexpr int32_t OBJ3D_GLASS_WHITE = 255;

// The drawing state: one set, saved and restored around nested draws.
struct object_state_entry {
    obj_instance *instance;   // the instance being drawn
    uint32_t state_bits;      // its state bits, taken before the object hook
    int32_t origin[3];        // view x, depth, view z of its origin
    int32_t last_facing;      // facing of the last polygon tested (negative: away)
    int32_t scale[3];         // 8.24 factors
    int32_t scale_flag;
    matrix3 object_transposed; // the object's matrix, transposed
    matrix3 object_to_view;    // view3d_object_matrix
};
constexpr int32_t OBJECT_STACK_MAX = 5;

extern object_state_entry obj3d_drawing;
inline obj_instance *&obj3d_current = obj3d_drawing.instance;
inline uint32_t &obj3d_state_bits = obj3d_drawing.state_bits;
inline int32_t &obj3d_last_facing = obj3d_drawing.last_facing;
extern int32_t obj3d_stack_depth;

// The glow animation and the glass colour, as the face renderers read them.
struct obj3d_glow_state {
    int32_t level;       // set by the player's aircraft every frame
    int32_t on;          // the switch
    uint8_t colour[3];   // R, G, B
    float base[3];       // the base colour
    int32_t alpha;       // initially 110
    int32_t flicker;     // the flicker range, initially 50
    int32_t flag;        // 1 while the glow shape's vertices were the last transformed
    int32_t translucent; // the glass colour: 255 for shapes 633 and 638, else 232
};
extern obj3d_glow_state obj3d_glow;

// Draws one instance with the camera, viewport and view settings of the
// frame. A shape outside the table or an empty slot draws nothing.
void obj3d_draw(obj_instance *instance);
// Recomputes the stored light tables of all fixed-axis shapes from
// view3d_sun_vector and clears obj3d_relight_pending.
void obj3d_relight_fixed_shapes();
void obj3d_set_glow_level(int32_t level);
void obj3d_set_glow_on(int32_t on);
// Save and restore the drawing state around a nested draw (at most
// OBJECT_STACK_MAX deep).
void obj3d_push_state();
void obj3d_pop_state();

// Walk a face stream until FACE_END over the object's clip vertices and
// normal_light table: the fully visible walker (screen points set) and the
// partly visible one (view points, clip codes, screen points where the code
// is 0).
void obj3d_walk_faces(const uint8_t *stream, clip_vertex *vertices, const int32_t *light);
void obj3d_walk_faces_clipped(const uint8_t *stream, clip_vertex *vertices, const int32_t *light);

// The light of a rotating shape's normals turned into the object's axes:
// entry = the normal's dot product with the sun (1.31), 0 when not
// positive. count normals are lit.
void obj3d_light_normals(const shape_header *shape, const obj_position *position, int32_t count, int32_t *light);

// The four face-group renderers (face type 0 and 1, fully and partly
// visible): each draws the group at its address and returns the address of
// the byte after it (null after a fatal report that returned).
const uint8_t *obj3d_face_group(const uint8_t *group, clip_vertex *vertices, const int32_t *light);
const uint8_t *obj3d_face_group_detail(const uint8_t *group, clip_vertex *vertices, const int32_t *light);
const uint8_t *obj3d_face_group_clipped(const uint8_t *group, clip_vertex *vertices, const int32_t *light);
const uint8_t *obj3d_face_group_detail_clipped(const uint8_t *group, clip_vertex *vertices, const int32_t *light);

// The drawers the face renderers end in: the point, line and polygon
// drawers of the 2D layer, reached through this table (the tests record
// through it).
struct obj3d_drawer_table {
    void (*point)(int32_t x, int32_t y, int32_t colour);
    void (*line)(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void (*flat)(clip_vertex *list, uint32_t colour_word);
    void (*gouraud)(clip_vertex *list, uint32_t colour_word);
    void (*stipple_half)(clip_vertex *list, uint32_t colour_word);
    void (*stipple_quarter)(clip_vertex *list, uint32_t colour_word);
    void (*translucent)(clip_vertex *list, const uint8_t *table);
    void (*translucent_soft)(clip_vertex *list);
    void (*tex)(clip_vertex *list, const soft_texture *texture);
    void (*tex_trans)(clip_vertex *list, const soft_texture *texture);
    void (*tex_shade)(clip_vertex *list, int32_t shade, const soft_texture *texture);
    void (*tex_trans_shade)(clip_vertex *list, int32_t shade, const soft_texture *texture);
    void (*tex_gouraud)(clip_vertex *list, const soft_texture *texture);
    void (*tex_trans_gouraud)(clip_vertex *list, const soft_texture *texture);
    void (*tex_slot_lit)(clip_vertex *list, int32_t slot);
    void (*tex_slot_shade)(clip_vertex *list, int32_t slot);
    void (*rgb)(clip_vertex *list, float r, float g, float b);
    void (*alpha_flicker)(clip_vertex *list, float r, float g, float b, int32_t alpha);
    void (*alpha_rgb)(clip_vertex *list, float r, float g, float b, uint32_t constant);
    void (*alpha)(clip_vertex *list, int32_t colour, uint32_t constant);
};
extern obj3d_drawer_table obj3d_drawers;
extern const obj3d_drawer_table obj3d_real_drawers;
