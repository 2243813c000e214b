// Features: loading and checking the files, and the surface type at a map
// position.
#include "library/3dvisual/fxfeatur.h"

#include <cstring>

#include "library/3dvisual/fxfeatur_internal.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/worldfile.h"
#include "library/debug/fatal.h"
#include "library/graphics/view.h"
#include "library/os/file.h"
#include "library/system/memory.h"

// The layers point into these files' side tables. The layers are therefore cleared before a file
// is freed, as feature_load and feature_free_all do.
feature_file feature_tiles;
feature_file feature_supers;
const feature_block *feature_layer[FEATURE_TILES][FEATURE_TILES];
const feature_block *super_layer[FEATURE_SUPERCELLS][FEATURE_SUPERCELLS];

namespace {
// This is passed with __LINE__ as the source name to the fatal reports and the memory routines.
const char FEATURE_PATH[] = "\\library\\3dvisual\\fxfeatur";
constexpr int32_t PATH_SIZE = 160;
constexpr int32_t BLOCK_WORDS = 3;
// Masks keep the part of a position within a tile (2^22 units) or within a super cell (2^26
// units).
constexpr int32_t TILE_FRACTION = 0x3FFFFF;
constexpr int32_t CELL_FRACTION = 0x3FFFFFF;
constexpr uint32_t CELL_ORIGIN = 0x18000000;
constexpr uint32_t CELL_GRID_LAST = 0x3FFFFFFF;

// The checks of one file as it loads. Each failure is fatal; while the exit
// list runs (the fatal report returns) the check answers false.
struct feature_checker {
    const char *name;
    const uint8_t *bytes;
    int32_t length;
    bool super;
    // block is 0 while the table is checked and 1-based afterwards, which picks the form of the
    // report in fail.
    int32_t block; // the block being checked, for the reports

    bool fail(const char *what)
    {
        // fail always answers false, so a check can write return fail(...) and stop when the fatal
        // report returns.
        if (block == 0)
            fatal_error("%s: %s.", FEATURE_PATH, __LINE__, name, what);
        else
            fatal_error("%s block %d: %s.", FEATURE_PATH, __LINE__, name, block, what);
        return false;
    }

    // The list at a block-relative offset: its count and its items lie in
    // the file. Null for offset 0.
    bool list_at(int32_t block_offset, int32_t offset, const uint8_t **out)
    {
        *out = nullptr;
        // An offset of 0 means the list is absent, which is allowed.
        if (offset == 0)
            return true;
        // The 64-bit sum keeps a large offset from wrapping past the range test. Only the 2-byte
        // count must lie inside here; the items are checked by vertices and primitives.
        const int64_t at = (int64_t)block_offset + offset;
        if (at < 0 || at + 2 > length)
            return fail("a list lies outside the file");
        *out = bytes + at;
        if (feature_read_i16(*out) < 0)
            return fail("a list has a negative count");
        return true;
    }

    // inside measures from the file's start: it is true when size bytes from p end at or before
    // the file's end.
    bool inside(const uint8_t *p, int64_t size) { return p - bytes + size <= length; }

    // The vertex list: its size, counts and bytes; the flags of each vertex
    // go to flags.
    bool vertices(const uint8_t *list, uint8_t *flags, int32_t *count)
    {
        *count = feature_list_count(list);
        if (list == nullptr)
            return true;
        // This limit fits the 256-entry flag and position arrays the callers keep on the stack or
        // in static storage.
        if (*count > FEATURE_MAX_VERTICES)
            return fail("more than 256 vertices");
        const uint8_t *p = feature_list_items(list);
        for (int32_t k = 0; k < *count; k++) {
            if (super) {
                if (!inside(p, SUPER_VERTEX_BYTES))
                    return fail("a vertex lies outside the file");
                // Only the two cell bytes are range-checked: byte 0 is never read and the tile
                // bytes may take any value. Flags are 0 because the far flag does not apply to
                // super vertices.
                if (p[1] > SUPER_CELL_MOST || p[2] > SUPER_CELL_MOST)
                    return fail("a vertex has a cell byte beyond 16");
                flags[k] = 0;
                p += SUPER_VERTEX_BYTES;
                continue;
            }
            // The flag byte must be inside before the vertex size is taken from it, and then the
            // whole vertex must be inside. Bytes from index 3 on are the fine and finest steps;
            // the coarse bytes take any value.
            if (!inside(p, 1) || !inside(p, feature_vertex_size(p[0])))
                return fail("a vertex lies outside the file");
            const int32_t size = feature_vertex_size(p[0]);
            for (int32_t b = 3; b < size; b++)
                if (p[b] > FEATURE_FINE_MOST)
                    return fail("a vertex has a fine or finest byte beyond 64");
            flags[k] = p[0];
            p += size;
        }
        return true;
    }

