// The face-type-1 renderer of fully visible objects: groups drawn after a
// front face (details on it), without a facing test of their own. Only
// RM_FLAT2 has the glow's look; modes 8 and 16 carry no colours and draw
// nothing with textures off; mode 20 draws nothing at levels 0 and 2.
#include "library/3dvisual/fx3dobj.h"
#include "library/3dvisual/fx3dobj1.h"

namespace {
const char OBJ3_PATH[] = "\\library\\3dvisual\\fx3dobj3";
} // namespace

const uint8_t *obj3d_face_group_detail(const uint8_t *group, clip_vertex *vertices, const int32_t *light)
{
    static const face_renderer_kind kind = {1, false, true, false, false, false, FACE_SLOT_LIT, FACE_SLOT_LIT, OBJ3_PATH};
    return face_group_draw(kind, group, vertices, light);
}
