// The ground objects' file ("GNDOBJS.BIN", library/3dvisual/gndobjs) and
// everything that walks its lists: the listing and drawing of cells, the
// map symbols as points and outlines, the damaged shapes and the point,
// segment, radius and exact-position queries. A first byte with bit 7 set
// makes the rest the whole file; otherwise byte 0 (low 4 bits) counts
// (cell word, offset word) pairs of 6 bytes that fill the offset table,
// and the bytes after them follow the table. The shapes are a few of the
// test's own (loaded once); a file the loader accepts must be safe for
// every use.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/view.h"
#include "library/graphics/colour.h"
#include "library/graphics/screen.h"
#include "library/graphics/view.h"
#include "library/maths/trig.h"
#include "tools/datakit/shapec/shapec.h"

namespace {

constexpr size_t TABLE = 4096 * 4;

const char *const shapes_source = R"(
shape 1 rotating
flags solid shadow
map symbol
damaged 2
outline -40 -40 -40 40 40 40 40 -40
outline 0 0 10 10 20 0
vertex a -40 -40 0
vertex b -40 40 0
vertex c 40 40 0
vertex d 40 -40 0
vertex e 0 0 300
faces
  flat 40 : a b c d
  flat 41 : a b e
  flat 42 : c d e
end
shape 2 fixed
flags solid
map symbol
vertex a -40 -40 0
vertex b -40 40 0
vertex c 40 40 0
normal up 0 0 1
faces
  lit_flat 40 up : a b c
end
shape 3 rotating
vertex a -400 -400 0
vertex b -400 400 0
vertex c 400 400 0
faces
  flat 43 : a b c
end
)";

world3d_setup fuzz_setup = {WORLD3D_LOAD_DATA, "", "", nullptr};
screen_record *fuzz_screen;

void load_shapes()
{
    obj3d_load_shapes_from("");
}

void load_ground()
{
    world3d_current_setup = &fuzz_setup;
    gndobj_load();
}

void view_start()
{
    fuzz_screen = fuzz_open_object_screen(80, 60);
}

// Every use of the lists; the sum keeps the answers.
uint32_t use_everything()
{
    uint32_t sum = 0;
    camera3d camera{};
    matrix_identity(&camera.matrix);
    for (int32_t cell = 0; cell < 64 * 64; cell++) {
        if (gndobj_cells[cell].count == 0)
            continue;
        camera.x = (cell / 64) << 22;
        camera.z = ((cell % 64) << 22) - 0x100000;
        camera.altitude = 0x8000;
        view3d_set_settings(&view3d_default_settings);
        view3d_set_camera(&camera);
        depthlist_reset();
        world3d_cell.x = cell / 64;
        world3d_cell.z = cell % 64;
        gndobj_add_cell();
        depthlist_flush();
    }
    view2d_set(0, 0, 80, 60, 0, 0, 0x400000, 0x400000);
    for (int32_t x = 0; x < 64; x++)
        for (int32_t z = 0; z < 64; z++)
            if (gndobj_cells[x * 64 + z].count > 0)
                for (int32_t flags : {0, 8})
                    gndobj_map_symbols_of(x, z, flags);
    for (const gndobj_list &l : gndobj_cells)
        for (int32_t k = 0; k < l.count; k++) {
            int32_t p[3] = {(int32_t)(&l - gndobj_cells) / 64 * (1 << 22) + l.entries[k].x * 256,
                            (int32_t)(&l - gndobj_cells) % 64 * (1 << 22) + l.entries[k].z * 256, 0};
            int32_t hit[3];
            sum += gndobj_point_hit(p, hit, nullptr) != nullptr;
            sum += gndobj_find_at(p) != nullptr;
            const int32_t b[3] = {p[0] + 0x500000, p[1] - 0x300000, 0x1000};
            sum += gndobj_segment_hit(p, b, hit, nullptr) != nullptr;
        }
    const int32_t centre[3] = {0x8000000, 0x8000000, 0};
    int32_t hit[3];
    for (gndobj_entry *e = gndobj_search(centre, 0x7FFFFFFF, hit, 0); e != nullptr;
         e = gndobj_search(centre, 0x7FFFFFFF, hit, 1))
        sum++;
    for (const gndobj_list &l : gndobj_cells)
        for (int32_t k = 0; k < l.count; k++) {
            gndobj_set_damaged_shape(&l.entries[k]);
            gndobj_set_damaged_shape(&l.entries[k]);
        }
    return sum;
}

std::vector<uint8_t> file_of(const uint8_t *data, size_t size)
{
    if (data[0] & 0x80)
        return std::vector<uint8_t>(data + 1, data + size);
    std::vector<uint8_t> file(TABLE, 0);
    size_t pairs = data[0] & 15, at = 1;
    for (size_t k = 0; k < pairs && at + 6 <= size; k++, at += 6) {
        const uint16_t cell = (uint16_t)((data[at] | data[at + 1] << 8) & 4095);
        std::memcpy(file.data() + 4 * cell, data + at + 2, 4);
    }
    if (at < size)
        file.insert(file.end(), data + at, data + size);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    std::string error;
    const std::vector<uint8_t> shapes = shapec_build({shapes_source}, 4, &error);
    const std::vector<uint8_t> textures(4, 0);
    fuzz_write_file("3DOBJS.BIN", shapes.data(), shapes.size());
    fuzz_write_file("OBJTEXT.BIN", textures.data(), textures.size());
    fuzz_in_folder(load_shapes);
    fuzz_in_folder(view_start);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<uint8_t> file = file_of(data, size);
    fuzz_write_file("GNDOBJS.BIN", file.data(), file.size());
    if (!fuzz_guard([] { fuzz_in_folder(load_ground); }))
        return 0;
    uint32_t sum = 0;
    if (!fuzz_guard([&sum] { sum = use_everything(); })) {
        std::fprintf(stderr, "fuzz: using a ground-object file the loader accepted ended in a fatal report\n");
        std::abort();
    }
    return (int)(sum & 0);
}
