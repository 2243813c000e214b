// The face-type-0 renderer of partly visible objects: polygons wholly beyond
// one plane are dropped (and count as facing away), those that cross the
// view are cut by the clip front ends, lines by the 3D line clip, and points
// outside are left out. On the board modes 19 and 20 take the shaded slot
// drawer.
#include "library/3dvisual/fx3dobj.h"
#include "library/3dvisual/fx3dobj1.h"

namespace {
const char OBJ4_PATH[] = "\\library\\3dvisual\\fx3dobj4";
} // namespace

const uint8_t *obj3d_face_group_clipped(const uint8_t *group, clip_vertex *vertices, const int32_t *light)
{
    static const face_renderer_kind kind = {0, true, true, true, true, true, FACE_SLOT_LIT, FACE_SLOT_SHADE, OBJ4_PATH};
    return face_group_draw(kind, group, vertices, light);
}
