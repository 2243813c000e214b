// The load-time checks of "3DOBJS.BIN" and "OBJTEXT.BIN".
#include "library/3dvisual/shapecheck.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"

namespace {

const char SHAPECHECK_PATH[] = "\\library\\3dvisual\\shapedb";

int32_t read_i32(const uint8_t *p)
{
    return (int32_t)obj3d_read_u32(p);
}

// Whether size bytes from offset lie inside a file of the given length.
bool inside(int64_t offset, int64_t size, int32_t length)
{
    // The sum is formed in 64 bits so offset + size cannot overflow, and a negative offset or size
    // never fits. Example: offset 8 and size 4 fit a length of 12 but not 11.
    return offset >= 0 && size >= 0 && offset + size <= (int64_t)length;
}

// The table of a file: int32 n, then n int32 entries.
bool table_fits(const uint8_t *bytes, int32_t length, int32_t *n)
{
    if (length < 4)
        return false;
    *n = read_i32(bytes);
    // Example: a count of 3 needs bytes 4 to 15, so the file must be at least 16 bytes long.
    return *n >= 0 && inside(4, 4 * (int64_t)*n, length);
}

// The coordinate of a fixed-axis vertex along one axis from its coarse and
// fine bytes.
int32_t fixed_axis_coordinate(uint8_t coarse, uint8_t fine)
{
    // Both bytes are centred on 32, with the coarse byte stepping 4096 and the fine byte 64.
    // Example: coarse 33 and fine 30 give 4096 - 128 = 3968.
    return ((int32_t)coarse - 32) * 4096 + ((int32_t)fine - 32) * 64;
}

// Reads point i of a vertex or bounds list in the encoding of the kind.
void decode_point(int32_t kind, const uint8_t *list, int32_t i, int32_t out[3])
{
    // A rotating point is three int16 values. A fixed-axis point is three coarse bytes followed by
    // three fine bytes. Both use six bytes per point.
    if (kind == SHAPE_ROTATING) {
        for (int a = 0; a < 3; a++)
            out[a] = obj3d_read_i16(list + 6 * i + 2 * a);
    } else {
        for (int a = 0; a < 3; a++)
            out[a] = fixed_axis_coordinate(list[6 * i + a], list[6 * i + 3 + a]);
    }
}

// What the face-stream walk of one shape needs.
struct stream_walk {
    const uint8_t *bytes;
    int32_t length;
    int32_t shape;
    int32_t vertices;
    // normals_low is the number of normals a face normal may name. normals_all is the number a
    // vertex normal may name. Both stay 0 when the shape has no normal list.
    int32_t normals_low;
    int32_t normals_all;
    // For each entry of the OBJTEXT.BIN table, whether it is non-zero.
    const std::vector<uint8_t> *texture_present;
    // steps counts opcodes across the shape's stream and all its sub-streams together.
    int32_t steps;
};

bool stream_bad_place(const stream_walk &w, int32_t at)
{
    // Reports the fault, then returns false so callers can return its result directly.
    fatal_error("3D object %d: face stream runs outside the file at byte %d.", SHAPECHECK_PATH, __LINE__, w.shape,
                at);
    return false;
}

// Checks a face group of a face type at pos; its end goes to *end.
bool check_group(stream_walk &w, int32_t pos, int32_t face_type, int32_t *end)
{
    if (!inside(pos, 2, w.length))
        return stream_bad_place(w, pos);
    uint8_t mode = w.bytes[pos];
    int32_t n = w.bytes[pos + 1];
    if (mode >= RENDER_MODE_COUNT) {
        fatal_error("3D object %d: render mode %d at byte %d.", SHAPECHECK_PATH, __LINE__, w.shape, mode, pos);
        return false;
    }
    // A group of no vertices is refused, because the renderers link the group's vertices and read
    // the last one.
    if (n == 0) {
        fatal_error("3D object %d: a face group of no vertices at byte %d.", SHAPECHECK_PATH, __LINE__, w.shape, pos);
        return false;
    }
    uint8_t layout = face_operand_layout[face_type][mode];
    int32_t size = face_group_size(layout, n);
    // The whole group must lie in the file before any of its operands is read.
    if (!inside(pos, size, w.length))
        return stream_bad_place(w, pos);
    // The colour bytes are stepped over unchecked.
    int32_t p = pos + 2 + ((layout & OPERAND_COLOUR) != 0) + ((layout & OPERAND_COLOUR2) != 0);
    if (layout & OPERAND_NORMAL) {
        int32_t k = w.bytes[p++];
        if (k >= w.normals_low) {
            fatal_error("3D object %d: face normal %d of %d at byte %d.", SHAPECHECK_PATH, __LINE__, w.shape, k,
                        w.normals_low, pos);
            return false;
        }
    }
    if (layout & OPERAND_TEXTURE) {
        int32_t t = w.bytes[p++];
        // A texture byte must name a non-zero entry of the OBJTEXT.BIN table.
        if ((size_t)t >= w.texture_present->size() || !(*w.texture_present)[(size_t)t]) {
            fatal_error("3D object %d: texture %d is not loaded (byte %d).", SHAPECHECK_PATH, __LINE__, w.shape, t,
                        pos);
            return false;
        }
    }
    for (int32_t i = 0; i < n; i++) {
        int32_t v = w.bytes[p++];
        if (v >= w.vertices) {
            fatal_error("3D object %d: vertex %d of %d at byte %d.", SHAPECHECK_PATH, __LINE__, w.shape, v,
                        w.vertices, pos);
            return false;
        }
        if (layout & OPERAND_VERTEX_NORMAL) {
            int32_t k = w.bytes[p++];
            if (k >= w.normals_all) {
                fatal_error("3D object %d: vertex normal %d of %d at byte %d.", SHAPECHECK_PATH, __LINE__, w.shape, k,
                            w.normals_all, pos);
                return false;
            }
        }
        if (layout & OPERAND_TEXTURE) {
            int32_t u = w.bytes[p], vv = w.bytes[p + 1];
            p += 2;
            // Each texel coordinate must lie in 0 to 63.
            if (u > 63 || vv > 63) {
                fatal_error("3D object %d: texel %d, %d beyond 63 at byte %d.", SHAPECHECK_PATH, __LINE__, w.shape, u,
                            vv, pos);
                return false;
            }
        }
    }
    *end = pos + size;
    return true;
}

// The target of an int16 offset stored at at, counted from the byte after
// the int16 (the streams' rule).
int32_t stream_jump(const stream_walk &w, int32_t at)
{
    // Example: an offset of -10 stored at byte 100 leads to byte 92.
    return at + 2 + obj3d_read_i16(w.bytes + at);
}

bool check_stream(stream_walk &w, int32_t pos, int32_t depth)
{
    // The depth limit bounds the recursion through sub-streams.
    if (depth > SHAPE_STREAM_MAX_DEPTH) {
        fatal_error("3D object %d: face sub-streams nested deeper than %d.", SHAPECHECK_PATH, __LINE__, w.shape,
                    SHAPE_STREAM_MAX_DEPTH);
        return false;
    }
    for (;;) {
        // A stream that runs off the end without FACE_END is caught here.
        if (!inside(pos, 1, w.length))
            return stream_bad_place(w, pos);
        // The count is shared through w across the whole walk, so a stream whose jumps loop back
        // still ends.
        if (++w.steps > SHAPE_STREAM_MAX_STEPS) {
            fatal_error("3D object %d: face stream does not end within %d steps.", SHAPECHECK_PATH, __LINE__, w.shape,
                        SHAPE_STREAM_MAX_STEPS);
            return false;
        }
        uint8_t op = w.bytes[pos];
        switch (op) {
        case FACE_GROUP:
            if (!check_group(w, pos + 1, 0, &pos))
                return false;
            break;
        // Layout: the opcode, a skip byte, then a type 1 group. The skip byte must equal the
        // group's size. Example: a 7-byte group needs skip 7, and the next opcode sits at pos + 9.
        case FACE_GROUP_IF_FRONT: {
            if (!inside(pos, 2, w.length))
                return stream_bad_place(w, pos);
            int32_t skip = w.bytes[pos + 1], end;
            if (!check_group(w, pos + 2, 1, &end))
                return false;
            if (end != pos + 2 + skip) {
                fatal_error("3D object %d: a front-only group of %d bytes says %d at byte %d.", SHAPECHECK_PATH,
                            __LINE__, w.shape, end - (pos + 2), skip, pos);
                return false;
            }
            pos = end;
            break;
        }
        // Layout: the opcode, a count k, k vertex bytes, then three int16 offsets. The first
        // offset is where the stream continues, and the second and third lead to sub-streams.
        case FACE_SPLIT: {
            if (!inside(pos, 2, w.length))
                return stream_bad_place(w, pos);
            int32_t k = w.bytes[pos + 1];
            int32_t p = pos + 2;
            if (k == 0) {
                fatal_error("3D object %d: a split polygon of no vertices at byte %d.", SHAPECHECK_PATH, __LINE__,
                            w.shape, pos);
                return false;
            }
            if (!inside(p, k + 6, w.length))
                return stream_bad_place(w, pos);
            for (int32_t i = 0; i < k; i++) {
                if (w.bytes[p + i] >= w.vertices) {
                    fatal_error("3D object %d: vertex %d of %d at byte %d.", SHAPECHECK_PATH, __LINE__, w.shape,
                                w.bytes[p + i], w.vertices, pos);
                    return false;
                }
            }
            p += k;
            // Both sub-streams are checked before the walk follows the continuation offset.
            if (!check_stream(w, stream_jump(w, p + 2), depth + 1) || !check_stream(w, stream_jump(w, p + 4), depth + 1))
                return false;
            pos = stream_jump(w, p);
            break;
        }
        // Nine bytes, with the continuation offset at +5 and the sub-stream offset at +7. Bytes 1
        // to 4 are not checked.
        case FACE_IF_STATE:
            if (!inside(pos, 9, w.length))
                return stream_bad_place(w, pos);
            if (!check_stream(w, stream_jump(w, pos + 7), depth + 1))
                return false;
            pos = stream_jump(w, pos + 5);
            break;
        // Eleven bytes, with the continuation at +5 and two sub-streams at +7 and +9.
        case FACE_EITHER_STATE:
            if (!inside(pos, 11, w.length))
                return stream_bad_place(w, pos);
            if (!check_stream(w, stream_jump(w, pos + 7), depth + 1) || !check_stream(w, stream_jump(w, pos + 9), depth + 1))
                return false;
            pos = stream_jump(w, pos + 5);
            break;
        // Layout: a count at +1, a shift at +6 and the continuation at +7, then count int16
        // sub-stream offsets starting at +9.
        case FACE_SELECT_STATE: {
            if (!inside(pos, 9, w.length))
                return stream_bad_place(w, pos);
            int32_t count = w.bytes[pos + 1];
            int32_t shift = w.bytes[pos + 6];
            // Shifting a 32-bit value by 32 or more is undefined in C++, so such shifts are
            // refused.
            if (shift >= 32) {
                fatal_error("3D object %d: state shift %d at byte %d.", SHAPECHECK_PATH, __LINE__, w.shape, shift, pos);
                return false;
            }
            if (!inside(pos + 9, 2 * (int64_t)count, w.length))
                return stream_bad_place(w, pos);
            for (int32_t i = 0; i < count; i++)
                if (!check_stream(w, stream_jump(w, pos + 9 + 2 * i), depth + 1))
                    return false;
            pos = stream_jump(w, pos + 7);
            break;
        }
        // Two bytes long. Its second byte is not checked here.
        case FACE_CHILD:
            if (!inside(pos, 2, w.length))
                return stream_bad_place(w, pos);
            pos += 2;
            break;
        case FACE_END:
            return true;
        default:
            fatal_error("3D object %d: face-stream opcode %d at byte %d.", SHAPECHECK_PATH, __LINE__, w.shape, op, pos);
            return false;
        }
    }
}

bool shape_bad_part(int32_t shape, const char *part)
{
    fatal_error("3D object %d: its %s lies outside the file.", SHAPECHECK_PATH, __LINE__, shape, part);
    return false;
}

// The checks of one record that need no other shape.
bool check_record(const shape_file &f, int32_t shape, int32_t offset)
{
    if (!inside(offset, (int64_t)sizeof(shape_header), f.length)) {
        fatal_error("3D object %d lies outside the file.", SHAPECHECK_PATH, __LINE__, shape);
        return false;
    }
    if (offset % 4 != 0) {
        fatal_error("3D object %d is not on a 4-byte boundary.", SHAPECHECK_PATH, __LINE__, shape);
        return false;
    }
    shape_header h;
    std::memcpy(&h, f.bytes + offset, sizeof h);
    if (h.kind != SHAPE_ROTATING && h.kind != SHAPE_FIXED_AXIS) {
        fatal_error("3D object %d is of kind %d.", SHAPECHECK_PATH, __LINE__, shape, h.kind);
        return false;
    }
    // An offset of 0 marks a part as absent, and these three parts are required.
    if (h.bounds == 0 || h.vertices == 0 || h.faces == 0) {
        fatal_error("3D object %d lacks its bounds, vertices or faces.", SHAPECHECK_PATH, __LINE__, shape);
        return false;
    }
    if (h.sub_objects != 0) {
        // The sub-object list is an int32 count followed by shape_sub_object records, starting on
        // a 4-byte boundary.
        if (!inside(h.sub_objects, 4, f.length) || h.sub_objects % 4 != 0)
            return shape_bad_part(shape, "sub-object list");
        int32_t m = read_i32(f.bytes + h.sub_objects);
        if (m < 0 || !inside(h.sub_objects + 4, (int64_t)m * (int64_t)sizeof(shape_sub_object), f.length))
            return shape_bad_part(shape, "sub-object list");
    }
    if (!inside(h.vertices, 2, f.length))
        return shape_bad_part(shape, "vertex list");
    // The vertex list is an int16 count followed by six bytes per vertex. The count is capped at
    // SHAPE_MAX_VERTICES, which is the size of the renderer's vertex array.
    int32_t vertices = obj3d_read_i16(f.bytes + h.vertices);
    if (vertices < 0 || vertices > SHAPE_MAX_VERTICES) {
        fatal_error("3D object %d has %d vertices.", SHAPECHECK_PATH, __LINE__, shape, vertices);
        return false;
    }
    if (!inside(h.vertices + 2, 6 * (int64_t)vertices, f.length))
        return shape_bad_part(shape, "vertex list");
    if (!inside(h.bounds, 6 * SHAPE_BOUND_CORNERS, f.length))
        return shape_bad_part(shape, "bounds");
    // Without a normal list normals_all stays 0, so a light table then needs no bytes at all.
    int32_t normals_all = 0;
    if (h.normals != 0) {
        if (!inside(h.normals, 4, f.length))
            return shape_bad_part(shape, "normal list");
        // The normal list is an int16 total, an int16 count of face normals, then three bytes per
        // normal.
        normals_all = obj3d_read_i16(f.bytes + h.normals);
        int32_t normals_low = obj3d_read_i16(f.bytes + h.normals + 2);
        if (normals_all > SHAPE_MAX_NORMALS || normals_low < 0 || normals_low > normals_all) {
            fatal_error("3D object %d has %d normals, %d of them face normals.", SHAPECHECK_PATH, __LINE__, shape,
                        normals_all, normals_low);
            return false;
        }
        if (!inside(h.normals + 4, 3 * (int64_t)normals_all, f.length))
            return shape_bad_part(shape, "normal list");
    }
    if (h.outline != 0) {
        // The map outline is an int16 polygon count, then for each polygon an int16 point count
        // and four bytes per point.
        int64_t p = h.outline;
        if (!inside(p, 2, f.length))
            return shape_bad_part(shape, "map outline");
        int32_t polygons = obj3d_read_i16(f.bytes + p);
        p += 2;
        for (int32_t i = 0; i < polygons; i++) {
            if (!inside(p, 2, f.length))
                return shape_bad_part(shape, "map outline");
            int32_t count = obj3d_read_i16(f.bytes + p);
            if (count < 0 || !inside(p + 2, 4 * (int64_t)count, f.length))
                return shape_bad_part(shape, "map outline");
            p += 2 + 4 * (int64_t)count;
        }
        // A negative polygon count skips the loop above and is caught here.
        if (polygons < 0)
            return shape_bad_part(shape, "map outline");
    }
    if (h.kind == SHAPE_FIXED_AXIS && (h.normals == 0 || h.light_table == 0)) {
        fatal_error("3D object %d is fixed-axis without normals and a light table.", SHAPECHECK_PATH, __LINE__, shape);
        return false;
    }
    // A light table holds four bytes for each normal and must start on a 4-byte boundary.
    if (h.light_table != 0 && (!inside(h.light_table, 4 * (int64_t)normals_all, f.length) || h.light_table % 4 != 0))
        return shape_bad_part(shape, "light table");
    // Vertices and bounds in the kind's encoding: fixed-axis bytes 0..64,
    // every vertex inside the box of the corners.
    const uint8_t *corners = f.bytes + h.bounds;
    const uint8_t *points = f.bytes + h.vertices + 2;
    if (h.kind == SHAPE_FIXED_AXIS) {
        // Each fixed-axis byte must lie in 0 to 64, so a decoded coordinate stays within 32 steps
        // either side of centre.
        for (int32_t i = 0; i < 6 * SHAPE_BOUND_CORNERS; i++)
            if (corners[i] > 64) {
                fatal_error("3D object %d: fixed-axis byte %d of its bounds.", SHAPECHECK_PATH, __LINE__, shape,
                            corners[i]);
                return false;
            }
        for (int32_t i = 0; i < 6 * vertices; i++)
            if (points[i] > 64) {
                fatal_error("3D object %d: fixed-axis byte %d of vertex %d.", SHAPECHECK_PATH, __LINE__, shape,
                            points[i], i / 6);
                return false;
            }
    }
    // Builds the per-axis minimum and maximum of the corners, starting both from corner 0.
    int32_t low[3], high[3];
    decode_point(h.kind, corners, 0, low);
    decode_point(h.kind, corners, 0, high);
    for (int32_t c = 1; c < SHAPE_BOUND_CORNERS; c++) {
        int32_t p[3];
        decode_point(h.kind, corners, c, p);
        for (int a = 0; a < 3; a++) {
            low[a] = p[a] < low[a] ? p[a] : low[a];
            high[a] = p[a] > high[a] ? p[a] : high[a];
        }
    }
    for (int32_t i = 0; i < vertices; i++) {
        int32_t p[3];
        decode_point(h.kind, points, i, p);
        for (int a = 0; a < 3; a++)
            if (p[a] < low[a] || p[a] > high[a]) {
                fatal_error("3D object %d: vertex %d lies outside its bounds.", SHAPECHECK_PATH, __LINE__, shape, i);
                return false;
            }
    }
    return true;
}

// The shapes of the file as records (null for empty slots).
struct shape_set {
    const shape_file &file;
    int32_t n;
    // records has one entry per table slot, each pointing at the record's header. Only records
    // that passed check_record are filled in.
    std::vector<const uint8_t *> records;

