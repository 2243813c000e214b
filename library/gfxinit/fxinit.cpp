/*
 * Brings up the 3D board and fills its texture memory. glide_init opens the board and sets gamma
 * and fog, then hands over to glide_load_textures. That function fills tex_slot in a fixed order:
 * terrain, then effect pictures, then object textures. Each slot takes the next free texture
 * address from texture_next_address, and running past texture_last_address ends the set-up. It
 * then downloads every filled slot and builds glide_palette from three files. Later calls change
 * palette ranges or fog and reload the terrain texels in place, and glide_shutdown frees the texel
 * blocks the set-up allocated.
 */
#include "library/gfxinit/fxinit.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/exit.h"
#include "library/system/memory.h"

tex_slot_record tex_slot[TEX_SLOT_COUNT];
uint32_t glide_palette[256];
world3d_setup game_world_setup = {WORLD3D_LOAD_DATA, "3DDATA\\", "KOREA.WZ\\", nullptr};

namespace {
const char FXINIT_PATH[] = "\\library\\gfxinit\\fxinit";

constexpr float BOARD_GAMMA = 0.8f;
constexpr GrColor_t FOG_COLOUR = 0xDAE3E400; // red 0xDA, green 0xE3, blue 0xE4
constexpr float FOG_DENSITY_CLEAR = 0.000035f;
constexpr float FOG_DENSITY_FOG = 0.00035f;
constexpr float FOG_DENSITY_DENSE = 0.0035f;

constexpr int32_t TERRAIN_TEXTURES = 194;
constexpr int32_t TERRAIN_TEXELS = 64 * 64;
constexpr int32_t PALETTE_FILE_MAX = 768;
constexpr int32_t PALETTE_OBJECTS = 224;   // "3dpal.rgb": entries 0-223
constexpr int32_t PALETTE_TERRAIN_FIRST = 71, PALETTE_TERRAIN_LAST = 135;
constexpr uint16_t TEXEL_OPAQUE = 0xFF00;  // alpha 0xFF in the high byte
constexpr int32_t FOLDER_NAME_MAX = 160;

// The effect pictures: file name, count, level of detail and aspect.
struct picture_set {
    const char *name;
    int32_t count;
    int32_t width, height;
    GrLOD_t lod;
    GrAspectRatio_t aspect;
};
const picture_set picture_sets[] = {
    {"SMOKE", 8, 32, 32, GR_LOD_32, GR_ASPECT_1x1},   {"GNDEXP", 32, 64, 32, GR_LOD_64, GR_ASPECT_2x1},
    {"NEWGND", 32, 64, 32, GR_LOD_64, GR_ASPECT_2x1}, {"AIREXP", 20, 64, 64, GR_LOD_64, GR_ASPECT_1x1},
    {"AIREXL", 20, 64, 64, GR_LOD_64, GR_ASPECT_1x1}, {"FLKEXP", 20, 64, 64, GR_LOD_64, GR_ASPECT_1x1},
};

// Regenerated for each density and then sent to the board.
GrFog_t glide_fog_table[GR_FOG_TABLE_SIZE];
// The next free byte of TMU0 texture memory and its end; glide_load_textures sets both before any
// slot is filled.
uint32_t texture_next_address;
uint32_t texture_last_address;

// A failed set-up: the board is closed and the program ends with -1.
[[noreturn]] __attribute__((format(printf, 1, 2))) void glide_fail(const char *format, ...)
{
    // The board is shut down first, then the reason is written to standard error, then the process
    // ends with -1.
    grGlideShutdown();
    std::fputs("3D board set-up failed: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    exit_process(-1);
}

// A folder of the game's set-up record followed by a name; the folder must
// end within its 100 characters.
void glide_path(char *out, size_t size, const char *folder, const char *name)
{
    // Checks for a terminator inside the record's folder field before snprintf reads it as a
    // string; the result is cut at size in any case.
    if (std::memchr(folder, 0, WORLD3D_FOLDER_SIZE) == nullptr)
        glide_fail("a folder name of the world set-up is not ended");
    std::snprintf(out, size, "%s%s", folder, name);
}

void *glide_alloc(uint32_t bytes)
{
    void *block = memory_alloc(bytes, FXINIT_PATH, __LINE__);
    if (block == nullptr)
        glide_fail("no memory for %u bytes of texels", bytes);
    return block;
}

// Reads the first length bytes of a file; a missing or shorter file ends
// the set-up.
void glide_read_start(const char *name, void *buffer, int32_t length)
{
    // Only the first length bytes are loaded, so a longer file is accepted.
    const int32_t size = file_size_by_name(name);
    if (size < length)
        glide_fail("\"%s\" holds %d bytes, %d needed", name, size, length);
    if (!file_load(name, buffer, length, FXINIT_PATH, __LINE__))
        glide_fail("\"%s\" cannot be read", name);
}

// Gives a slot its texture and its place in texture memory.
void glide_fill_slot(int32_t slot, GrLOD_t lod, GrAspectRatio_t aspect, GrTextureFormat_t format, void *texels)
{
    tex_slot_record &s = tex_slot[slot];
    s.info = {lod, lod, aspect, format, texels};
    s.start_address = texture_next_address;
    // Small and large level are the same, so each slot holds one level; its size moves the next
    // address on.
    texture_next_address += grTexTextureMemRequired(GR_MIPMAPLEVELMASK_BOTH, &s.info);
    // Checked after the slot's address is given, so a texture that runs past the end of memory
    // fails the set-up.
    if (texture_next_address > texture_last_address)
        glide_fail("texture memory used up at slot %d", slot);
}

void glide_load_terrain_textures()
{
    char name[FOLDER_NAME_MAX];
    glide_path(name, sizeof name, game_world_setup.world_folder, "TEXT64.RAW");
    // 194 × 4096 = 794,624 bytes are read in one go. Each texture is then copied into its own
    // block, which glide_reload_terrain_textures overwrites and glide_shutdown frees slot by slot.
    auto *all = static_cast<uint8_t *>(glide_alloc(TERRAIN_TEXTURES * TERRAIN_TEXELS));
    glide_read_start(name, all, TERRAIN_TEXTURES * TERRAIN_TEXELS);
    for (int32_t i = 0; i < TERRAIN_TEXTURES; i++) {
        auto *texels = static_cast<uint8_t *>(glide_alloc(TERRAIN_TEXELS));
        std::memcpy(texels, all + i * TERRAIN_TEXELS, TERRAIN_TEXELS);
        glide_fill_slot(TEX_SLOT_TERRAIN + i, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, texels);
    }
    memory_free(all, FXINIT_PATH, __LINE__);
}

// An effect picture: its first width x height bytes, index 0 clear.
void *glide_load_picture(const char *name, int32_t width, int32_t height)
{
    // For a 64 × 32 picture, 2048 index bytes become 2048 16-bit texels; index 5 becomes 0xFF05.
    const int32_t n = width * height;
    auto *indexes = static_cast<uint8_t *>(glide_alloc((uint32_t)n));
    glide_read_start(name, indexes, n);
    auto *texels = static_cast<uint16_t *>(glide_alloc((uint32_t)n * 2));
    for (int32_t k = 0; k < n; k++)
        texels[k] = indexes[k] == 0 ? 0 : (uint16_t)(TEXEL_OPAQUE | indexes[k]);
    memory_free(indexes, FXINIT_PATH, __LINE__);
    return texels;
}

void glide_load_effect_pictures()
{
    // The slot number runs on through the sets in table order. For example, SMOKE1..SMOKE8 take
    // 194-201 and GNDEXP1 starts at 202.
    int32_t slot = TEX_SLOT_SMOKE;
    for (const picture_set &set : picture_sets) {
        for (int32_t d = 1; d <= set.count; d++) {
            char file[24], name[FOLDER_NAME_MAX];
            std::snprintf(file, sizeof file, "%s%d.BMP", set.name, d);
            glide_path(name, sizeof name, game_world_setup.shapes_folder, file);
            glide_fill_slot(slot++, set.lod, set.aspect, GR_TEXFMT_AP_88,
                            glide_load_picture(name, set.width, set.height));
        }
    }
}

// The first 43 non-empty entries of the shape database's texture table; the
// texels stay the database's. Slots without a texture stay empty.
void glide_load_object_textures()
{
    int32_t slot = TEX_SLOT_OBJECTS;
    // Stops at the table's end or at slot 369. A null entry takes no slot.
    for (int32_t t = 0; t < obj3d_objtext_count && slot < TEX_SLOT_COUNT; t++) {
        const soft_texture *texture = obj3d_objtext_table[t];
        if (texture == nullptr)
            continue;
        // These slots lie at or above TEX_SLOT_OWNED, so glide_shutdown leaves the database's
        // texels alone.
        glide_fill_slot(slot++, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, const_cast<uint8_t *>(texture->texels));
    }
    // Slots left over get null data, which the download loop and the reload skip.
    for (; slot < TEX_SLOT_COUNT; slot++)
        tex_slot[slot] = {};
}

void glide_download_palette()
{
    // The whole 256-entry table is sent on every call.
    grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, glide_palette);
}

void glide_fog_for(float density)
{
    guFogGenerateExp2(glide_fog_table, density);
    grFogTable(glide_fog_table);
}
} // namespace