    // A primitive list: every primitive readable, inside the file, naming
    // vertices the block holds (and, in the far list, vertices the far form
    // transforms).
    bool primitives(const uint8_t *list, const uint8_t *flags, int32_t vertex_count, bool far)
    {
        if (list == nullptr)
            return true;
        const uint8_t *p = feature_list_items(list);
        for (int32_t k = feature_list_count(list); k > 0; k--) {
            feature_primitive q;
            // The four header bytes (mode, surface, count, colour), plus a fifth for dither, must
            // be inside before the primitive is read. Its full size, which depends on the count,
            // is checked next.
            if (!inside(p, 4) || (p[0] == FEATURE_DITHER && !inside(p, 5)))
                return fail("a primitive lies outside the file");
            // An unknown mode gives the render-mode report rather than fail's.
            if (!feature_primitive_read(p, &q)) {
                feature_illegal_mode();
                return false;
            }
            if (!inside(p, q.size))
                return fail("a primitive lies outside the file");
            for (int32_t i = 0; i < q.count; i++) {
                const int32_t index = feature_primitive_index(q, i);
                // Indexes are bytes and never negative, so only the upper bound against this
                // block's vertex count is checked.
                if (index >= vertex_count)
                    return fail("a primitive names a vertex the block does not hold");
                // The far list may name only vertices flagged FEATURE_VERTEX_FAR. Super blocks
                // have all-zero flags, so this test is skipped for them.
                if (far && !super && !(flags[index] & FEATURE_VERTEX_FAR))
                    return fail("the far list names a vertex without the far flag");
            }
            p += q.size;
        }
        return true;
    }

    bool check_block(int32_t offset, feature_block *out)
    {
        // An offset below 4 would overlap the block count. All three int32 list offsets must lie
        // inside the file.
        if (offset < 4 || (int64_t)offset + 4 * BLOCK_WORDS > length)
            return fail("the block lies outside the file");
        const uint8_t *lists[BLOCK_WORDS];
        // Each list offset is relative to the block's start, not to the file's.
        for (int32_t w = 0; w < BLOCK_WORDS; w++)
            if (!list_at(offset, feature_read_i32(bytes + offset + 4 * w), &lists[w]))
                return false;
        uint8_t flags[FEATURE_MAX_VERTICES];
        int32_t count;
        // The vertices are checked first, because both primitive lists, near then far, need their
        // count and flags.
        if (!vertices(lists[0], flags, &count) || !primitives(lists[1], flags, count, false) ||
            !primitives(lists[2], flags, count, true))
            return false;
        *out = {lists[0], lists[1], lists[2]};
        return true;
    }

