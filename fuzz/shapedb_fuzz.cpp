// The shape database (library/3dvisual/shapedb): the first byte picks the
// file under test - even: the rest is "3DOBJS.BIN", beside a valid
// "OBJTEXT.BIN" of three textures; odd: the rest is "OBJTEXT.BIN", beside a
// valid "3DOBJS.BIN" that uses them. A file the loader accepts must be safe
// to walk and to draw: every shape's lists, sub-objects, light table and
// texture are read through the accessors afterwards, and every shape is
// built as an instance and drawn on an 8-bit screen at two object levels,
// wholly and partly in view. Drawing an accepted file must never end in a
// fatal report.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/view.h"
#include "library/graphics/colour.h"
#include "library/graphics/screen.h"
#include "library/maths/trig.h"
#include "tools/datakit/shapec/shapec.h"

namespace {

std::vector<uint8_t> valid_shapes;
std::vector<uint8_t> valid_textures;

// A shape that uses the three textures, so that a texture file missing one
// of them is refused.
const char *const companion = R"(
shape 1 rotating
vertex a 0 0 0
vertex b 8 0 0
vertex c 0 8 0
faces
  textured 40 41 t2 : a@0,0 b@63,0 c@0,63
  textured 40 41 t8 : a@0,0 b@63,0 c@0,63
  textured 40 41 t14 : a@0,0 b@63,0 c@0,63
end
)";

std::vector<uint8_t> three_textures()
{
    std::vector<uint8_t> out(4 + 4 * 16, 0);
    out[0] = 16;
    for (int32_t k = 0; k < 3; k++) {
        int32_t offset = (int32_t)out.size();
        std::memcpy(out.data() + 4 + 4 * (2 + 6 * k), &offset, 4);
        const int32_t header[3] = {OBJTEXT_SIZE_CLASS, 0, 0};
        out.insert(out.end(), (const uint8_t *)header, (const uint8_t *)header + 12);
        out.insert(out.end(), OBJTEXT_TEXELS, (uint8_t)(k + 1));
    }
    return out;
}

// Reads everything the renderer reaches of every loaded shape; the sum keeps
// the reads from being dropped.
uint32_t fuzz_walk_shapes()
{
    uint32_t sum = 0;
    for (int32_t i = 0; i < OBJ3D_SHAPE_SLOTS; i++) {
        const shape_header *s = obj3d_shape(i);
        if (s == nullptr)
            continue;
        int32_t vertices = obj3d_vertex_count(s);
        for (int32_t b = 0; b < 6 * vertices; b++)
            sum += obj3d_vertex_bytes(s)[b];
        for (int32_t b = 0; b < 6 * SHAPE_BOUND_CORNERS; b++)
            sum += obj3d_data(s->bounds)[b];
        for (int32_t b = 0; b < 3 * obj3d_normal_count_all(s); b++)
            sum += (uint32_t)obj3d_normal_bytes(s)[b];
        if (s->kind == SHAPE_FIXED_AXIS)
            for (int32_t k = 0; k < obj3d_normal_count_all(s); k++)
                obj3d_light_table(s)[k] = k;
        for (int32_t c = 0; c < obj3d_sub_object_count(s); c++)
            sum += (uint32_t)obj3d_sub_object(s, c)->shape;
        sum += obj3d_data(s->faces)[0];
    }
    for (int32_t t = 0; t < obj3d_objtext_count; t++)
        if (obj3d_objtext_table[t] != nullptr)
            sum += obj3d_objtext_table[t]->texels[OBJTEXT_TEXELS - 1];
    return sum;
}

void fuzz_load()
{
    obj3d_load_shapes_from("");
}

screen_record *fuzz_screen;
camera3d fuzz_camera;
// Enough entries of 0 for any tree the loader lets through.
std::vector<int32_t> empty_parts(4096, 0);

void fuzz_view_start()
{
    fuzz_screen = fuzz_open_object_screen(80, 60);
    fuzz_camera.x = 0x8000000;
    fuzz_camera.z = 0x8000000;
    fuzz_camera.altitude = 0x100000;
    matrix_identity(&fuzz_camera.matrix);
}

// Each shape drawn on its own (its children detached, so that a tree of
// shared subtrees costs one drawing per shape), at levels 3 and 0, straight
// ahead and across the left edge of the view.
void fuzz_draw_shapes()
{
    view3d_set_camera(&fuzz_camera);
    for (int32_t i = 0; i < OBJ3D_SHAPE_SLOTS; i++) {
        const shape_header *s = obj3d_shape(i);
        if (s == nullptr)
            continue;
        int64_t reach = (int64_t)s->radius * 3;
        int32_t depth = (int32_t)(reach < 1000 ? 1000 : (reach > 100000000 ? 100000000 : reach));
        for (int32_t level : {3, 0})
            for (int32_t side : {0, 1}) {
                view_settings settings = view3d_default_settings;
                settings.object_level = level;
                view3d_set_settings(&settings);
                obj_position position{};
                position.x = fuzz_camera.x - side * depth;
                position.z = fuzz_camera.z + depth;
                position.altitude = fuzz_camera.altitude;
                matrix_identity(&position.matrix);
                obj_instance node{};
                obj3d_part_list parts{empty_parts.data(), (int32_t)empty_parts.size()};
                obj3d_build_instance(i, &node, &position, &parts);
                int32_t children = node.child_count;
                node.child_count = 0;
                node.distance = depth;
                obj3d_stack_depth = 0;
                obj3d_draw(&node);
                node.child_count = children;
                obj3d_free_instance(&node);
            }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    std::string error;
    valid_shapes = shapec_build({companion}, 4, &error);
    valid_textures = three_textures();
    fuzz_in_folder(fuzz_view_start);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    bool shapes_under_test = (data[0] & 1) == 0;
    const uint8_t *rest = data + 1;
    size_t length = size - 1;
    if (shapes_under_test) {
        fuzz_write_file("3DOBJS.BIN", rest, length);
        fuzz_write_file("OBJTEXT.BIN", valid_textures.data(), valid_textures.size());
    } else {
        fuzz_write_file("3DOBJS.BIN", valid_shapes.data(), valid_shapes.size());
        fuzz_write_file("OBJTEXT.BIN", rest, length);
    }
    obj3d_free_shapes();
    fuzz_in_folder(fuzz_load);
    if (obj3d_shape_table != nullptr) {
        volatile uint32_t sum = fuzz_walk_shapes();
        (void)sum;
        if (!fuzz_guard(fuzz_draw_shapes)) {
            std::fprintf(stderr, "fuzz: drawing a file the loader accepted ended in a fatal report\n");
            std::abort();
        }
    }
    obj3d_free_shapes();
    return 0;
}