void glide_init()
{
    // Boards are counted before grGlideInit; the hardware is described after it, and board 0 is
    // used.
    GrHwConfiguration hardware;
    grSstQueryBoards(&hardware);
    grGlideInit();
    if (!grSstQueryHardware(&hardware))
        glide_fail("no 3D board");
    grSstSelect(0);
    // The board shows in the program's one window.
    if (!grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_RGBA, GR_ORIGIN_UPPER_LEFT, 2, 1))
        glide_fail("the board cannot open its window");
    grGammaCorrectionValue(BOARD_GAMMA);
    glide_fog_for(FOG_DENSITY_CLEAR);
    grFogColorValue(FOG_COLOUR);
    grFogMode(GR_FOG_WITH_TABLE);
    glide_load_textures();
}

void glide_load_textures()
{
    // Reset on every call, so the slots are packed again from the lowest address.
    texture_next_address = grTexMinAddress(GR_TMU0);
    texture_last_address = grTexMaxAddress(GR_TMU0);
    glide_load_terrain_textures();
    glide_load_effect_pictures();
    glide_load_object_textures();
    for (const tex_slot_record &s : tex_slot)
        if (s.info.data != nullptr)
            grTexDownloadMipMap(GR_TMU0, s.start_address, GR_MIPMAPLEVELMASK_BOTH, &s.info);

    // The order matters: terrain.rgb is loaded last and overwrites entries 71-135 from 3dpal.rgb.
    // The cockpit file fills 224-255.
    char name[FOLDER_NAME_MAX];
    glide_path(name, sizeof name, game_world_setup.world_folder, "3dpal.rgb");
    glide_load_palette_file(name, 0, PALETTE_OBJECTS - 1);
    glide_load_palette_file("COCKPITS\\COCKPITS.RGB", PALETTE_OBJECTS, 255);
    glide_path(name, sizeof name, game_world_setup.world_folder, "terrain.rgb");
    glide_load_palette_file(name, PALETTE_TERRAIN_FIRST, PALETTE_TERRAIN_LAST);

    grAlphaTestFunction(GR_CMP_GREATER);
    grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR);
    grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_CLAMP);
    grTexMipMapMode(GR_TMU0, GR_MIPMAP_NEAREST, FXFALSE);
    grTexCombine(GR_TMU0, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, GR_COMBINE_FUNCTION_LOCAL,
                 GR_COMBINE_FACTOR_ZERO, FXFALSE, FXFALSE);
}

