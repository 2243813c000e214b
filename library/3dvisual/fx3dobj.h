// What the object drawing shares with its face-group renderers and with the
// shadows (private to the renderer): the face-group renderers' body, the
// face-stream walker and the vertex steps of obj3d_draw.
//
// The face-group renderers' shared body (private to fx3dobj2..5). The four
// renderers are one dispatch over the 22 render modes that differs by face
// type, by the object's visibility and in a few looks; each renderer is the
// body with its record of differences.
#pragma once
#include <cstdint>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/shapedb.h"
#include "library/graphics/polyvert.h"

enum : int32_t { FACE_SLOT_LIT = 0, FACE_SLOT_SHADE = 1 };

struct face_renderer_kind {
    int32_t face_type;          // 0: culled, sets the facing; 1: drawn after a front face
    bool clipped;               // the object is partly visible
    bool glow_flat2;            // RM_FLAT2 in the glow colour on the board
    bool glow_stipples;         // RM_STIPPLE2 and RM_STIPPLE4 as the glow's alpha on the board
    bool untextured_trans_flat; // RM_TEXTURED_TRANS, RM_LIT_TEXTURED_TRANS draw flat with textures off
    bool mode20_untextured;     // RM_GOURAUD_TEXTURED_TRANS draws at levels 0 and 2
    int32_t slot_plain;         // board drawer of modes 7, 8, 15, 16
    int32_t slot_gouraud;       // board drawer of modes 19, 20
    const char *path;           // for the fatal report
};

const uint8_t *face_group_draw(const face_renderer_kind &kind, const uint8_t *group, clip_vertex *v,
                               const int32_t *light);

// A face-stream walker: the renderers of face type 0 and 1 groups, the
// routine that draws a child instance (between a push and a pop of the
// drawing state), whether the object is partly visible (the split test
// cuts), and the report of an unknown opcode.
struct face_walker {
    const uint8_t *(*plain)(const uint8_t *group, clip_vertex *v, const int32_t *light);
    const uint8_t *(*detail)(const uint8_t *group, clip_vertex *v, const int32_t *light);
    void (*child)(obj_instance *child);
    bool clipped;
    void (*bad_face_type)(int32_t op);
};
// Walks a face stream until FACE_END with the current drawing state.
void face_walk(const face_walker &w, const uint8_t *stream, clip_vertex *v, const int32_t *light);

// v x factor (8.24), the 64-bit product rounded by the highest bit shifted out.
int32_t obj3d_scale_by(int32_t v, int32_t factor);
// The level of detail drawn at a distance (a distance equal to a level's
// keeps it); steps counts the levels passed.
const shape_header *obj3d_level_of_detail(const shape_header *shape, int32_t distance, int32_t *steps);
// A view point (x, depth, unscaled height) into a clip vertex: projected
// (depth held at 1 or more, the point held to the viewport) for a fully
// visible object, or given its clip code and projected when that is 0.
void obj3d_place_vertex(clip_vertex *v, const int32_t p[3], bool clipped);

// The AND and the OR of the clip codes of a polygon's vertices.
inline void clip_codes_of(const clip_vertex *list, int32_t *all, int32_t *any)
{
    *all = ~0;
    *any = 0;
    for (const clip_vertex *p = list; p != nullptr; p = p->next) {
        *all &= p->clip;
        *any |= p->clip;
    }
}
