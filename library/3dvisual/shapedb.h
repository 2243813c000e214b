// The 3D shape database ("3DOBJS.BIN"): one shape record per object type
// 0-1237, and its object textures ("OBJTEXT.BIN").
#pragma once
#include <cstdint>

#include "library/graphics/span.h"

// The record of a shape in the loaded block; its bytes 72-184 (names and
// object-type data) are written by the weapons start-up. Null for a shape
// outside 0-1237, an empty slot, or one past the end of a short file.
uint8_t *obj3d_shape_record(int32_t shape);

extern soft_texture **obj3d_objtext_table; // entry t = the texture, or null
extern int32_t obj3d_objtext_count;      // entries of the texture table