int32_t glide_load_palette_file(const char *path, int32_t first, int32_t last)
{
    uint8_t rgb[PALETTE_FILE_MAX];
    int32_t size = file_size_by_name(path);
    // A present but empty file is accepted: no entries change, but the table is still downloaded.
    if (size <= 0 && !file_exists(path))
        glide_fail("\"%s\" cannot be opened", path);
    // 768 bytes are 256 triples.
    if (size > PALETTE_FILE_MAX)
        size = PALETTE_FILE_MAX;
    if (size > 0 && !file_load(path, rgb, size, FXINIT_PATH, __LINE__))
        glide_fail("\"%s\" cannot be read", path);
    if (first < 0)
        first = 0;
    if (last > 255)
        last = 255;
    // Stops at entry last or at the file's last whole triple. For example, with first 71 and last
    // 135 (65 entries) and a 150-byte file, k runs up to 49, so only entries 71-120 change.
    for (int32_t k = 0; k <= last - first && 3 * k + 2 < size; k++)
        glide_palette[first + k] = 0xFF000000u | (uint32_t)rgb[3 * k] << 16 | (uint32_t)rgb[3 * k + 1] << 8 |
                                   rgb[3 * k + 2];
    glide_download_palette();
    return 1;
}

void glide_set_palette_range(const uint8_t *rgb, int32_t first, int32_t n)
{
    // A negative first skips the triples that would fall before entry 0. For example, first -2 and
    // n 10 skip 6 bytes and leave n 8 from entry 0.
    if (first < 0) {
        rgb += 3 * -(int64_t)first;
        n += first;
        first = 0;
    }
    // For example, first 10 and n 300 give n 246, ending at entry 255.
    if (n > 256 - first)
        n = 256 - first;
    if (n <= 0)
        return;
    for (int32_t k = 0; k < n; k++)
        glide_palette[first + k] =
            0xFF000000u | (uint32_t)rgb[3 * k] << 16 | (uint32_t)rgb[3 * k + 1] << 8 | rgb[3 * k + 2];
    // Only the changed entries go to the board; glide_palette still holds the whole table.
    grTexDownloadTablePartial(GR_TMU0, GR_TEXTABLE_PALETTE, glide_palette, first, first + n - 1);
}

