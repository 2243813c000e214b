// The face-type-1 renderer of partly visible objects: the clip-code tests
// and the cuts of the clipped renderer, no facing test, no glow looks, the
// shaded slot drawer for every textured mode on the board, and the detail
// renderer's rules for modes 8, 16 and 20.
#include "library/3dvisual/fx3dobj.h"
#include "library/3dvisual/fx3dobj1.h"

namespace {
const char OBJ5_PATH[] = "\\library\\3dvisual\\fx3dobj5";
} // namespace

const uint8_t *obj3d_face_group_detail_clipped(const uint8_t *group, clip_vertex *vertices, const int32_t *light)
{
    static const face_renderer_kind kind = {1, true, false, false, false, false, FACE_SLOT_SHADE, FACE_SLOT_SHADE,
                                            OBJ5_PATH};
    return face_group_draw(kind, group, vertices, light);
}
