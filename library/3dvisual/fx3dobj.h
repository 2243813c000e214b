// The face-group renderers' shared body (private to fx3dobj2..5). The four
// renderers are one dispatch over the 22 render modes that differs by face
// type, by the object's visibility and in a few looks; each renderer is the
// body with its record of differences.
#pragma once
#include <cstdint>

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
