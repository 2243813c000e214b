// The object textures of the sample data ("3DDATA\OBJTEXT.BIN"): what each
// of the 43 textures shows. A textured face names its texture by entry
// (2, 8, 14, ...: entry 2 + 6k is texture k, board slot 326 + k). Colour 0
// is see-through in the transparent modes. The pictures are chosen for the
// sample data.
#pragma once
#include <cstdint>

namespace objtext_roles {

constexpr int32_t TEXTURE_COUNT = 43;
constexpr int32_t entry(int32_t k) { return 2 + 6 * k; }

enum texture : int32_t {
    PANELS = entry(0),          // grey aircraft skin with panel lines
    CAMO_GREEN = entry(1),      // olive and brown camouflage
    CAMO_DESERT = entry(2),     // tan and brown camouflage
    WINDOWS = entry(3),         // office windows on grey concrete
    BRICK = entry(4),           // red-brown brick courses
    CORRUGATED = entry(5),      // ribbed metal (hangars, sheds)
    CONCRETE = entry(6),        // runway concrete slabs
    TRACKS = entry(7),          // tank track links, gaps see-through
    ROOF_TILES = entry(8),      // red roof tiles
    ROUNDEL = entry(9),         // blue and white roundel, corners see-through
    RED_STAR = entry(10),       // red star, see-through around it
    DECK = entry(11),           // ship deck plates
    WATERLINE = entry(12),      // hull above a red boot-top
    FOLIAGE = entry(13),        // leaves with see-through holes
    ROTOR_BLUR = entry(14),     // a turning rotor: blade streaks, see-through between
    LATTICE = entry(15),        // steel lattice (masts, fences), see-through
    NUMBER_36 = entry(16),      // runway numbers
    NUMBER_18 = entry(17),
    NUMBER_09 = entry(18),
    NUMBER_27 = entry(19),
    STRIPES = entry(20),        // runway threshold stripes
    SANDBAGS = entry(21),
    STONE = entry(22),          // stone walls (villages, forts)
    PLANKS = entry(23),         // wooden planks
    CAMO_NET = entry(24),       // netting, see-through
    FLAG_RED = entry(25),
    FLAG_BLUE = entry(26),
    HELIPAD = entry(27),        // an H in a circle
    EARTH = entry(28),          // crater earth
    SCORCH = entry(29),         // a scorched patch, edges see-through
    CANOPY_FRAME = entry(30),   // canopy frame, panes see-through
    TYRE = entry(31),           // wheels
    GRILLE = entry(32),         // vents and radiator grilles
    TILED_ROOF_GREEN = entry(33), // green glazed roof (mosques)
    MUD_WALL = entry(34),       // mud brick (village houses)
    RAIL_WAGON = entry(35),     // ribbed wagon sides
    HAZARD = entry(36),         // yellow and black hazard stripes
    SHUTTERS = entry(37),       // warehouse doors
    GRASS_ROOF = entry(38),     // turf on bunkers and shelters
    RUST = entry(39),           // rusty steel (tankers, derricks)
    COAL = entry(40),           // heaped coal
    GRAIN = entry(41),          // grain and silos
    SIGNS = entry(42),          // painted signs and numbers on buildings
};

} // namespace objtext_roles
