// The 3D shape database: "3DOBJS.BIN", the shapes of every object drawn in
// the 3D world (slot number = shape index = object type), and its companion
// "OBJTEXT.BIN", the 64 x 64 object textures.
//
// Both files are loaded whole, once per run, from the shapes folder of the
// world set-up record, and checked as they load: a file that breaks any rule
// below ends the program with the system's fatal message, so the renderer
// can walk the data without testing it again.
//
// The blocks keep the files' bytes as they are: every offset in them stays an
// offset, counted from the start of its file and resolved against the loaded
// block by the accessors here; the native addresses of the records live in
// side tables.
//
// Layout of "3DOBJS.BIN" (little-endian): int32 n; n int32 record offsets (0
// = empty slot); then shape records, sub-object lists, bounds, vertex and
// normal lists, face streams, map outlines and light tables, anywhere in the
// file. Records, sub-object lists and light tables lie on 4-byte boundaries.
#pragma once
#include <cstdint>

#include "library/graphics/span.h"

// Shape indexes every caller may ask about: the object types 0..1237.
constexpr int32_t OBJ3D_SHAPE_SLOTS = 1238;

enum : int32_t {
    SHAPE_ROTATING = 0,   // vertices turned by the instance's orientation
    SHAPE_FIXED_AXIS = 1, // packed vertices in world axes, light precomputed
};

// Limits of a shape: faces name vertices and normals by one byte.
constexpr int32_t SHAPE_MAX_VERTICES = 256;
constexpr int32_t SHAPE_MAX_NORMALS = 256;
constexpr int32_t SHAPE_BOUND_CORNERS = 8;

// A shape record (the file's layout, 188 bytes).
struct shape_header {
    int32_t kind;          // SHAPE_ROTATING or SHAPE_FIXED_AXIS
    int32_t lod_distance;  // beyond this distance the next level is drawn; -1 = last level
    int32_t lod_next;      // shape index of the next level of detail
    int32_t x_min, x_max;  // the local box, world units
    int32_t y_min, y_max;
    int32_t z_min, z_max;  // altitude; z_max 0 marks a shape flat on the ground
    int32_t radius;        // world units (hit tests and searches)
    int32_t height;        // above the origin, world units
    // File offsets, 0 = none.
    int32_t sub_objects;   // int32 m, then m x (int32 shape, 48-byte placement)
    int32_t bounds;        // 8 corners in the vertex encoding of the kind
    int32_t vertices;      // int16 count, then the vertices
    int32_t normals;       // int16 count_all, int16 count_low, then 3 signed bytes each
    int32_t faces;         // the face stream
    int32_t outline;       // the map outline (int16 polygons, int16 counts, int16 x, z pairs)
    int32_t light_table;   // fixed-axis shapes: one int32 normal_light per normal
    // Object-type data, written at start-up by the weapons' set-up and read by
    // the simulator; the renderer reads none of it.
    char short_name[16];
    char long_name[64];
    int32_t flags;         // SHAPE_CASTS_SHADOW, SHAPE_RECEIVES_SHADOW, SHAPE_SOLID
    int32_t priority;      // contact priority (object-type data)
    int32_t radar_range;   // (object-type data)
    int32_t armour;
    int32_t strength;
    int32_t blast_radius;  // secondary blast radius, the simulator's
    int32_t damaged;       // shape index of the damaged object; -1 = removed when destroyed
    int32_t category;
    int32_t map_flags;     // SHAPE_MAP_SYMBOL, SHAPE_MILITARY
};
static_assert(sizeof(shape_header) == 188, "the record is the file's 188 bytes");

enum : int32_t {
    SHAPE_CASTS_SHADOW = 1,
    SHAPE_RECEIVES_SHADOW = 2,
    SHAPE_SOLID = 4,
};
enum : int32_t {
    SHAPE_MAP_SYMBOL = 1,
    SHAPE_MILITARY = 2,
};

// Offsets in the record of the fields the weapons' start-up writes: bytes
// 72..187 (names, flags and object-type data) belong to the simulator.
constexpr int32_t SHAPE_SIMULATOR_FIRST_BYTE = 72;

// One entry of a sub-object list: the child's shape (0 = taken from the
// caller's list when the tree is built) and its placement relative to the
// parent: offset x, z, altitude (world units) and a 3 x 3 1.31 matrix.
struct shape_sub_object {
    int32_t shape;
    int32_t offset[3];
    int32_t matrix[3][3];
};
static_assert(sizeof(shape_sub_object) == 52, "the file's 13 words");

// Face-stream opcodes.
enum : uint8_t {
    FACE_GROUP = 0,          // one face group, back faces culled
    FACE_GROUP_IF_FRONT = 1, // byte L, one group of L bytes, skipped after a back face
    FACE_SPLIT = 2,          // byte k, k vertexes, int16 end, int16 a, int16 b
    FACE_IF_STATE = 3,       // uint32 mask, int16 end, int16 s
    FACE_EITHER_STATE = 4,   // uint32 mask, int16 end, int16 s1, int16 s2
    FACE_SELECT_STATE = 5,   // byte count, uint32 mask, byte shift, int16 end, count x int16
    FACE_CHILD = 6,          // byte i: child instance i
    FACE_END = 7,
};

