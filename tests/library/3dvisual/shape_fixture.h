// Shape files for the renderer's tests: shapes written as text and built
// with the datakit's shape compiler, texture files of plain texels, written
// into the test's own folder and loaded as the game loads them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "support/tempdir.h"
#include "world_fixture.h"
#include "tools/datakit/shapec/shapec.h"

using shape_bytes = std::vector<uint8_t>;

inline shape_bytes compile_shapes(const std::string &source, int32_t slots = 16)
{
    std::string error;
    shape_bytes file = shapec_build({source}, slots, &error);
    EXPECT_TRUE(error.empty()) << error;
    return file;
}

// "OBJTEXT.BIN" of the given number of entries with textures at entries 2,
// 8, 14, ...: texture k has texel (u, v) = k x 16 + (u + v) % 16.
inline shape_bytes texture_file(int32_t textures, int32_t entries)
{
    shape_bytes out(4 + 4 * (size_t)entries, 0);
    std::memcpy(out.data(), &entries, 4);
    for (int32_t k = 0; k < textures; k++) {
        int32_t t = 2 + 6 * k;
        int32_t offset = (int32_t)out.size();
        std::memcpy(out.data() + 4 + 4 * t, &offset, 4);
        const int32_t header[3] = {OBJTEXT_SIZE_CLASS, 0, 0};
        out.insert(out.end(), (const uint8_t *)header, (const uint8_t *)header + 12);
        for (int32_t v = 0; v < 64; v++)
            for (int32_t u = 0; u < 64; u++)
                out.push_back((uint8_t)(k * 16 + (u + v) % 16));
    }
    return out;
}

// Writes both files into "3DDATA" of a fresh folder and loads them.
inline void load_shape_files(const shape_bytes &shapes, const shape_bytes &textures)
{
    test_enter_temp_dir();
    write_test_file("3DDATA/3DOBJS.BIN", shapes);
    write_test_file("3DDATA/OBJTEXT.BIN", textures);
    obj3d_free_shapes();
    obj3d_load_shapes_from("3DDATA\\");
}

// Little-endian patches of a file's bytes.
inline void patch32(shape_bytes &b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }
inline void patch16(shape_bytes &b, size_t at, int16_t v) { std::memcpy(b.data() + at, &v, 2); }
inline int32_t peek32(const shape_bytes &b, size_t at)
{
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The record offset of a shape and the offset of one of its fields.
inline size_t record_at(const shape_bytes &b, int32_t shape) { return (size_t)peek32(b, 4 + 4 * (size_t)shape); }
inline size_t field_at(const shape_bytes &b, int32_t shape, size_t field) { return record_at(b, shape) + field; }
inline size_t offset_field(const shape_bytes &b, int32_t shape, size_t field)
{
    return (size_t)peek32(b, field_at(b, shape, field));
}
