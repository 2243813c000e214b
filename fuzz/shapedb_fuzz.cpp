// The shape database (library/3dvisual/shapedb): the first byte picks the
// file under test - even: the rest is "3DOBJS.BIN", beside a valid
// "OBJTEXT.BIN" of three textures; odd: the rest is "OBJTEXT.BIN", beside a
// valid "3DOBJS.BIN" that uses them. A file the loader accepts must be safe
// to walk: every shape's lists, sub-objects, light table and face stream are
// read through the accessors afterwards (and drawn, see fuzz_draw_shapes).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "library/3dvisual/shapedb.h"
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    std::string error;
    valid_shapes = shapec_build({companion}, 4, &error);
    valid_textures = three_textures();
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
    }
    obj3d_free_shapes();
    return 0;
}
