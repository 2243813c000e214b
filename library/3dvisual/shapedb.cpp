// The 3D shape database: loading "3DOBJS.BIN" and "OBJTEXT.BIN" and the
// accessors that resolve the files' offsets against the loaded blocks.
#include "library/3dvisual/shapedb.h"

#include <cstring>

#include "library/3dvisual/scene.h"
#include "library/3dvisual/shapecheck.h"
#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/memory.h"

namespace {

// Every allocation, free, file load and fatal report here passes this name with __LINE__, so each
// one names this source and line.
const char SHAPEDB_PATH[] = "\\library\\3dvisual\\shapedb";

// The loaded files and their lengths.
uint8_t *shape_block;
int32_t shape_block_length;
uint8_t *texture_block;
// The entries of obj3d_objtext_table point into this array, so it is freed only in shapedb_forget,
// together with that table.
soft_texture *texture_records; // one per table entry; only the non-empty ones are named

// Entry i of a file's table (after its int32 count).
int32_t table_entry(const uint8_t *file, int32_t i)
{
    // The 4 skips the count word, so entry 2 is read from bytes 12..15.
    return (int32_t)obj3d_read_u32(file + 4 + 4 * i);
}

// The index of the last slot of each side table (so that callers may index
// 0..1237 whatever the file holds).
int32_t side_table_entries(int32_t n)
{
    // Returns the larger of n and OBJ3D_SHAPE_SLOTS: a file of 500 slots still gets 1238 entries,
    // and one of 1500 gets 1500.
    return n > OBJ3D_SHAPE_SLOTS ? n : OBJ3D_SHAPE_SLOTS;
}

// Loads a whole file of the shapes folder; null after a fatal report (which
// returns while the exit list runs).
uint8_t *shapedb_load_file(const char *folder, const char *name, int32_t *length)
{
    char path[256];
    str_join(path, sizeof path, folder, name);
    // Fills *length with the file's size; on a null block the report below returns, and the caller
    // sees null.
    uint8_t *block = static_cast<uint8_t *>(file_load_variable(path, length, SHAPEDB_PATH, __LINE__));
    if (block == nullptr)
        fatal_error("Cannot read %s", SHAPEDB_PATH, __LINE__, path);
    return block;
}

void shapedb_forget()
{
    // Runs after a failed load too, when only some blocks exist.
    memory_free(shape_block, SHAPEDB_PATH, __LINE__);
    memory_free(texture_block, SHAPEDB_PATH, __LINE__);
    memory_free(obj3d_shape_table, SHAPEDB_PATH, __LINE__);
    memory_free(obj3d_radius, SHAPEDB_PATH, __LINE__);
    memory_free(obj3d_objtext_table, SHAPEDB_PATH, __LINE__);
    memory_free(texture_records, SHAPEDB_PATH, __LINE__);
    shape_block = nullptr;
    shape_block_length = 0;
    texture_block = nullptr;
    texture_records = nullptr;
    // obj3d_load_shapes returns early while this table is non-null, so clearing it lets a later
    // load start again.
    obj3d_shape_table = nullptr;
    obj3d_radius = nullptr;
    obj3d_radius_slots = 0;
    obj3d_objtext_table = nullptr;
    obj3d_shape_count = 0;
    obj3d_objtext_count = 0;
    obj3d_objtext_loaded = 0;
    obj3d_max_height = 0;
}

// The side table of shape records, and the greatest height.
void shapedb_publish_shapes(const uint8_t *block, int32_t n)
{
    int32_t entries = side_table_entries(n);
    obj3d_shape_table = static_cast<shape_header **>(
        memory_alloc((uint32_t)entries * (uint32_t)sizeof(shape_header *), SHAPEDB_PATH, __LINE__));
    obj3d_radius = static_cast<int32_t *>(
        memory_alloc((uint32_t)entries * (uint32_t)sizeof(int32_t), SHAPEDB_PATH, __LINE__));
    obj3d_shape_count = n;
    // Matches the bounds obj3d_shape tests: 500 slots give 500, and 1500 give 1238.
    obj3d_radius_slots = n < OBJ3D_SHAPE_SLOTS ? n : OBJ3D_SHAPE_SLOTS;
    obj3d_max_height = 0;
    // Set over all entries first, so empty slots and the entries past n read -1.
    for (int32_t i = 0; i < entries; i++)
        obj3d_radius[i] = -1;
    for (int32_t i = 0; i < n; i++) {
        int32_t offset = table_entry(block, i);
        if (offset == 0)
            continue;
        // The offset is resolved against shape_block, the block passed in by the loader, and the
        // checks have placed it inside the file.
        shape_header *record = reinterpret_cast<shape_header *>(shape_block + offset);
        obj3d_shape_table[i] = record;
        obj3d_radius[i] = record->radius;
        if (record->height > obj3d_max_height)
            obj3d_max_height = record->height;
    }
}

// The side table of texture records; each entry's third header word gets the
// offset of its texels.
void shapedb_publish_textures(int32_t n)
{
    // At least one entry, so a file with a count of 0 still gets non-empty allocations.
    int32_t entries = n > 0 ? n : 1;
    obj3d_objtext_table = static_cast<soft_texture **>(
        memory_alloc((uint32_t)entries * (uint32_t)sizeof(soft_texture *), SHAPEDB_PATH, __LINE__));
    texture_records = static_cast<soft_texture *>(
        memory_alloc((uint32_t)entries * (uint32_t)sizeof(soft_texture), SHAPEDB_PATH, __LINE__));
    obj3d_objtext_count = n;
    obj3d_objtext_loaded = 0;
    for (int32_t t = 0; t < n; t++) {
        int32_t offset = table_entry(texture_block, t);
        if (offset == 0)
            continue;
        uint8_t *header = texture_block + offset;
        // The texels follow the 12-byte header: an entry at offset 400 gets 412, which is stored
        // into the block's third header word.
        uint32_t texels = (uint32_t)offset + OBJTEXT_HEADER_BYTES;
        std::memcpy(header + 8, &texels, 4);
        soft_texture &record = texture_records[t];
        record.size_class = (int32_t)obj3d_read_u32(header);
        record.second = (int32_t)obj3d_read_u32(header + 4);
        record.texels = texture_block + texels;
        obj3d_objtext_table[t] = &record;
        // This counts only the non-empty entries, so a table whose entries 2 and 8 hold offsets
        // gives 2.
        obj3d_objtext_loaded++;
    }
}

} // namespace

