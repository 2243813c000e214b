// The 3D palette of the sample data: what each of the 256 entries is for,
// and the colours the datakit gives them. Every writer that picks a palette
// colour for the 3D world (textures, terrain, shapes, effect pictures, map
// symbols, cockpit art) takes it from here by role, never as a bare number.
//
// Where the entries come from when the game runs:
//   0-223    "3DPAL.RGB" (shapes folder) and "3dpal.rgb" (world folder)
//   71-134   "TERRAIN.RGB" of the war zone (the terrain ramps)
//   135-154  "FOG.RGB" / "FOGDULL.RGB" of the war zone (haze)
//   155-167  "CLEAR.RGB" / "OVERCAST.RGB" / "ABOVE.RGB" (sky gradient)
//   224-255  "COCKPITS\COCKPITS.RGB"
//
// Shading: the 3D palette builder gives each object colour group a shade
// ramp: colour first + k - 1 of a group drawn at shade level s is colour
// first + s * k / 256, so a group runs from dark (its first colour) to light
// (its last), and a face coloured with the group's last colour shades across
// the whole group. Single colours between the groups have no ramp: they
// draw the same at every shade (lamps, markings). The terrain ramps are
// shaded the same way within each ramp.
//
// The colour values are chosen for the sample data. The displays draw with
// some entries by role (the radar's contacts, the pages' texts, the map's
// symbols): those entries keep a colour that reads as that role.
#pragma once
#include <cstdint>