    // The block table and every block; the side table is filled.
    bool check(feature_block **blocks, int32_t *count)
    {
        block = 0;
        if (length < 4)
            return fail("the file is shorter than its block count");
        const int32_t n = feature_read_i32(bytes);
        // The 64-bit arithmetic keeps a huge n from overflowing the test. For example, n = 2 needs
        // a length of at least 4 + 8 = 12.
        if (n < 0 || (int64_t)4 + 4 * (int64_t)n > length)
            return fail("the block table lies outside the file");
        *blocks = static_cast<feature_block *>(memory_alloc((uint32_t)(n * sizeof(feature_block)), FEATURE_PATH, __LINE__));
        *count = n;
        for (block = 1; block <= n; block++) {
            feature_block &b = (*blocks)[block - 1];
            // Each entry is zeroed first, so a block with offset 0 stays all null.
            b = {};
            // Block numbers are 1-based: entry block - 1 comes from the int32 at byte 4 * block.
            const int32_t offset = feature_read_i32(bytes + 4 * block);
            if (offset != 0 && !check_block(offset, &b))
                return false;
        }
        return true;
    }
};

void feature_free(feature_file &f)
{
    memory_free(f.bytes, FEATURE_PATH, __LINE__);
    memory_free(f.blocks, FEATURE_PATH, __LINE__);
    // The record is zeroed so that its length, count and pointers no longer describe the freed
    // buffers.
    f = {};
}

// Takes over a file's bytes, checks them and builds its side table; false
// when the check failed (the bytes are then freed).
bool feature_take(feature_file &f, const char *name, uint8_t *bytes, int32_t length, bool super)
{
    // Any earlier file is freed first. From here on the bytes belong to f, even if the check
    // fails.
    feature_free(f);
    f.bytes = bytes;
    f.length = length;
    feature_checker checker{name, bytes, length, super, 0};
    if (!checker.check(&f.blocks, &f.block_count)) {
        feature_free(f);
        return false;
    }
    return true;
}

// Resolves a layer of block numbers into blocks; a number beyond the
// table is fatal.
template <int N>
bool feature_resolve_layer(const char *name, const int32_t *words, const feature_file &f,
                           const feature_block *(&layer)[N][N])
{
    for (int i = 0; i < N; i++)
        for (int j = 0; j < N; j++) {
            // The words are row-major, i * N + j, matching layer[i][j] with row = x.
            const int32_t k = words[i * N + j];
            layer[i][j] = nullptr;
            // Block number 0 means the tile or cell has no block.
            if (k == 0)
                continue;
            if (k < 0 || k > f.block_count) {
                fatal_error("%s names block %d; the file holds %d.", FEATURE_PATH, __LINE__, name, k, f.block_count);
                return false;
            }
            const feature_block &b = f.blocks[k - 1];
            // A block whose three lists are all absent resolves to null, so the drawers and
            // feature_type_at see no block.
            if (b.vertices != nullptr || b.primitives != nullptr || b.far_primitives != nullptr)
                layer[i][j] = &b;
        }
    return true;
}

void feature_clear_layers()
{
    std::memset(feature_layer, 0, sizeof feature_layer);
    std::memset(super_layer, 0, sizeof super_layer);
}

uint8_t *feature_load_file(const char *name, int32_t *length)
{
    char path[PATH_SIZE];
    world3d_world_path(path, sizeof path, name);
    return static_cast<uint8_t *>(file_load_variable(path, length, FEATURE_PATH, __LINE__));
}

void feature_load_layer(const char *name, int32_t *words, int32_t length)
{
    char path[PATH_SIZE];
    world3d_world_path(path, sizeof path, name);
    world3d_load_fixed(path, words, length, FEATURE_PATH, __LINE__);
}

// The first polygon of a primitive list holding the tile- or cell-local
// point (x, z), with the block's vertex positions.
int32_t feature_search(const uint8_t *list, const clip_vertex *positions, int32_t x, int32_t z)
{
    if (list == nullptr)
        return 0;
    // Each polygon is copied into a linked ring because the point test takes a linked vertex list.
    clip_vertex ring[FEATURE_MAX_VERTICES];
    const uint8_t *p = feature_list_items(list);
    for (int32_t k = feature_list_count(list); k > 0; k--) {
        feature_primitive q;
        if (!feature_primitive_read(p, &q)) {
            feature_illegal_mode();
            return 0;
        }
        p += q.size;
        // Points, lines and shaded polygons hold no surface a point test can
        // find.
        if (!feature_is_polygon(q.mode) || q.mode == FEATURE_SHADED || q.count == 0)
            continue;
        for (int32_t i = 0; i < q.count; i++) {
            ring[i] = positions[feature_primitive_index(q, i)];
            ring[i].next = i + 1 < q.count ? &ring[i + 1] : nullptr;
        }
        // The first polygon that contains the point wins, so the list's order settles overlaps.
        if (poly_contains_point(ring, x, z))
            return q.surface;
    }
    return 0;
}

int32_t feature_search_tile(const feature_block *b, int32_t x, int32_t z)
{
    clip_vertex positions[FEATURE_MAX_VERTICES];
    const int32_t n = feature_list_count(b->vertices);
    const uint8_t *p = b->vertices != nullptr ? feature_list_items(b->vertices) : nullptr;
    for (int32_t k = 0; k < n; k++) {
        feature_vertex_steps s;
        p += feature_vertex_read(p, &s);
        // The tile-local position is rebuilt from the steps without rotation. For example, coarse
        // 1, fine 2 and finest 3 give 262144 + 8192 + 192 = 270528.
        positions[k].x = s.coarse[0] * (1 << 18) + s.fine[0] * (1 << 12) + s.finest[0] * (1 << 6);
        positions[k].depth = s.coarse[1] * (1 << 18) + s.fine[1] * (1 << 12) + s.finest[1] * (1 << 6);
    }
    return feature_search(b->primitives, positions, x, z);
}

int32_t feature_search_cell(const feature_block *b, int32_t x, int32_t z)
{
    clip_vertex positions[FEATURE_MAX_VERTICES];
    const int32_t n = feature_list_count(b->vertices);
    const uint8_t *p = b->vertices != nullptr ? feature_list_items(b->vertices) : nullptr;
    for (int32_t k = 0; k < n; k++, p += SUPER_VERTEX_BYTES) {
        super_vertex_steps s;
        super_vertex_read(p, &s);
        // The cell step is shifted as unsigned to avoid a signed left shift of a negative value.
        // For example, cell -1 gives 0xFC000000, which as int32 is -2^26.
        positions[k].x = (int32_t)((uint32_t)s.cell[0] << 26) + s.tile[0] * (1 << 18);
        positions[k].depth = (int32_t)((uint32_t)s.cell[1] << 26) + s.tile[1] * (1 << 18);
    }
    return feature_search(b->primitives, positions, x, z);
}
} // namespace