    // A shape is loaded when its index is inside the table and its slot holds a checked record.
    bool loaded(int32_t shape) const { return shape >= 0 && shape < n && records[(size_t)shape] != nullptr; }
    shape_header header(int32_t shape) const
    {
        shape_header h;
        // The header is copied out with memcpy rather than read through a cast pointer.
        std::memcpy(&h, records[(size_t)shape], sizeof h);
        return h;
    }
};

// Every index a shape names must be a loaded shape.
bool check_names(const shape_set &set, int32_t shape)
{
    shape_header h = set.header(shape);
    // An lod_distance of -1 marks the last level of detail. Any other value requires lod_next to
    // be loaded.
    if (h.lod_distance != -1 && !set.loaded(h.lod_next)) {
        fatal_error("3D object %d: its next level of detail, %d, is not loaded.", SHAPECHECK_PATH, __LINE__, shape,
                    h.lod_next);
        return false;
    }
    // A damaged value of -1 or 0 means the shape has no damaged form.
    if (h.damaged != -1 && h.damaged != 0 && !set.loaded(h.damaged)) {
        fatal_error("3D object %d: its damaged shape, %d, is not loaded.", SHAPECHECK_PATH, __LINE__, shape,
                    h.damaged);
        return false;
    }
    if (h.sub_objects != 0) {
        int32_t m = read_i32(set.file.bytes + h.sub_objects);
        for (int32_t i = 0; i < m; i++) {
            // The first int32 of each sub-object record names its child shape. 0 is a placeholder
            // with no shape.
            int32_t child = read_i32(set.file.bytes + h.sub_objects + 4 + i * (int32_t)sizeof(shape_sub_object));
            if (child != 0 && !set.loaded(child)) {
                fatal_error("3D object %d: sub-object %d names shape %d, which is not loaded.", SHAPECHECK_PATH,
                            __LINE__, shape, i, child);
                return false;
            }
        }
    }
    return true;
}

// A level-of-detail chain longer than the number of shapes comes back to a
// shape it passed.
bool check_lod_chain(const shape_set &set, int32_t shape)
{
    int32_t s = shape;
    // A chain that ends passes at most n distinct shapes, so n + 1 headers without -1 prove a
    // loop. Example: with n = 3, the chain 0, 1, 0 is caught after four headers.
    for (int32_t steps = 0; steps <= set.n; steps++) {
        shape_header h = set.header(s);
        if (h.lod_distance == -1)
            return true;
        s = h.lod_next;
    }
    fatal_error("3D object %d: its levels of detail loop.", SHAPECHECK_PATH, __LINE__, shape);
    return false;
}

// Depth-first over the sub-object graph: a shape met again while its own
// subtree is open closes a loop. colour: 0 unseen, 1 open, 2 done; parts:
// the nodes a tree of the shape is built of (each placeholder one).
bool check_sub_object_tree(const shape_set &set, int32_t shape, std::vector<uint8_t> &colour,
                           std::vector<int64_t> &parts)
{
    // The shape is marked open before its children are visited, so reaching it again from inside
    // its own subtree shows a loop.
    colour[(size_t)shape] = 1;
    shape_header h = set.header(shape);
    int32_t m = h.sub_objects == 0 ? 0 : read_i32(set.file.bytes + h.sub_objects);
    int64_t total = 1;
    for (int32_t i = 0; i < m; i++) {
        int32_t child = read_i32(set.file.bytes + h.sub_objects + 4 + i * (int32_t)sizeof(shape_sub_object));
        if (child != 0 && colour[(size_t)child] == 1) {
            fatal_error("3D object %d: its sub-objects loop through shape %d.", SHAPECHECK_PATH, __LINE__, shape,
                        child);
            return false;
        }
        // Unseen children are walked first. Finished children reuse the part count stored for
        // them.
        if (child != 0 && colour[(size_t)child] == 0 && !check_sub_object_tree(set, child, colour, parts))
            return false;
        // Example: two children of 3 parts each plus one placeholder give 1 + 3 + 3 + 1 = 8. A
        // shared subtree counts once for each time it is used.
        total += child == 0 ? 1 : parts[(size_t)child];
        // The limit is tested as the total grows, so a huge tree is refused before the sum can
        // overflow.
        if (total > SHAPE_TREE_MAX_PARTS) {
            fatal_error("3D object %d: its sub-object tree has more than %d parts.", SHAPECHECK_PATH, __LINE__, shape,
                        SHAPE_TREE_MAX_PARTS);
            return false;
        }
    }
    parts[(size_t)shape] = total;
    colour[(size_t)shape] = 2;
    return true;
}

bool check_faces(const shape_set &set, int32_t shape, const std::vector<uint8_t> &texture_present)
{
    shape_header h = set.header(shape);
    // The step count starts at 0 for each shape.
    stream_walk w{set.file.bytes, set.file.length, shape, 0, 0, 0, &texture_present, 0};
    w.vertices = obj3d_read_i16(set.file.bytes + h.vertices);
    if (h.normals != 0) {
        w.normals_all = obj3d_read_i16(set.file.bytes + h.normals);
        w.normals_low = obj3d_read_i16(set.file.bytes + h.normals + 2);
    }
    return check_stream(w, h.faces, 0);
}

} // namespace