// Render modes of a face group (byte mode, byte n, then the operands).
enum : uint8_t {
    RM_POINTS = 0,
    RM_LINES = 1,
    RM_FLAT = 2,
    RM_FLAT2 = 3,
    RM_STIPPLE2 = 4,
    RM_STIPPLE4 = 5,
    RM_TRANSLUCENT = 6,
    RM_TEXTURED = 7,
    RM_TEXTURED_TRANS = 8,
    RM_LIT_POINTS = 9,
    RM_LIT_LINES = 10,
    RM_LIT_FLAT = 11,
    RM_LIT_FLAT2 = 12,
    RM_LIT_STIPPLE2 = 13,
    RM_LIT_STIPPLE4 = 14,
    RM_LIT_TEXTURED = 15,
    RM_LIT_TEXTURED_TRANS = 16,
    RM_GOURAUD = 17,
    RM_GOURAUD2 = 18,
    RM_GOURAUD_TEXTURED = 19,
    RM_GOURAUD_TEXTURED_TRANS = 20,
    RM_TRANSLUCENT_SOFT = 21,
};
constexpr int32_t RENDER_MODE_COUNT = 22;

// The operands of a render mode after its mode and n bytes: header bytes in
// the order colour, colour 2, face normal, texture; then per vertex the
// vertex index followed by a vertex normal and u, v where marked.
enum : uint8_t {
    OPERAND_COLOUR = 1,
    OPERAND_COLOUR2 = 2,
    OPERAND_NORMAL = 4,
    OPERAND_VERTEX_NORMAL = 8,
    OPERAND_TEXTURE = 16, // a texture byte, and u, v after each vertex
};
// Face type 0 (FACE_GROUP) and face type 1 (FACE_GROUP_IF_FRONT), whose
// modes 8, 16 and 20 carry no colour bytes.
extern const uint8_t face_operand_layout[2][RENDER_MODE_COUNT];

// Bytes a face group of this layout takes, from its mode byte.
inline int32_t face_group_size(uint8_t layout, int32_t n)
{
    int32_t header = 2 + ((layout & OPERAND_COLOUR) != 0) + ((layout & OPERAND_COLOUR2) != 0) +
                     ((layout & OPERAND_NORMAL) != 0) + ((layout & OPERAND_TEXTURE) != 0);
    int32_t per_vertex = 1 + ((layout & OPERAND_VERTEX_NORMAL) != 0) + ((layout & OPERAND_TEXTURE) ? 2 : 0);
    return header + n * per_vertex;
}

// "OBJTEXT.BIN": int32 n; n int32 offsets (0 = no texture); each texture a
// 12-byte header (size class, a second word, the texel offset written at
// load) and 64 x 64 texels. Textured faces name entries 2, 8, 14, ...; on
// the 3D board entry t is texture slot OBJTEXT_FIRST_SLOT + (t - 2) / 6.
constexpr int32_t OBJTEXT_FIRST_SLOT = 326;
constexpr int32_t OBJTEXT_MAX_TEXTURES = 43;
constexpr int32_t OBJTEXT_SIZE_CLASS = 2; // 64 texels a row
constexpr int32_t OBJTEXT_TEXELS = 64 * 64;
constexpr int32_t OBJTEXT_HEADER_BYTES = 12;

// The database once loaded.
extern shape_header **obj3d_shape_table; // at least OBJ3D_SHAPE_SLOTS entries, null = empty
extern int32_t obj3d_shape_count;        // slots in the file
extern int32_t obj3d_max_height;         // the greatest shape height; 0 before loading
// The radius of each shape, for the hit tests' first cheap bound: entry s for
// the shapes 0 <= s < obj3d_radius_slots (the slots obj3d_shape answers),
// -1 for an empty slot. Radii never change once the file is loaded.
extern int32_t *obj3d_radius;
extern int32_t obj3d_radius_slots;
extern soft_texture **obj3d_objtext_table; // entry t = the texture, or null
extern int32_t obj3d_objtext_count;      // entries of the texture table
extern int32_t obj3d_objtext_loaded;     // non-empty entries (2, 8, ... in order)
extern int32_t obj3d_relight_pending;    // the fixed-axis light tables need computing

// Loads both files from the shapes folder of the current world set-up
// record; once loaded, it returns at once.
void obj3d_load_shapes();
// The same from a folder given (with its trailing backslash).
void obj3d_load_shapes_from(const char *folder);
// 1 when the shape lies flat on the ground (its box's altitude maximum is
// 0): the depth list draws such ground objects first. 0 for a shape that is
// not loaded.
int32_t obj3d_shape_is_flat(int32_t shape);
// Frees both files and forgets the database (the program keeps it to the
// end; tests load several).
void obj3d_free_shapes();

// The record of a shape as bytes (the weapons' start-up writes bytes
// 72..187), or null for a shape outside 0..1237, an empty slot or a slot
// past the end of a short file.
uint8_t *obj3d_shape_record(int32_t shape);
// The same as a record; null likewise.
shape_header *obj3d_shape(int32_t shape);

// The bytes at an offset of "3DOBJS.BIN" (null for offset 0).
const uint8_t *obj3d_data(int32_t offset);

// Sub-objects of a shape: their count (0 without a list) and entry i.
int32_t obj3d_sub_object_count(const shape_header *shape);
const shape_sub_object *obj3d_sub_object(const shape_header *shape, int32_t i);

// The vertex list and the normal list of a shape.
int32_t obj3d_vertex_count(const shape_header *shape);
const uint8_t *obj3d_vertex_bytes(const shape_header *shape);     // after the count
int32_t obj3d_normal_count_all(const shape_header *shape);        // 0 without normals
int32_t obj3d_normal_count_low(const shape_header *shape);
const int8_t *obj3d_normal_bytes(const shape_header *shape);      // after both counts
// The stored light table of a fixed-axis shape (count_all words).
int32_t *obj3d_light_table(const shape_header *shape);

// Little-endian reads of stream bytes, at any alignment.
inline int32_t obj3d_read_i16(const uint8_t *p)
{
    return (int16_t)(uint16_t)(p[0] | p[1] << 8);
}
inline uint32_t obj3d_read_u32(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