int32_t feature_vertex_read(const uint8_t *p, feature_vertex_steps *out)
{
    *out = {};
    out->flags = p[0];
    // Steps are centred: coarse byte 128 and fine byte 32 both give 0.
    out->coarse[0] = p[1] - FEATURE_COARSE_MIDDLE;
    out->coarse[1] = p[2] - FEATURE_COARSE_MIDDLE;
    const int32_t size = feature_vertex_size(p[0]);
    // A size of at least 5 carries the fine pair, and a size of 7 also carries the finest pair.
    if (size >= 5) {
        out->fine[0] = p[3] - FEATURE_FINE_MIDDLE;
        out->fine[1] = p[4] - FEATURE_FINE_MIDDLE;
    }
    if (size == 7) {
        out->finest[0] = p[5] - FEATURE_FINE_MIDDLE;
        out->finest[1] = p[6] - FEATURE_FINE_MIDDLE;
    }
    return size;
}

void super_vertex_read(const uint8_t *p, super_vertex_steps *out)
{
    // Byte 0 is skipped; bytes 1 and 2 are the cell steps and bytes 3 and 4 the tile steps.
    out->cell[0] = p[1] - SUPER_CELL_MIDDLE;
    out->cell[1] = p[2] - SUPER_CELL_MIDDLE;
    out->tile[0] = p[3] - FEATURE_COARSE_MIDDLE;
    out->tile[1] = p[4] - FEATURE_COARSE_MIDDLE;
}

bool feature_primitive_read(const uint8_t *p, feature_primitive *out)
{
    out->mode = p[0];
    out->surface = p[1];
    out->count = p[2];
    out->colour = p[3];
    out->colour2 = 0;
    out->stride = 1;
    out->indexes = p + 4;
    // Dither moves the indexes one byte on to make room for its second colour. Shaded doubles the
    // stride for the shade byte after each index.
    switch (p[0]) {
    case FEATURE_POINTS:
    case FEATURE_POLYLINE:
    case FEATURE_POLYGON:
    case FEATURE_STIPPLE_HALF:
    case FEATURE_STIPPLE_QUARTER: break;
    case FEATURE_DITHER:
        out->colour2 = p[4];
        out->indexes = p + 5;
        break;
    case FEATURE_SHADED: out->stride = 2; break;
    default: return false;
    }
    // Size is the header plus count × stride. For example, dither with 3 vertices gives 5 + 3 = 8,
    // and shaded with 3 gives 4 + 6 = 10.
    out->size = (int32_t)(out->indexes - p) + out->count * out->stride;
    return true;
}