bool shapecheck_textures(const texture_file &f)
{
    int32_t n;
    if (!table_fits(f.bytes, f.length, &n)) {
        fatal_error("OBJTEXT.BIN is too short for its table.", SHAPECHECK_PATH, __LINE__);
        return false;
    }
    int32_t loaded = 0;
    // Zero entries are empty slots.
    for (int32_t t = 0; t < n; t++) {
        int32_t offset = read_i32(f.bytes + 4 + 4 * t);
        if (offset == 0)
            continue;
        if (loaded == OBJTEXT_MAX_TEXTURES) {
            fatal_error("OBJTEXT.BIN holds more than %d textures.", SHAPECHECK_PATH, __LINE__, OBJTEXT_MAX_TEXTURES);
            return false;
        }
        // Loaded textures must sit at entries 2, 8, 14 and so on, in order. Example: the third
        // texture must be entry 14.
        if (t != 2 + 6 * loaded) {
            fatal_error("Object texture %d is not entry %d (textures are entries 2, 8, 14, ... in turn).",
                        SHAPECHECK_PATH, __LINE__, t, 2 + 6 * loaded);
            return false;
        }
        if (!inside(offset, OBJTEXT_HEADER_BYTES + OBJTEXT_TEXELS, f.length)) {
            fatal_error("Object texture %d lies outside the file.", SHAPECHECK_PATH, __LINE__, t);
            return false;
        }
        // The first int32 of each texture is its size class, and only OBJTEXT_SIZE_CLASS is
        // accepted.
        int32_t size_class = read_i32(f.bytes + offset);
        if (size_class != OBJTEXT_SIZE_CLASS) {
            fatal_error("Object texture %d has size class %d.", SHAPECHECK_PATH, __LINE__, t, size_class);
            return false;
        }
        loaded++;
    }
    return true;
}

