// The mobile-object and shadow tests' set-up: a few shapes (a solid plate
// that casts a shadow, a shape that is not solid, a deck that receives
// shadows, the nozzle 1034 and the two exhaust shapes that cast its
// shadow), instances on the heap at a place, recording grid hooks, and a
// recorder of the depth list's mobile and shadow entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/mobobjs.h"
#include "library/maths/matrix.h"
#include "object_fixture.h"

constexpr int32_t FOOT = 256;
constexpr int32_t CELL = 1 << 22;

enum : int32_t { PLATE = 1, NOT_SOLID = 2, DECK = 3, STANDING = 4, NOZZLE = 1034, GLOW = 1210, GLOW_STILL = 1211 };

// The plate: 20 ft square at its origin's height (its top seen from above
// is its front), 100 ft of hit radius. The deck: 100 x 400 ft, 20 ft high.
// The nozzle: a triangle. Shape 4 stands 40 ft on the ground.
inline std::string mobile_shapes()
{
    const std::string plate = "vertex a -160 -160 0\nvertex b -160 160 0\nvertex c 160 160 0\nvertex d 160 -160 0\n"
                              "faces\nflat 40 : a b c d\nflat 41 : d c b a\nend\n";
    std::string text;
    text += "shape 1 rotating\nflags shadow solid\nradius 25600\n" + plate;
    text += "shape 2 rotating\nflags shadow\nradius 25600\n" + plate;
    text += "shape 3 rotating\nflags receive solid\nvertex a -800 -3200 0\nvertex b -800 3200 320\n"
            "vertex c 800 3200 320\nvertex d 800 -3200 0\nfaces\nflat 42 : a b c d\nend\n";
    text += "shape 4 rotating\nflags shadow solid\nvertex a -160 -160 0\nvertex b -160 160 640\nvertex c 160 160 640\n"
            "vertex d 160 -160 0\nfaces\nflat 43 : a b c d\nflat 44 : d c b a\nend\n";
    text += "shape 1034 rotating\nflags shadow\nvertex a -160 -160 0\nvertex b 0 160 0\nvertex c 160 -160 0\n"
            "faces\nflat 45 : a b c\nflat 46 : c b a\nend\n";
    for (int32_t s : {1210, 1211})
        text += "shape " + std::to_string(s) + " rotating\nflags shadow\n" + plate;
    return text;
}
constexpr int32_t MOBILE_SLOTS = 1238;

// An instance tree of a shape at a place (identity orientation), on the
// heap so that a test can free it.
struct mobile {
    obj_instance node{};
    obj_position position{};
    mobile(int32_t shape, int32_t x, int32_t z, int32_t altitude)
    {
        position.x = x;
        position.z = z;
        position.altitude = altitude;
        matrix_identity(&position.matrix);
        obj3d_build_instance(shape, &node, &position, nullptr);
    }
    ~mobile() { obj3d_free_instance(&node); }
    mobile(const mobile &) = delete;
    mobile &operator=(const mobile &) = delete;
};

// The instances of a cell's list, head first.
inline std::vector<obj_instance *> cell_list(int32_t x, int32_t z)
{
    std::vector<obj_instance *> out;
    for (obj_instance *o = mobobj_cells[x * MOBOBJ_CELLS + z]; o != nullptr; o = o->cell_next)
        out.push_back(o);
    return out;
}

// What the hooks saw: "insert" or "remove", the instance, and the cell of
// its position then.
struct hook_call {
    std::string what;
    obj_instance *instance;
    int32_t cell_x, cell_z;
    bool operator==(const hook_call &) const = default;
};
extern std::vector<hook_call> hook_calls;
extern obj_instance hook_answer; // what the hooks return
void record_grid_hooks();

// What the flush drew of the mobile and shadow entries: type, instance and
// the entry's distance, in drawing order.
struct listed_entry {
    int32_t type;
    obj_instance *instance;
    int32_t distance;
};
std::vector<listed_entry> list_and_flush(int32_t cell_x, int32_t cell_z);