void glide_set_fog()
{
    switch (view3d_settings.cloud_mode) {
    case CLOUD_FOG: glide_fog_for(FOG_DENSITY_FOG); break;
    case CLOUD_FOG_DENSE: glide_fog_for(FOG_DENSITY_DENSE); break;
    // Every other mode, 0 and 1 among them, gets the clear density.
    default: glide_fog_for(FOG_DENSITY_CLEAR); break;
    }
    grFogColorValue(FOG_COLOUR);
    grFogMode(GR_FOG_WITH_TABLE);
}

void glide_reload_terrain_textures(const uint8_t *texels)
{
    for (int32_t i = 0; i < TERRAIN_TEXTURES; i++) {
        tex_slot_record &s = tex_slot[TEX_SLOT_TERRAIN + i];
        // Skipped while a slot is empty, for example before glide_load_textures has run.
        if (s.info.data == nullptr)
            continue;
        // The new texels go into the set-up's own block and are sent again at the slot's unchanged
        // address.
        std::memcpy(s.info.data, texels + i * TERRAIN_TEXELS, TERRAIN_TEXELS);
        grTexDownloadMipMap(GR_TMU0, s.start_address, GR_MIPMAPLEVELMASK_BOTH, &s.info);
    }
}

void glide_shutdown()
{
    // Only slots below TEX_SLOT_OWNED hold blocks the set-up allocated. Each slot is cleared
    // afterwards, so a second call frees nothing twice.
    for (int32_t slot = 0; slot < TEX_SLOT_OWNED; slot++) {
        if (tex_slot[slot].info.data != nullptr)
            memory_free(tex_slot[slot].info.data, FXINIT_PATH, __LINE__);
        tex_slot[slot] = {};
    }
    grGlideShutdown();
}
