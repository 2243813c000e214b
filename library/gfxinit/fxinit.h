// The 3D board's set-up: at start-up the program opens the board, sets gamma
// and fog, loads every texture the 3D world uses into the board's texture
// memory as a numbered texture slot and downloads the 256-entry texture
// palette; at the end it frees the texel copies and closes the board.
//
// Slots, packed one after another from the lowest texture address:
//   0-193    "TEXT64.RAW" of the world folder, 64 x 64, one palette index a texel
//   194-201  "SMOKE1.BMP".."SMOKE8.BMP" of the shapes folder, 32 x 32
//   202-233  "GNDEXP1".."GNDEXP32", 64 wide, 32 high
//   234-265  "NEWGND1".."NEWGND32", 64 x 32
//   266-285  "AIREXP1".."AIREXP20", 64 x 64
//   286-305  "AIREXL1".."AIREXL20", 64 x 64
//   306-325  "FLKEXP1".."FLKEXP20", 64 x 64
//   326-368  the shape database's non-empty object textures, in order
// The effect pictures are bare palette indexes; each becomes a texel with the
// index in its low byte and alpha 0xFF (0 where the index is 0: clear).
//
// Every failure of the set-up (no board, no window, a file missing or too
// short, no memory, texture memory used up) closes the board and ends the
// program with exit code -1 after a line on standard error saying why.
#pragma once
#include <cstdint>

#include "library/3dvisual/scene.h"
#include "platform/board/glide.h"

constexpr int32_t TEX_SLOT_COUNT = 369;

enum : int32_t {
    TEX_SLOT_TERRAIN = 0,      // 194 terrain textures
    TEX_SLOT_SMOKE = 194,      // 8
    TEX_SLOT_GROUND_BLAST = 202, // 32 "GNDEXP"
    TEX_SLOT_NEW_GROUND = 234, // 32 "NEWGND"
    TEX_SLOT_AIR_BLAST = 266,  // 20 "AIREXP"
    TEX_SLOT_AIR_LARGE = 286,  // 20 "AIREXL"
    TEX_SLOT_FLAK = 306,       // 20 "FLKEXP"
    TEX_SLOT_OBJECTS = 326,    // 43 object textures
    TEX_SLOT_OBJECT_COUNT = 43,
    TEX_SLOT_OWNED = 326,      // slots below this hold copies the set-up owns
};

struct tex_slot_record {
    GrTexInfo info; // levels, aspect, format and texels; data null: the slot is empty
    uint32_t start_address;
};
extern tex_slot_record tex_slot[TEX_SLOT_COUNT];

// The texture palette as last downloaded: 0xFF000000 | r << 16 | g << 8 | b.
extern uint32_t glide_palette[256];

// The game's world set-up record: flags 2, shapes folder "3DDATA\", world
// folder "KOREA.WZ\" until the war-zone selection writes the chosen zone's
// folder, no mission layer. The board set-up reads its two folders, so the
// war-zone selection runs first.
extern world3d_setup game_world_setup;

// Opens the board on the program's window (640 x 480, two colour buffers and
// an auxiliary one), gamma 0.8, the fog table of density 0.000035 in colour
// 0xDAE3E4, then glide_load_textures.
void glide_init();
// Fills and downloads every slot and the palette, then sets the texture
// state: alpha test "greater than 0", bilinear filtering, clamped
// coordinates, nearest mipmap, texture colour and alpha as they are.
void glide_load_textures();
// Loads RGB triples of a file (at most 768 bytes of it) into entries
// first..last and downloads the whole table; entries the file has no
// triple for keep their values. Returns 1.
int32_t glide_load_palette_file(const char *path, int32_t first, int32_t last);
// Converts n triples into entries first..first + n - 1 (cut to 0..255) and
// downloads just those.
void glide_set_palette_range(const uint8_t *rgb, int32_t first, int32_t n);
// The fog table for the active cloud mode: density 0.000035 for modes 0 and
// 1, 0.00035 for mode 2, 0.0035 for mode 3.
void glide_set_fog();
// Copies a new set of 194 terrain textures (64 x 64 each) into slots
// 0-193 and downloads them; nothing when the board holds no textures.
void glide_reload_terrain_textures(const uint8_t *texels);
// Frees the texel copies of slots 0-325 and closes the board.
void glide_shutdown();