namespace palette_roles {

struct rgb {
    uint8_t r, g, b;
};

// A shaded run of palette entries, dark to light.
struct ramp {
    const char *name;
    int first;
    int count;
    rgb dark;  // colour of `first`
    rgb light; // colour of `first + count - 1`
};

// ---- Object colours (entries 0-70) ----

constexpr int TRANSPARENT = 0; // index 0 is see-through in every texture and effect picture
// Index 1 is white: the flight's texts over the world (the message line,
// the frame-rate line) and the displays' own row and landing header are
// drawn in colour 1 over a black outline.
constexpr int WHITE = 1;        // markings, numbers, stripes; the texts in colour 1
constexpr int BLACK = 4;

// The eight object colour groups, in the order of the palette builder's shade
// ramps (first, count): (2,2) (5,11) (17,11) (29,11) (41,7) (49,7) (57,6) (64,6).
enum object_group : int {
    GROUP_DARK = 0,   // 2-3: near black (tyres, intakes, shadows of panels)
    GROUP_GREY = 1,   // 5-15: neutral grey (aircraft skin, metal, smoke)
    GROUP_OLIVE = 2,  // 17-27: olive drab (army vehicles, tents)
    GROUP_TAN = 3,    // 29-39: sand camouflage, concrete buildings
    GROUP_RED = 4,    // 41-47: red (roofs, markings, enemy insignia)
    GROUP_BLUE = 5,   // 49-55: blue (ships' hulls, friendly insignia, canopy tint)
    GROUP_YELLOW = 6, // 57-62: yellow and orange (markings, hazard paint)
    GROUP_BROWN = 7,  // 64-69: brown (wood, earthworks, bunkers)
    OBJECT_GROUP_COUNT = 8
};

constexpr ramp object_groups[OBJECT_GROUP_COUNT] = {
    {"dark", 2, 2, {16, 16, 18}, {44, 44, 48}},
    {"grey", 5, 11, {36, 38, 42}, {206, 210, 214}},
    {"olive", 17, 11, {30, 36, 18}, {150, 160, 104}},
    {"tan", 29, 11, {60, 48, 30}, {232, 212, 164}},
    {"red", 41, 7, {64, 12, 10}, {236, 72, 56}},
    {"blue", 49, 7, {14, 24, 64}, {90, 140, 230}},
    {"yellow", 57, 6, {120, 80, 8}, {255, 226, 60}},
    {"brown", 64, 6, {40, 24, 12}, {156, 110, 64}},
};

// The colour of an object group at brightness k (0 darkest .. count - 1).
constexpr int object_colour(object_group group, int k) { return object_groups[group].first + k; }
// The group's lightest colour: a face in it shades over the whole group.
constexpr int object_colour_lit(object_group group)
{
    return object_groups[group].first + object_groups[group].count - 1;
}

// Single colours: drawn the same at every shade level.
struct single {
    const char *name;
    int index;
    rgb colour;
};
constexpr int CANOPY = 16;      // canopy glass
constexpr int LAMP_YELLOW = 28; // runway and approach lights
constexpr int LAMP_RED = 40;    // port navigation light, obstruction lights
constexpr int LAMP_GREEN = 48;  // starboard navigation light, threshold lights
constexpr int LAMP_WHITE = 56;  // landing lights, strobes
constexpr int GLOW_ORANGE = 63; // engine exhaust, afterburner
constexpr int MATT_BLACK = 70;  // gun muzzles, radomes' seams

constexpr single singles[] = {
    {"black", BLACK, {0, 0, 0}},
    {"white", WHITE, {240, 240, 236}},
    {"canopy", CANOPY, {40, 60, 86}},
    {"lamp yellow", LAMP_YELLOW, {255, 236, 150}},
    {"lamp red", LAMP_RED, {255, 40, 32}},
    {"lamp green", LAMP_GREEN, {40, 255, 90}},
    {"lamp white", LAMP_WHITE, {250, 250, 255}},
    {"glow orange", GLOW_ORANGE, {255, 140, 30}},
    {"matt black", MATT_BLACK, {8, 8, 8}},
};

// ---- Terrain (entries 71-134, "TERRAIN.RGB") ----

// The five terrain ramps, dark to light; each zone colours them its own way.
enum terrain_ramp : int {
    TERRAIN_WATER = 0,    // 71-82: sea, lakes, rivers
    TERRAIN_GRASS = 1,    // 83-98: grass, fields, farmland
    TERRAIN_FOREST = 2,   // 99-114: forest, scrub, dark fields
    TERRAIN_EARTH = 3,    // 115-126: sand, earth, bare rock
    TERRAIN_CONCRETE = 4, // 127-134: concrete, towns, grey rock, snow
    TERRAIN_RAMP_COUNT = 5
};
constexpr int TERRAIN_FIRST = 71;
constexpr int TERRAIN_COUNT = 64;
constexpr int terrain_ramp_first[TERRAIN_RAMP_COUNT] = {71, 83, 99, 115, 127};
constexpr int terrain_ramp_count[TERRAIN_RAMP_COUNT] = {12, 16, 16, 12, 8};
constexpr int terrain_colour(terrain_ramp r, int k) { return terrain_ramp_first[r] + k; }

// A feature in colour 255 is hazed as this water colour by the software
// renderer; features in the concrete ramp's first colour (127) stand for
// untextured ground.
constexpr int WATER_HAZE_COLOUR = 79;
constexpr int UNTEXTURED_GROUND = 127;

// The near classes of the post file (cell flags): the software renderer
// draws class c with a dithered pair of terrain colours, the map view with a
// map colour. Each ground kind picks the class whose colours fit it.
enum near_class : int {
    CLASS_GRASS = 0,    // pair 90, 89
    CLASS_FIELDS = 1,   // pair 86, 85
    CLASS_FOREST = 2,   // pair 106, 105
    CLASS_SCRUB = 3,    // pair 114, 113
    CLASS_SAND = 4,     // pair 123, 122
    CLASS_WATER = 5,    // pair 82, 81
    CLASS_CONCRETE = 6, // pair 134, 133
};

// ---- Haze (135-154), sky (155-167), stars, effects and sun (168-191) ----

constexpr int HAZE_FIRST = 135; // 135-138 the far quarter of the fog band
constexpr int HAZE_COUNT = 20;  // then 139-142 grass, 143-146 forest, 147-150 earth, 151-154 others
constexpr int SKY_FIRST = 155;  // 155 darkest, 156 top of the sky .. 166, 167 the horizon
constexpr int SKY_COUNT = 13;
constexpr int SKY_TOP = 156;
constexpr int SKY_HORIZON = 166; // also the board's fog colour
constexpr int STAR_FIRST = 168;  // 168 + brightness class 0..4
constexpr int STAR_COUNT = 5;
// The fire ramp of the explosion pictures, embers .. white hot, runs over
// 173-190 but for 179, the radar's grey (neutral and far contacts). The
// engine glow runs between entries 180 (its base) and 178 (its tip), two
// neighbouring reds of the ramp.
constexpr int FIRE_FIRST = 173;
constexpr int FIRE_LAST = 190;
constexpr int RADAR_GREY = 179;
constexpr int FIRE_COUNT = FIRE_LAST - FIRE_FIRST; // the entries of 173-190 less 179
constexpr int GLOW_TIP = 178, GLOW_BASE = 180;
constexpr int SUN = 191;         // sun and moon disc

// The palette entry of fire step k (0 embers .. FIRE_COUNT - 1 white hot).
constexpr int fire_entry(int k) { return FIRE_FIRST + k + (FIRE_FIRST + k >= RADAR_GREY ? 1 : 0); }
// Whether a palette entry is one of the fire ramp's.
constexpr bool is_fire_entry(int index) { return index >= FIRE_FIRST && index <= FIRE_LAST && index != RADAR_GREY; }

constexpr rgb star_colours[STAR_COUNT] = {
    {255, 255, 255}, {224, 228, 240}, {188, 192, 208}, {150, 154, 170}, {116, 118, 132},
};
// The fire ramp runs through the colours of a flame, evenly spaced over its
// entries: embers, deep red, red, orange, amber, yellow, white hot.
constexpr int FIRE_STOP_COUNT = 7;
constexpr rgb fire_stops[FIRE_STOP_COUNT] = {
    {70, 14, 8}, {150, 24, 6}, {215, 50, 8}, {250, 110, 16}, {255, 170, 40}, {255, 220, 90}, {255, 250, 215},
};
// The colour of fire step k (0 embers .. FIRE_COUNT - 1 white hot).
inline rgb fire_colour(int k)
{
    const double pos = (double)k * (FIRE_STOP_COUNT - 1) / (FIRE_COUNT - 1);
    const int a = pos >= FIRE_STOP_COUNT - 1 ? FIRE_STOP_COUNT - 2 : (int)pos;
    const double t = pos - a;
    auto mix = [&](uint8_t x, uint8_t y) { return (uint8_t)(x + (y - x) * t + 0.5); };
    const rgb &lo = fire_stops[a], &hi = fire_stops[a + 1];
    return {mix(lo.r, hi.r), mix(lo.g, hi.g), mix(lo.b, hi.b)};
}
constexpr rgb sun_colour = {255, 255, 224};
// Between the friendly contacts' grey 217 and the text 222, so that a
// friend, a neutral and a far contact tell apart on the radar; a little
// above the cloud fade's grey (187), which moves 2-191 but not the greys
// 208-223: inside and under a cloud layer 179 stays between 187 and itself,
// as far from 217 as by day.
constexpr rgb radar_grey = {192, 192, 192};

// ---- Map colours (192-207) ----

constexpr int MAP_SEA = 192;          // the map's background (sea and everything under features)
constexpr int MAP_GRASS = 193;        // 193, 194 the two triangles of a grass cell
constexpr int MAP_FOREST = 195;       // 195, 196
constexpr int MAP_SAND = 197;         // 197, 198
constexpr int MAP_CONTOUR = 199;
constexpr int MAP_TOWN = 200;         // concrete cells; also the line colour of features 111, 127
constexpr int MAP_RIVER = 201;
constexpr int MAP_ROAD = 202;         // the line colour of features in colour 11
constexpr int MAP_FIXED_203 = 203;    // the palette builder sets it to (0x40, 0x40, 0x80)
// The radar's enemy contacts and the display pages' warnings: a red that
// stands apart from the greys 208-223, which draw the pages' texts and the
// friendly contacts.
constexpr int ENEMY_WARNING = 204;
// Ground-object symbols by side. 205 is also the pages' flag carrier, and
// 207 (neutral) draws the approach cones and, under night vision, the map
// page's texts, the route and the enemy contacts. Night vision shows 192-255
// as their luminance in blue-green and fades 192-207 (not the greys) towards
// (0, 127, 127) as the light goes: 207 is a magenta of luminance about 100,
// between the pages' background 208 and the friendly 217 in the look at
// every light level, and by day a colour apart from the map's, the greys,
// the friendly blue 205 and the enemy red 206.
constexpr int MAP_SIDE_FRIEND = 205;
constexpr int MAP_SIDE_ENEMY = 206;
constexpr int MAP_SIDE_NEUTRAL = 207;

constexpr single map_colours[] = {
    {"map sea", MAP_SEA, {40, 76, 132}},         {"map grass", MAP_GRASS, {112, 150, 76}},
    {"map grass 2", 194, {104, 142, 70}},        {"map forest", MAP_FOREST, {60, 104, 52}},
    {"map forest 2", 196, {54, 96, 48}},         {"map sand", MAP_SAND, {196, 172, 116}},
    {"map sand 2", 198, {186, 162, 108}},        {"map contour", MAP_CONTOUR, {92, 64, 36}},
    {"map town", MAP_TOWN, {150, 150, 150}},     {"map river", MAP_RIVER, {70, 120, 200}},
    {"map road", MAP_ROAD, {210, 90, 40}},       {"map fixed", MAP_FIXED_203, {0x40, 0x40, 0x80}},
    {"enemy and warning", ENEMY_WARNING, {255, 64, 40}}, {"map friend", MAP_SIDE_FRIEND, {40, 90, 255}},
    {"map enemy", MAP_SIDE_ENEMY, {240, 40, 30}}, {"map neutral", MAP_SIDE_NEUTRAL, {224, 16, 212}},
};

// ---- Greys (208-223) ----

// The sixteen greys, dark to light; the sensor pictures remap every colour
// onto them. The displays draw with them by role: 208 the pages'
// background and the HUD at night, 211 the scan limits, 215 ground contacts
// and noise, 217 friendly contacts, dim text and route lines, 218 the
// trail, 219 list text, 222 normal text and the designation, 223 the HUD by
// day.
//
// The darkness and cloud fades leave them alone. At night the darkness
// fade takes the world's colours (2-167) to at most 21, so 208 stands 41
// above the darkened world and the night HUD shows; 217 stays 27 below the
// cloud fade's grey (187), towards which 179 moves; and the steps widen
// towards the top, so that the texts 219-222 stand apart from 179 and 217.
constexpr int GREY_FIRST = 208;
constexpr int GREY_COUNT = 16;
constexpr uint8_t grey_levels[GREY_COUNT] = {62, 72, 82, 92, 102, 113, 124, 136,
                                             148, 160, 173, 185, 199, 212, 226, 240};
constexpr rgb grey_colour(int index)
{
    const uint8_t v = grey_levels[index - GREY_FIRST];
    return {v, v, v};
}

// ---- Cockpit (224-255, "COCKPITS\COCKPITS.RGB") ----

constexpr int COCKPIT_FIRST = 224;
constexpr int COCKPIT_COUNT = 32;
constexpr int COCKPIT_CLEAR = 224;          // see-through parts of the cockpit art
constexpr int COCKPIT_ATTITUDE_SKY = 226;
constexpr int COCKPIT_ATTITUDE_GROUND = 230;
constexpr int COCKPIT_TRANSLUCENT = 232;    // the see-through colour of glass faces
constexpr int COCKPIT_MARKS = 240;          // dial marks and figures
constexpr int COCKPIT_NEEDLES = 241;
constexpr int COCKPIT_STANDBY_SKY = 242;
constexpr int COCKPIT_SECOND_NEEDLE = 249;  // also the UI face colour while the front end shows
constexpr int COCKPIT_WHITE = 255;

// The 32 cockpit colours, entry 224 first. 233-239 are the panel greys,
// 243-245 the HUD greens, 246-252 the UI colours (the UI's default table,
// with 249 the second needle's amber), 253 and 254 the pointer's black and
// white.
constexpr rgb cockpit_colours[COCKPIT_COUNT] = {
    {0, 0, 0},       {34, 36, 38},    {70, 130, 210},  {96, 150, 220},  {120, 170, 226}, // 224-228
    {150, 104, 60},  {126, 86, 48},   {104, 70, 38},   {150, 176, 196}, {24, 26, 28},    // 229-233
    {40, 42, 44},    {56, 58, 62},    {74, 76, 80},    {94, 96, 100},   {118, 120, 124}, // 234-238
    {144, 146, 150}, {244, 244, 236}, {255, 250, 200}, {90, 160, 230},  {40, 140, 60},   // 239-243
    {70, 200, 90},   {120, 255, 140}, {66, 97, 100},   {76, 112, 116},  {135, 169, 171}, // 244-248
    {240, 170, 40},  {178, 203, 204}, {255, 255, 255}, {0, 127, 127},   {0, 0, 0},       // 249-253
    {255, 255, 255}, {255, 255, 255},                                                    // 254-255
};

} // namespace palette_roles

namespace palette_roles {

// A war zone's own colours: its five terrain ramps ("TERRAIN.RGB") and the
// haze its far ground fades into (the sky's horizon colour, "FOG.RGB"; a
// duller grey for "FOGDULL.RGB").
struct terrain_palette {
    ramp ramps[TERRAIN_RAMP_COUNT];
    rgb haze;
    rgb dull_haze;
};

} // namespace palette_roles