shape_header **obj3d_shape_table;
int32_t obj3d_shape_count;
int32_t *obj3d_radius;
int32_t obj3d_radius_slots;
int32_t obj3d_max_height;
soft_texture **obj3d_objtext_table;
int32_t obj3d_objtext_count;
int32_t obj3d_objtext_loaded;
int32_t obj3d_relight_pending;

// Each byte ORs OPERAND_* bits. For example, mode 7 of type 0 is 0x13 (colour, colour 2, texture),
// so with n = 4 face_group_size gives a header of 5 and 3 bytes a vertex, 17 in all. In row 1,
// modes 8, 16 and 20 drop the colour bits.
const uint8_t face_operand_layout[2][RENDER_MODE_COUNT] = {
    {0x01, 0x01, 0x01, 0x03, 0x01, 0x01, 0x00, 0x13, 0x13, 0x05, 0x05,
     0x05, 0x07, 0x05, 0x05, 0x17, 0x17, 0x0d, 0x0f, 0x1f, 0x1f, 0x00},
    {0x01, 0x01, 0x01, 0x03, 0x01, 0x01, 0x00, 0x13, 0x10, 0x05, 0x05,
     0x05, 0x07, 0x05, 0x05, 0x17, 0x14, 0x0d, 0x0f, 0x1f, 0x1c, 0x00},
};

