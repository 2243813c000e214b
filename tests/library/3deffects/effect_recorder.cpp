/*
 * Records each picture draw the effects make, copying its slot, alpha values and chained corners
 * into a shared list instead of drawing anything.
 */
#include "effect_recorder.h"

std::vector<effect_picture> effect_pictures;

extern "C" int32_t __wrap__Z26clip3d_draw_tex_alpha_slotPK11clip_vertexiji(const clip_vertex *first, int32_t slot,
                                                                             uint32_t constant, int32_t reference)
{
    effect_picture p{slot, constant, reference, {}};
    // Walks the corner chain by next links until null; a null first records a picture with no
    // corners.
    for (const clip_vertex *v = first; v != nullptr; v = v->next)
        p.corners.push_back(*v);
    effect_pictures.push_back(p);
    return 1;
}