bool shapecheck_shapes(const shape_file &f, const texture_file &textures)
{
    shape_set set{f, 0, {}};
    if (!table_fits(f.bytes, f.length, &set.n)) {
        fatal_error("3DOBJS.BIN is too short for its table.", SHAPECHECK_PATH, __LINE__);
        return false;
    }
    set.records.assign((size_t)set.n, nullptr);
    for (int32_t i = 0; i < set.n; i++) {
        int32_t offset = read_i32(f.bytes + 4 + 4 * i);
        if (offset == 0)
            continue;
        // Each record is checked before its pointer is kept, so the later passes read only checked
        // headers.
        if (!check_record(f, i, offset))
            return false;
        set.records[(size_t)i] = f.bytes + offset;
    }
    // If every slot is empty or failed to load, the file is reported here as empty.
    if (std::count(set.records.begin(), set.records.end(), nullptr) == (std::ptrdiff_t)set.records.size()) {
        // A zeroed file: the ground objects would blame their own file.
        fatal_error("3DOBJS.BIN holds no 3D object: its table of %d is empty or zeroed.", SHAPECHECK_PATH, __LINE__,
                    set.n);
        return false;
    }
    // Names are checked before the level-of-detail and tree passes. Those passes follow the names
    // through set.header, which reads the record pointer.
    for (int32_t i = 0; i < set.n; i++)
        if (set.loaded(i) && !check_names(set, i))
            return false;
    // colour and parts are shared across all roots, so each subtree is walked only once.
    std::vector<uint8_t> colour((size_t)set.n, 0);
    std::vector<int64_t> parts((size_t)set.n, 0);
    for (int32_t i = 0; i < set.n; i++) {
        if (!set.loaded(i))
            continue;
        if (!check_lod_chain(set, i))
            return false;
        if (colour[(size_t)i] == 0 && !check_sub_object_tree(set, i, colour, parts))
            return false;
    }
    // From OBJTEXT.BIN the face check takes only which table entries are non-zero.
    int32_t texture_count = read_i32(textures.bytes);
    std::vector<uint8_t> texture_present((size_t)texture_count, 0);
    for (int32_t t = 0; t < texture_count; t++)
        texture_present[(size_t)t] = read_i32(textures.bytes + 4 + 4 * t) != 0;
    // Face streams are checked last, once every header they rely on has passed.
    for (int32_t i = 0; i < set.n; i++)
        if (set.loaded(i) && !check_faces(set, i, texture_present))
            return false;
    return true;
}