void obj3d_load_shapes_from(const char *folder)
{
    if (obj3d_shape_table != nullptr)
        return;
    int32_t shape_length = 0, texture_length = 0;
    shape_block = shapedb_load_file(folder, "3DOBJS.BIN", &shape_length);
    if (shape_block == nullptr)
        return;
    // Stored before the texture load; shapedb_forget clears it again on any failure.
    shape_block_length = shape_length;
    texture_block = shapedb_load_file(folder, "OBJTEXT.BIN", &texture_length);
    if (texture_block == nullptr) {
        // The texture file failed, so the shape block already loaded is freed and nothing is
        // published.
        shapedb_forget();
        return;
    }
    shape_file shapes{shape_block, shape_length};
    texture_file textures{texture_block, texture_length};
    // The shape check looks up texture entries, so the textures are checked first; the || skips
    // the shape check after a texture failure.
    if (!shapecheck_textures(textures) || !shapecheck_shapes(shapes, textures)) {
        shapedb_forget();
        return;
    }
    // The side tables are built only after both checks pass, so the counts and offsets read here
    // are ones the checks accepted.
    shapedb_publish_textures((int32_t)obj3d_read_u32(texture_block));
    shapedb_publish_shapes(shape_block, (int32_t)obj3d_read_u32(shape_block));
    // Set only after a complete load: the fixed-axis light tables still need computing.
    obj3d_relight_pending = 1;
}

void obj3d_load_shapes()
{
    if (obj3d_shape_table != nullptr)
        return;
    char folder[WORLD3D_FOLDER_SIZE + 1];
    world3d_shapes_path(folder, sizeof folder, "");
    obj3d_load_shapes_from(folder);
}

int32_t obj3d_shape_is_flat(int32_t shape)
{
    const shape_header *record = obj3d_shape(shape);
    // A slot that answers null counts as not flat.
    return record != nullptr && record->z_max == 0;
}

void obj3d_free_shapes()
{
    shapedb_forget();
    // No light tables remain to compute once the blocks are gone.
    obj3d_relight_pending = 0;
}

uint8_t *obj3d_shape_record(int32_t shape)
{
    return reinterpret_cast<uint8_t *>(obj3d_shape(shape));
}

shape_header *obj3d_shape(int32_t shape)
{
    // Bounded by both limits: with n = 500, shape 700 gives null; with n = 1500, shape 1300 gives
    // null although the table holds it.
    if (obj3d_shape_table == nullptr || shape < 0 || shape >= OBJ3D_SHAPE_SLOTS || shape >= obj3d_shape_count)
        return nullptr;
    return obj3d_shape_table[shape];
}

const uint8_t *obj3d_data(int32_t offset)
{
    // No range test here; the offset is one the load checks accepted.
    return offset == 0 ? nullptr : shape_block + offset;
}

int32_t obj3d_sub_object_count(const shape_header *shape)
{
    return shape->sub_objects == 0 ? 0 : (int32_t)obj3d_read_u32(shape_block + shape->sub_objects);
}

const shape_sub_object *obj3d_sub_object(const shape_header *shape, int32_t i)
{
    // The +4 skips the count; entries are 52 bytes each, so entry i lies at sub_objects + 4 + 52 *
    // i. The caller keeps i below obj3d_sub_object_count.
    return reinterpret_cast<const shape_sub_object *>(shape_block + shape->sub_objects + 4) + i;
}

int32_t obj3d_vertex_count(const shape_header *shape)
{
    return obj3d_read_i16(shape_block + shape->vertices);
}

const uint8_t *obj3d_vertex_bytes(const shape_header *shape)
{
    return shape_block + shape->vertices + 2;
}

int32_t obj3d_normal_count_all(const shape_header *shape)
{
    return shape->normals == 0 ? 0 : obj3d_read_i16(shape_block + shape->normals);
}

int32_t obj3d_normal_count_low(const shape_header *shape)
{
    // The second int16; face normals must index below this count.
    return shape->normals == 0 ? 0 : obj3d_read_i16(shape_block + shape->normals + 2);
}

const int8_t *obj3d_normal_bytes(const shape_header *shape)
{
    // The +4 skips both int16 counts.
    return reinterpret_cast<const int8_t *>(shape_block + shape->normals + 4);
}

int32_t *obj3d_light_table(const shape_header *shape)
{
    // Read as int32 words, which relies on light tables lying on 4-byte boundaries.
    return reinterpret_cast<int32_t *>(shape_block + shape->light_table);
}
