// The object-drawing tests' set-up: shapes written as text and loaded, a
// 640 x 480 viewport on an 8-bit screen, a camera on the map looking north,
// view settings of a chosen object level, the identity colour remap, and a
// recorder in place of the drawers the face renderers end in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/view.h"
#include "library/graphics/screen.h"
#include "shape_fixture.h"

// One drawer call: its name, the screen points of its polygon (or of the
// point or line) and its further arguments.
struct drawn_call {
    std::string drawer;
    std::vector<std::pair<int32_t, int32_t>> points;
    uint32_t word = 0;                  // colour word, colour, slot, alpha or constant
    int32_t shade = 0;
    const soft_texture *texture = nullptr;
    std::vector<int32_t> shades;        // each vertex's shade
    std::vector<int32_t> xs, depths, heights; // each vertex's view point (height scaled)
    float rgb[3] = {0, 0, 0};
};
extern std::vector<drawn_call> drawn;

// The recorder in place of the real drawers, and back.
void record_drawers();
void real_drawers();

// Loads the shapes (with three textures at 2, 8, 14), makes the screen and
// the viewport, the camera and the settings, and records.
struct object_scene {
    screen_record *screen = nullptr;
    camera3d camera{};
    view_settings settings{};

    explicit object_scene(const std::string &shapes, int32_t object_level = 3, int32_t slots = 64);
    ~object_scene();
    void set_level(int32_t object_level);
    // A position straight ahead of the camera at depth (world units),
    // offset right and up, turned by heading, pitch and roll.
    obj_position ahead(int32_t depth, int32_t right = 0, int32_t up = 0, uint32_t heading = 0, uint32_t pitch = 0,
                       uint32_t roll = 0) const;
};

// An instance of a shape at a position (no parts list), its distance set.
struct test_instance {
    obj_instance node{};
    obj_position position{};
    test_instance(int32_t shape, const obj_position &p, int32_t distance = 0, const obj3d_part_list *list = nullptr);
    ~test_instance();
    test_instance(const test_instance &) = delete;
    test_instance &operator=(const test_instance &) = delete;
};

// The drawers called, by name, in order.
std::vector<std::string> drawer_names();
