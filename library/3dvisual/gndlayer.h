// The two layers of ground objects as the ground-object module and its map
// symbols read them (private to gndobjs and gndmap): the static layer of
// the file, and the mission's layer of the current world set-up record (64
// x 64 addresses of lists in the file's form: int16 count, then the
// entries; a negative count counts as none).
#pragma once
#include <cstdint>
#include <cstring>

#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/scene.h"

enum : int32_t { GNDOBJ_STATIC = 0, GNDOBJ_MISSION = 1 };


// The list of a cell (0..63 each) of a layer; empty when there is none.
inline gndobj_list gndobj_layer_list(int32_t layer, int32_t cell_x, int32_t cell_z)
{
    const int32_t cell = cell_x * GNDOBJ_CELLS + cell_z;
    if (layer == GNDOBJ_STATIC)
        return gndobj_cells[cell];
    const world3d_setup *setup = world3d_current_setup;
    if (setup == nullptr || setup->mission_layer == nullptr || setup->mission_layer[cell] == nullptr)
        return {nullptr, 0};
    uint8_t *list = static_cast<uint8_t *>(setup->mission_layer[cell]);
    int16_t count;
    std::memcpy(&count, list, 2);
    return {reinterpret_cast<gndobj_entry *>(list + 2), count > 0 ? count : 0};
}

// An entry's world x and z in its cell.
inline int32_t gndobj_world_x(int32_t cell_x, const gndobj_entry &e)
{
    return (int32_t)(((uint32_t)cell_x << GNDOBJ_CELL_SHIFT) + (uint32_t)e.x * 256u);
}
inline int32_t gndobj_world_z(int32_t cell_z, const gndobj_entry &e)
{
    return (int32_t)(((uint32_t)cell_z << GNDOBJ_CELL_SHIFT) + (uint32_t)e.z * 256u);
}
