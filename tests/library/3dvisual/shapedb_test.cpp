/*
 * Checks the shape database loader against a valid sample, written as text and compiled by the
 * fixture into the binary shape file, loaded together with a fixture texture file. The tests that
 * pass load the pair with load_shape_files and then read the records back through the obj3d
 * accessors and globals. A table of single corruptions is applied, case by case, to a fresh copy
 * of the valid files. Each corrupted pair is loaded inside a death test that expects the fatal
 * exit code and that case's message. Further tests cover the nesting and sub-object tree limits, a
 * missing file, and a bad file reported while the exit list runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "library/3dvisual/shapecheck.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/system/exit.h"
#include "shape_fixture.h"

using testing::ExitedWithCode;

namespace {

// A valid database of 16 slots: a rotating box with every kind of field
// (level of detail, damaged shape, sub-objects, outline, lit, Gouraud and
// textured groups), its child and its lower level, a fixed-axis building,
// and one shape per stream construct, each construct first in its stream.
const char *const sample = R"(
shape 1 rotating
lod 5000 3
damaged 3
flags shadow solid
map symbol
vertex a -10 -10 0
vertex b 10 -10 0
vertex c 10 10 0
vertex d -10 10 0
vertex e -10 -10 20
vertex f 10 -10 20
vertex g 10 10 20
vertex h -10 10 20
normal up 0 0 1
vnormal ve 0 0 1
sub 2 0 0 20
sub 0 5 0 0 90
outline -1 -1 1 -1 1 1
faces
  flat 40 : e f g
  lit_flat 41 up : e f g h
  gouraud 42 up : a/ve b/ve c/ve
  textured 43 44 t2 : a@0,0 b@63,0 c@63,63
  child 0
end

shape 2 rotating
vertex a 0 0 0
vertex b 4 0 0
vertex c 0 4 8
faces
  flat 30 : a b c
end

shape 3 rotating
vertex a 0 0 0
vertex b 8 0 0
vertex c 0 8 12
faces
  flat 31 : a b c
end

shape 4 fixed
vertex a -64 -64 0
vertex b 64 -64 0
vertex c 64 64 0
vertex d -64 64 64
normal up 0 0 1
faces
  lit_flat 50 up : a b c
end

shape 5 rotating
vertex a 0 0 0
vertex b 8 0 0
vertex c 0 8 0
faces
  split a b c
    flat 40 : a b c
  else
    flat 41 : c b a
  end
end

shape 6 rotating
vertex a 0 0 0
vertex b 8 0 0
vertex c 0 8 0
faces
  select 3 4
  case
    flat 40 : a b c
  case
    flat 41 : a b c
  end
end

shape 7 rotating
vertex a 0 0 0
vertex b 8 0 0
vertex c 0 8 0
faces
  front flat 40 : a b c
end

shape 8 rotating
vertex a 0 0 0
vertex b 8 0 0
vertex c 0 8 0
faces
  ifstate 0x10
    flat 40 : a b c
  end
end
)";

// Record fields by offset.
constexpr size_t KIND = 0, LOD_DISTANCE = 4, LOD_NEXT = 8, SUB_OBJECTS = 44, BOUNDS = 48, VERTICES = 52,
                 NORMALS = 56, FACES = 60, OUTLINE = 64, LIGHT_TABLE = 68, DAMAGED = 176;

// Compiles the text again on every call, so each caller gets its own bytes and a patch to one copy
// never reaches the next case.
shape_bytes sample_shapes() { return compile_shapes(sample); }
// As texture_file(3, 16) below gives 3 loaded textures in 16 slots, this gives a single texture in
// entry 2, which is the t2 that shape 1's textured group names.
shape_bytes sample_textures() { return texture_file(1, 4); }

} // namespace

TEST(ShapeDatabase, LoadsTheRecordsAndResolvesEveryOffsetAgainstTheBlock)
{
    // The shape bytes are kept so the record's offsets can be compared with the file's own words
    // further down.
    shape_bytes shapes = sample_shapes();
    load_shape_files(shapes, sample_textures());
    ASSERT_NE(obj3d_shape_table, nullptr);
    // The count is the file's 16 slots, not the eight shapes the sample defines.
    EXPECT_EQ(obj3d_shape_count, 16);
    EXPECT_EQ(obj3d_relight_pending, 1);
    // The tallest shape is the fixed-axis building: 64 shape units up.
    EXPECT_EQ(obj3d_max_height, 64 * 16);

    shape_header *box = obj3d_shape(1);
    ASSERT_NE(box, nullptr);
    // obj3d_shape and obj3d_shape_record return the same address, one as a typed header and one as
    // raw bytes.
    EXPECT_EQ(reinterpret_cast<uint8_t *>(box), obj3d_shape_record(1));
    EXPECT_EQ(box->kind, SHAPE_ROTATING);
    EXPECT_EQ(box->lod_distance, 5000);
    EXPECT_EQ(box->lod_next, 3);
    // Bounds are held in units 16 times finer than the sample's coordinates: -10 becomes -160 and
    // 20 becomes 320.
    EXPECT_EQ(box->x_min, -160);
    EXPECT_EQ(box->z_max, 320);
    EXPECT_EQ(box->height, 320);
    EXPECT_EQ(box->flags, SHAPE_CASTS_SHADOW | SHAPE_SOLID);
    EXPECT_EQ(box->map_flags, SHAPE_MAP_SYMBOL);
    EXPECT_EQ(obj3d_vertex_count(box), 8);
    // Each vertex takes 6 bytes, three 16-bit words, so vertex g (index 6) has its z at byte 6 * 6
    // + 4 = 40. Vertices keep the sample's own units, so the value read is 20.
    EXPECT_EQ(obj3d_read_i16(obj3d_vertex_bytes(box) + 6 * 6 + 4), 20); // vertex g's z
    // "up" is a face normal and "ve" a vertex normal, so the full count is 2 and the low count,
    // which counts face normals, is 1.
    EXPECT_EQ(obj3d_normal_count_all(box), 2);
    EXPECT_EQ(obj3d_normal_count_low(box), 1);
    // Byte 2 is the z of the first normal, (0, 0, 1), with the unit length stored as 127.
    EXPECT_EQ(obj3d_normal_bytes(box)[2], 127);
    ASSERT_EQ(obj3d_sub_object_count(box), 2);
    EXPECT_EQ(obj3d_sub_object(box, 0)->shape, 2);
    // "sub 2 0 0 20" puts the child 20 units up, which is 320 in record units.
    EXPECT_EQ(obj3d_sub_object(box, 0)->offset[2], 320);
    // A sub-object may name shape 0, an empty slot, and the load still succeeds.
    EXPECT_EQ(obj3d_sub_object(box, 1)->shape, 0);
    // The box's face stream opens with its flat group.
    EXPECT_EQ(obj3d_data(box->faces)[0], FACE_GROUP);
    // An offset of 0 stands for an absent block and gives no pointer.
    EXPECT_EQ(obj3d_data(0), nullptr);
    // Offsets stay offsets: the record holds what the file holds.
    EXPECT_EQ(box->faces, peek32(shapes, field_at(shapes, 1, FACES)));

    // A shape without sub-objects or normals keeps those offsets at 0.
    shape_header *child = obj3d_shape(2);
    // The child is built from a sample with no sub and no normal lines.
    EXPECT_EQ(child->sub_objects, 0);
    EXPECT_EQ(obj3d_sub_object_count(child), 0);
    EXPECT_EQ(obj3d_normal_count_all(child), 0);

    shape_header *building = obj3d_shape(4);
    EXPECT_EQ(building->kind, SHAPE_FIXED_AXIS);
    // A fixed-axis shape with a lit group carries a light table, which the corruption table
    // requires.
    EXPECT_NE(building->light_table, 0);
    EXPECT_EQ(obj3d_light_table(building)[0], 0);
}

TEST(ShapeDatabase, RecordsAnswerNoneOutsideTheTableForEmptySlotsAndPastAShortFile)
{
    load_shape_files(sample_shapes(), sample_textures());
    // Each of these lookups misses a different way: a negative index, an empty slot, an index past
    // the file's slots, and indices at or past the side table's end.
    EXPECT_EQ(obj3d_shape_record(-1), nullptr);
    EXPECT_EQ(obj3d_shape_record(0), nullptr);  // empty slot
    EXPECT_EQ(obj3d_shape_record(9), nullptr);  // empty slot
    EXPECT_EQ(obj3d_shape_record(16), nullptr); // past the file's 16 slots
    // 1237 still lies inside the side table, but the file holds nothing that far out. 1238 is past
    // the table itself.
    EXPECT_EQ(obj3d_shape_record(1237), nullptr);
    EXPECT_EQ(obj3d_shape_record(1238), nullptr);
    // The side table reaches 1237 whatever the file holds.
    EXPECT_EQ(obj3d_shape_table[1237], nullptr);
    // The weapons' start-up writes bytes 72..187 in place.
    uint8_t *record = obj3d_shape_record(1);
    ASSERT_NE(record, nullptr);
    // The record lives in writable memory, and obj3d_shape reads the same bytes, so names written
    // at byte 88 show up as long_name.
    std::strcpy(reinterpret_cast<char *>(record + 88), "!! Unnamed Object 1 !!");
    // Four little-endian bytes at 168 make a strength of 255.
    std::memcpy(record + 168, "\xff\0\0\0", 4);
    EXPECT_STREQ(obj3d_shape(1)->long_name, "!! Unnamed Object 1 !!");
    EXPECT_EQ(obj3d_shape(1)->strength, 255);
}

TEST(ShapeDatabase, TexturesAreRecordsOfTheirEntriesWithTheTexelOffsetWritten)
{
    // Three textures in a table of 16 slots.
    shape_bytes textures = texture_file(3, 16);
    load_shape_files(sample_shapes(), textures);
    ASSERT_NE(obj3d_objtext_table, nullptr);
    EXPECT_EQ(obj3d_objtext_count, 16);
    EXPECT_EQ(obj3d_objtext_loaded, 3);
    for (int32_t t = 0; t < 16; t++) {
        // Loaded textures sit in every sixth entry from entry 2, so the three here are entries 2,
        // 8 and 14.
        bool present = t == 2 || t == 8 || t == 14;
        ASSERT_EQ(obj3d_objtext_table[t] != nullptr, present) << t;
        if (!present)
            continue;
        const soft_texture *texture = obj3d_objtext_table[t];
        EXPECT_EQ(texture->size_class, OBJTEXT_SIZE_CLASS);
        // k is the texture's place among the loaded ones: entry 2 gives 0, entry 8 gives 1 and
        // entry 14 gives 2.
        int32_t k = (t - 2) / 6;
        EXPECT_EQ(texture->texels[0], k * 16);
        // Texels run 64 to a row, so row 63, column 5 holds k * 16 + (5 + 63) % 16. For entry 8
        // that is 16 + 4 = 20.
        EXPECT_EQ(texture->texels[64 * 63 + 5], k * 16 + (5 + 63) % 16);
        // The header's third word names the texels, as an offset of the file.
        int32_t word;
        // The four bytes just before the texels are the texture header's third word.
        std::memcpy(&word, texture->texels - 4, 4);
        // The table entry at 4 + 4t is the entry's file offset. The loader writes that offset plus
        // the header size, so the word names where the texels start in the file.
        EXPECT_EQ(word, peek32(textures, 4 + 4 * (size_t)t) + OBJTEXT_HEADER_BYTES);
    }
}

TEST(ShapeDatabase, IsLoadedOncePerRun)
{
    load_shape_files(sample_shapes(), sample_textures());
    shape_header *before = obj3d_shape(1);
    // A later load from another folder (a second war zone) changes nothing.
    obj3d_load_shapes_from("ELSEWHERE\\");
    EXPECT_EQ(obj3d_shape(1), before);
    EXPECT_EQ(obj3d_shape_count, 16);
}

namespace {

// One case of the death test: a label for the trace, a patch applied to the valid shape and
// texture files, and the expected fatal text.
struct corruption {
    const char *what;
    std::function<void(shape_bytes &shapes, shape_bytes &textures)> patch;
    const char *message; // a regular expression of the fatal text
};

// Gives the file position of a shape's face stream by following its FACES offset.
size_t faces_of(const shape_bytes &b, int32_t shape) { return offset_field(b, shape, FACES); }

// Expects the byte at a place to be what the sample puts there, then changes it.
void patch_byte(shape_bytes &b, size_t at, uint8_t was, uint8_t now)
{
    // Checks that the sample still has the expected byte at this spot before changing it, so a
    // change to the sample fails loudly rather than patching the wrong byte.
    ASSERT_EQ(b[at], was) << "the sample moved";
    b[at] = now;
}

// Every case breaks exactly one thing in an otherwise valid pair of files, so each message shows
// which check fires first for that fault.
const corruption corruptions[] = {
    {"slot table past the end", [](shape_bytes &s, shape_bytes &) { patch32(s, 0, 100000); },
     "3DOBJS\\.BIN is too short for its table\\."},
    {"zeroed (a power loss while it was copied)",
     [](shape_bytes &s, shape_bytes &) { std::fill(s.begin(), s.end(), (uint8_t)0); },
     "3DOBJS\\.BIN holds no 3D object: its table of 0 is empty or zeroed\\."},
    {"slot table of empty slots", [](shape_bytes &s, shape_bytes &) {
         // The first word of the file is the slot count, in little-endian order. All n slot
         // offsets after it are cleared, so the table is intact but names nothing.
         const int32_t n = (int32_t)(s[0] | s[1] << 8 | s[2] << 16 | s[3] << 24);
         std::fill(s.begin() + 4, s.begin() + 4 + 4 * n, (uint8_t)0);
     },
     "3DOBJS\\.BIN holds no 3D object: its table of [0-9]+ is empty or zeroed\\."},
    {"record past the end", [](shape_bytes &s, shape_bytes &) { patch32(s, 4 + 4, (int32_t)s.size() - 100); },
     "3D object 1 lies outside the file\\."},
    {"record off its boundary",
     [](shape_bytes &s, shape_bytes &) { patch32(s, 4 + 4, (int32_t)record_at(s, 1) + 2); },
     "3D object 1 is not on a 4-byte boundary\\."},
    {"unknown kind", [](shape_bytes &s, shape_bytes &) { patch32(s, field_at(s, 1, KIND), 5); },
     "3D object 1 is of kind 5\\."},
    {"no bounds", [](shape_bytes &s, shape_bytes &) { patch32(s, field_at(s, 1, BOUNDS), 0); },
     "3D object 1 lacks its bounds, vertices or faces\\."},
    {"sub-object list past the end",
     [](shape_bytes &s, shape_bytes &) { patch32(s, offset_field(s, 1, SUB_OBJECTS), 1000); },
     "3D object 1: its sub-object list lies outside the file\\."},
    {"too many vertices", [](shape_bytes &s, shape_bytes &) { patch16(s, offset_field(s, 1, VERTICES), 257); },
     "3D object 1 has 257 vertices\\."},
    {"vertex list past the end",
     [](shape_bytes &s, shape_bytes &) { patch32(s, field_at(s, 1, VERTICES), (int32_t)s.size() - 1); },
     "3D object 1: its vertex list lies outside the file\\."},
    {"more face normals than normals",
     [](shape_bytes &s, shape_bytes &) { patch16(s, offset_field(s, 1, NORMALS) + 2, 3); },
     "3D object 1 has 2 normals, 3 of them face normals\\."},
    {"too many normals", [](shape_bytes &s, shape_bytes &) { patch16(s, offset_field(s, 1, NORMALS), 257); },
     "3D object 1 has 257 normals, 1 of them face normals\\."},
    {"bounds past the end",
     [](shape_bytes &s, shape_bytes &) { patch32(s, field_at(s, 1, BOUNDS), (int32_t)s.size() - 10); },
     "3D object 1: its bounds lies outside the file\\."},
    {"fixed-axis byte above 64",
     [](shape_bytes &s, shape_bytes &) { s[offset_field(s, 4, VERTICES) + 2 + 3] = 65; },
     "3D object 4: fixed-axis byte 65 of vertex 0\\."},
    {"vertex outside the bounds",
     [](shape_bytes &s, shape_bytes &) {
         // Every corner's z becomes 0, so the top vertices stand above the box.
         for (int c = 0; c < 8; c++)
             patch16(s, offset_field(s, 1, BOUNDS) + 6 * (size_t)c + 4, 0);
     },
     "3D object 1: vertex 4 lies outside its bounds\\."},
    {"fixed-axis without a light table",
     [](shape_bytes &s, shape_bytes &) { patch32(s, field_at(s, 4, LIGHT_TABLE), 0); },
     "3D object 4 is fixed-axis without normals and a light table\\."},
    {"light table past the end",
     [](shape_bytes &s, shape_bytes &) { patch32(s, field_at(s, 4, LIGHT_TABLE), ((int32_t)s.size() & ~3)); },
     "3D object 4: its light table lies outside the file\\."},
    {"outline past the end", [](shape_bytes &s, shape_bytes &) { patch16(s, offset_field(s, 1, OUTLINE), 900); },
     "3D object 1: its map outline lies outside the file\\."},
    {"level of detail not loaded", [](shape_bytes &s, shape_bytes &) { patch32(s, field_at(s, 1, LOD_NEXT), 9); },
     "3D object 1: its next level of detail, 9, is not loaded\\."},
    {"damaged shape not loaded", [](shape_bytes &s, shape_bytes &) { patch32(s, field_at(s, 1, DAMAGED), 12); },
     "3D object 1: its damaged shape, 12, is not loaded\\."},
    {"sub-object not loaded",
     [](shape_bytes &s, shape_bytes &) { patch32(s, offset_field(s, 1, SUB_OBJECTS) + 4, 11); },
     "3D object 1: sub-object 0 names shape 11, which is not loaded\\."},
    {"levels of detail that loop",
     [](shape_bytes &s, shape_bytes &) {
         // Shape 3 is shape 1's next level of detail. Pointing shape 3 back at shape 1 closes the
         // chain 1 → 3 → 1, and the loop is reported against shape 1.
         patch32(s, field_at(s, 3, LOD_DISTANCE), 100);
         patch32(s, field_at(s, 3, LOD_NEXT), 1);
     },
     "3D object 1: its levels of detail loop\\."},
    {"sub-objects that loop",
     [](shape_bytes &s, shape_bytes &) { patch32(s, offset_field(s, 1, SUB_OBJECTS) + 4, 1); },
     "3D object 1: its sub-objects loop through shape 1\\."},
    {"unknown opcode", [](shape_bytes &s, shape_bytes &) { patch_byte(s, faces_of(s, 1), FACE_GROUP, 9); },
     "3D object 1: face-stream opcode 9 at byte [0-9]+\\."},
    {"render mode 22", [](shape_bytes &s, shape_bytes &) { patch_byte(s, faces_of(s, 1) + 1, RM_FLAT, 22); },
     "3D object 1: render mode 22 at byte [0-9]+\\."},
    {"group of no vertices", [](shape_bytes &s, shape_bytes &) { patch_byte(s, faces_of(s, 1) + 2, 3, 0); },
     "3D object 1: a face group of no vertices at byte [0-9]+\\."},
    {"vertex past the list", [](shape_bytes &s, shape_bytes &) { patch_byte(s, faces_of(s, 1) + 4, 4, 8); },
     "3D object 1: vertex 8 of 8 at byte [0-9]+\\."},
    {"face normal past count_low",
     [](shape_bytes &s, shape_bytes &) { patch_byte(s, faces_of(s, 1) + 11, 0, 1); },
     "3D object 1: face normal 1 of 1 at byte [0-9]+\\."},
    {"vertex normal past count_all",
     [](shape_bytes &s, shape_bytes &) { patch_byte(s, faces_of(s, 1) + 22, 1, 2); },
     "3D object 1: vertex normal 2 of 2 at byte [0-9]+\\."},
    {"texture not loaded", [](shape_bytes &s, shape_bytes &) { patch_byte(s, faces_of(s, 1) + 32, 2, 8); },
     "3D object 1: texture 8 is not loaded \\(byte [0-9]+\\)\\."},
    {"texel beyond 63", [](shape_bytes &s, shape_bytes &) { patch_byte(s, faces_of(s, 1) + 34, 0, 64); },
     "3D object 1: texel 64, 0 beyond 63 at byte [0-9]+\\."},
    {"sub-stream outside the file",
     [](shape_bytes &s, shape_bytes &) { patch16(s, faces_of(s, 5) + 7, 30000); },
     "3D object 5: face stream runs outside the file at byte [0-9]+\\."},
    {"sub-stream without its end",
     [](shape_bytes &s, shape_bytes &) {
         // The last shape's sub-stream loses its end and the file ends there.
         size_t sub = faces_of(s, 8) + 9;
         // In shape 8, the ifstate's sub-stream ends with a FACE_END at sub + 7, and the file ends
         // two bytes later. Cutting the file at sub + 7 removes that end marker and everything
         // after it.
         ASSERT_EQ(s[sub + 7], FACE_END);
         ASSERT_EQ(s.size(), sub + 9);
         s.resize(sub + 7);
     },
     "3D object 8: face stream runs outside the file at byte [0-9]+\\."},
    {"stream that never ends",
     [](shape_bytes &s, shape_bytes &) { patch16(s, faces_of(s, 5) + 5, -7); }, // continue at the split again
     "3D object 5: face stream does not end within 16384 steps\\."},
    {"select shift of 32", [](shape_bytes &s, shape_bytes &) { patch_byte(s, faces_of(s, 6) + 6, 4, 32); },
     "3D object 6: state shift 32 at byte [0-9]+\\."},
    {"front group length that disagrees",
     [](shape_bytes &s, shape_bytes &) { patch_byte(s, faces_of(s, 7) + 1, 6, 5); },
     "3D object 7: a front-only group of 6 bytes says 5 at byte [0-9]+\\."},
    {"texture table past the end", [](shape_bytes &, shape_bytes &t) { patch32(t, 0, 100000); },
     "OBJTEXT\\.BIN is too short for its table\\."},
    {"texture off its entry",
     [](shape_bytes &, shape_bytes &t) {
         // The only texture moves from entry 2 to entry 3, and entry 2 is left empty.
         patch32(t, 4 + 4 * 3, peek32(t, 4 + 4 * 2));
         patch32(t, 4 + 4 * 2, 0);
     },
     "Object texture 3 is not entry 2 \\(textures are entries 2, 8, 14, \\.\\.\\. in turn\\)\\."},
    {"texture of another size class",
     [](shape_bytes &, shape_bytes &t) { patch32(t, (size_t)peek32(t, 4 + 4 * 2), 3); },
     "Object texture 2 has size class 3\\."},
    {"texture past the end", [](shape_bytes &, shape_bytes &t) { t.pop_back(); },
     "Object texture 2 lies outside the file\\."},
    {"44 textures", [](shape_bytes &, shape_bytes &t) { t = texture_file(44, 300); },
     "OBJTEXT\\.BIN holds more than 43 textures\\."},
};

} // namespace

TEST(ShapeDatabase, RefusesEachSingleCorruptionOfAValidFileWithItsFatalMessage)
{
    // Every case gets freshly compiled files and runs in its own death-test child, so no patch and
    // no load from one case affects another.
    for (const corruption &c : corruptions) {
        // Names the case in any failure report.
        SCOPED_TRACE(c.what);
        shape_bytes shapes = sample_shapes(), textures = sample_textures();
        c.patch(shapes, textures);
        // The child sets up the debug layer before loading. The expected text is "FATAL *** ",
        // then the case's message, then the shapedb source tag with its line.
        EXPECT_EXIT(
            {
                debug_init();
                load_shape_files(shapes, textures);
            },
            ExitedWithCode(EXIT_CODE_FATAL), std::string("FATAL \\*\\*\\* ") + c.message + " \\(\\\\library\\\\3dvisual\\\\shapedb:[0-9]+\\)");
    }
}

TEST(ShapeDatabase, RefusesSubStreamsNestedBeyondTheLimit)
{
    // Builds one shape whose single flat group sits inside depth nested ifstate sub-streams, each
    // closed by its own end.
    auto nested = [](int depth) {
        std::string text = "shape 1 rotating\nvertex a 0 0 0\nvertex b 8 0 0\nvertex c 0 8 0\nfaces\n";
        for (int i = 0; i < depth; i++)
            text += "ifstate 1\n";
        text += "flat 40 : a b c\n";
        for (int i = 0; i < depth; i++)
            text += "end\n";
        return text + "end\n";
    };
    // Exactly at the depth limit the shape loads.
    load_shape_files(compile_shapes(nested(SHAPE_STREAM_MAX_DEPTH)), sample_textures());
    EXPECT_NE(obj3d_shape(1), nullptr);
    // One level deeper is refused.
    shape_bytes deeper = compile_shapes(nested(SHAPE_STREAM_MAX_DEPTH + 1));
    EXPECT_EXIT(
        {
            debug_init();
            load_shape_files(deeper, sample_textures());
        },
        ExitedWithCode(EXIT_CODE_FATAL), "3D object 1: face sub-streams nested deeper than 16\\.");
}

TEST(ShapeDatabase, RefusesASubObjectTreeThatBuildsIntoTooManyParts)
{
    // Shape k holds shape k + 1 twice: shape 1's tree has 2^depth - 1 nodes.
    auto doubling = [](int depth) {
        // Shapes 1 to depth, each with one point face. Every shape except the last holds two
        // copies of the next.
        std::string text;
        for (int k = 1; k <= depth; k++) {
            text += "shape " + std::to_string(k) + " rotating\nvertex a 0 0 0\n";
            if (k < depth)
                text += "sub " + std::to_string(k + 1) + " 0 0 0\nsub " + std::to_string(k + 1) + " 0 0 0\n";
            text += "faces\n  points 1 : a\nend\n";
        }
        return text;
    };
    // Ten levels make 2^10 - 1 = 1023 parts, within the limit.
    load_shape_files(compile_shapes(doubling(10)), sample_textures()); // 1023 parts
    EXPECT_NE(obj3d_shape(1), nullptr);
    // Eleven levels make 2047 parts, past the 1024 limit.
    shape_bytes bigger = compile_shapes(doubling(11));
    EXPECT_EXIT(
        {
            debug_init();
            load_shape_files(bigger, sample_textures());
        },
        ExitedWithCode(EXIT_CODE_FATAL), "3D object 1: its sub-object tree has more than 1024 parts\\.");
}

TEST(ShapeDatabase, AMissingFileIsFatalInTheFileLayer)
{
    // The loaded shapes are freed first, because a load only reads the file when nothing is loaded
    // yet. The fresh temporary folder has no NOWHERE folder, so the open fails in the file layer.
    EXPECT_EXIT(
        {
            debug_init();
            obj3d_free_shapes();
            test_enter_temp_dir();
            obj3d_load_shapes_from("NOWHERE\\");
        },
        ExitedWithCode(EXIT_CODE_FATAL), "Cannot open : Load Variable Length File NOWHERE\\\\3DOBJS\\.BIN");
}

TEST(ShapeDatabase, ABadFileReportedWhileTheExitListRunsLeavesNothingLoaded)
{
    // Runs in this process, not in a death test, because a fatal report while program_exiting is
    // set is expected to return here instead of exiting.
    debug_init();
    shape_bytes shapes = sample_shapes();
    // The same unknown-kind fault as in the corruption table.
    patch32(shapes, field_at(shapes, 1, KIND), 5);
    // The flag is set only around the load and cleared straight after, so later tests see normal
    // fatal handling.
    program_exiting = 1;
    load_shape_files(shapes, sample_textures());
    program_exiting = 0;
    // The refused load leaves no table, no shape and no maximum height.
    EXPECT_EQ(obj3d_shape_table, nullptr);
    EXPECT_EQ(obj3d_shape(1), nullptr);
    EXPECT_EQ(obj3d_max_height, 0);
}