void feature_illegal_mode()
{
    fatal_error("Illegal render mode encountered in feature or super feature data.", FEATURE_PATH, __LINE__);
}

void feature_take_files(uint8_t *features, int32_t features_length, const int32_t *layer, uint8_t *supers,
                        int32_t supers_length, const int32_t *super_layer_words)
{
    feature_clear_layers();
    // If the tile file fails, the super bytes have not been taken over yet, so they are freed
    // here. The layers are cleared so that no partly resolved layer remains.
    if (!feature_take(feature_tiles, "FEATURES.BIN", features, features_length, false) ||
        !feature_resolve_layer("FEATURE1.LYR", layer, feature_tiles, feature_layer)) {
        memory_free(supers, FEATURE_PATH, __LINE__);
        feature_clear_layers();
        return;
    }
    // A super-file failure clears both layers, including the tile layer already resolved, while
    // feature_tiles stays loaded.
    if (!feature_take(feature_supers, "SUPER.BIN", supers, supers_length, true) ||
        !feature_resolve_layer("SUPER1.LYR", super_layer_words, feature_supers, super_layer))
        feature_clear_layers();
}

void feature_load()
{
    // The layer words are static, keeping these arrays off the stack; each load overwrites them.
    static int32_t layer[FEATURE_TILES * FEATURE_TILES];
    static int32_t supers_layer[FEATURE_SUPERCELLS * FEATURE_SUPERCELLS];
    // The layers are cleared before the files are freed because they point into the files' side
    // tables.
    feature_clear_layers();
    feature_free(feature_tiles);
    feature_free(feature_supers);
    int32_t features_length = 0, supers_length = 0;
    uint8_t *features = feature_load_file("FEATURES.BIN", &features_length);
    feature_load_layer("FEATURE1.LYR", layer, sizeof layer);
    uint8_t *supers = feature_load_file("SUPER.BIN", &supers_length);
    feature_load_layer("SUPER1.LYR", supers_layer, sizeof supers_layer);
    feature_take_files(features, features_length, layer, supers, supers_length, supers_layer);
}

int32_t feature_type_at(int32_t x, int32_t z)
{
    // The unsigned compares admit 0 to 2^28 - 1, which is 64 tiles of 2^22 units each, and >> 22
    // picks the tile. For example, x = 0x00C00000 gives tile 3.
    if ((uint32_t)x <= 0x0FFFFFFFu && (uint32_t)z <= 0x0FFFFFFFu) {
        const feature_block *b = feature_layer[x >> 22][z >> 22];
        if (b != nullptr) {
            // A type of 0 from the tile falls through to the super cell search.
            const int32_t type = feature_search_tile(b, x & TILE_FRACTION, z & TILE_FRACTION);
            if (type != 0)
                return type;
        }
    }
    // Adding CELL_ORIGIN shifts the position into the super cell grid. For example, x = 0 gives
    // 0x18000000, and >> 26 gives row 6. CELL_GRID_LAST = 2^30 - 1 caps the row at 15.
    const uint32_t cx = (uint32_t)x + CELL_ORIGIN, cz = (uint32_t)z + CELL_ORIGIN;
    if (cx > CELL_GRID_LAST || cz > CELL_GRID_LAST)
        return 0;
    const feature_block *b = super_layer[cx >> 26][cz >> 26];
    if (b == nullptr)
        return 0;
    return feature_search_cell(b, x & CELL_FRACTION, z & CELL_FRACTION);
}

void feature_free_all()
{
    // The layers are cleared first because they point into the files' side tables.
    feature_clear_layers();
    feature_free(feature_tiles);
    feature_free(feature_supers);
}
