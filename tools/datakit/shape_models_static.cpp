// Scenery of the sample data: buildings and their rubble, towers, tanks,
// hangars, radars, trees, craters and marks, roads and runways, bridges,
// walls, tents, flags, the ILS beacon and town blocks.
#include <cmath>

#include "tools/datakit/shape_models.h"

namespace shape_models {

using namespace palette_roles;
using namespace shape_kit;
namespace tr = objtext_roles;

namespace {

// A map outline of a rectangle (units of 16 world units: one shape unit).
void rect_outline(shape_text &s, int32_t half_w, int32_t half_d)
{
    // The outline uses the four corners in order: (-w,-d), (w,-d), (w,d), (-w,d).
    s.outline({-half_w, -half_d, half_w, -half_d, half_w, half_d, -half_w, half_d});
}

} // namespace

void building(shape_text &s, const building_spec &b)
{
    s.attr("flags shadow solid");
    s.attr("map symbol");
    int32_t hw = ft(b.width / 2), hd = ft(b.depth / 2), h = ft(b.height);
    rect_outline(s, hw, hd);
    int32_t colour = lit_colour(b.colour);
    // A texture index below 0 means plain colour with no texture.
    look walls = b.wall_texture >= 0 ? lit_tex(colour, lit_colour(GROUP_DARK), b.wall_texture) : lit(colour);
    look roof = b.roof_texture >= 0 ? lit_tex(lit_colour(GROUP_RED), colour, b.roof_texture) : lit(mid_colour(b.colour));
    // A flat roof (0) keeps the walls at full height. Any other roof kind stops them at 3/4 of the
    // height, leaving the top quarter for the roof. For example, h 40 gives eaves at 30.
    int32_t eaves = b.roof == 0 ? h : h * 3 / 4;
    // The box top takes the roof look and its sides take the wall look.
    box(s, {-hw, -hd, 0}, {hw, hd, eaves}, roof, walls);
    if (b.roof == 1) {
        // A pitched roof along the longer side.
        pt c{0, 0, eaves};
        // The ridge runs along the longer side. Its two slopes meet at height h over the middle,
        // and the two short ends get triangular gables in the wall look.
        if (hw >= hd) {
            s.face(roof, {{-hw, -hd, eaves}, {hw, -hd, eaves}, {hw, 0, h}, {-hw, 0, h}}, c);
            s.face(roof, {{-hw, hd, eaves}, {hw, hd, eaves}, {hw, 0, h}, {-hw, 0, h}}, c);
            s.face(walls, {{-hw, -hd, eaves}, {-hw, hd, eaves}, {-hw, 0, h}}, c);
            s.face(walls, {{hw, -hd, eaves}, {hw, hd, eaves}, {hw, 0, h}}, c);
        } else {
            s.face(roof, {{-hw, -hd, eaves}, {-hw, hd, eaves}, {0, hd, h}, {0, -hd, h}}, c);
            s.face(roof, {{hw, -hd, eaves}, {hw, hd, eaves}, {0, hd, h}, {0, -hd, h}}, c);
            s.face(walls, {{-hw, -hd, eaves}, {hw, -hd, eaves}, {0, -hd, h}}, c);
            s.face(walls, {{-hw, hd, eaves}, {hw, hd, eaves}, {0, hd, h}}, c);
        }
    } else if (b.roof == 2) {
        // The round roof narrows from the smaller half side r to r/3, from the eaves up to h, over
        // eight sides.
        int32_t r = std::min(hw, hd);
        cylinder_z(s, 0, 0, r, r / 3, eaves, h, 8, gouraud_tex(colour, lit_colour(GROUP_BLUE), tr::TILED_ROOF_GREEN),
                   lit(colour), radial({0, 0, eaves}));
    }
}

void rubble(shape_text &s, double width, double depth, double height)
{
    s.attr("flags solid");
    int32_t hw = ft(width / 2), hd = ft(depth / 2), h = ft(height);
    int32_t grey = lit_colour(GROUP_GREY), brown = lit_colour(GROUP_BROWN);
    // The low mound fills the whole footprint to a third of the height.
    frustum(s, {-hw, -hd, 0}, {hw, hd, h / 3}, hw / 4, hd / 4, lit2(grey, brown), lit(brown));
    // A wall stub at the (-x,-y) corner reaches full height, and a block at the (+x,+y) corner
    // reaches 2/3 of the height.
    box(s, {-hw, -hd, 0}, {-hw + hw / 3, -hd + hd / 4, h}, lit(grey), lit_tex(grey, brown, tr::BRICK));
    box(s, {hw / 2, hd / 3, 0}, {hw, hd, h * 2 / 3}, lit(grey), lit(grey));
    // Two dark points are scattered on top of the mound.
    s.face_names(lit_points(lit_colour(GROUP_DARK)), {s.vertex({0, 0, h / 3}), s.vertex({hw / 3, -hd / 3, h / 3})});
}

void tower(shape_text &s, double radius_bottom, double radius_top, double height, object_group g, int32_t sides,
           bool lattice)
{
    s.attr("flags shadow solid");
    s.attr("map symbol");
    int32_t r0 = ft(radius_bottom), r1 = ft(radius_top), h = ft(height);
    // The map outline is the square around the bottom radius.
    s.outline({-r0, -r0, r0, -r0, r0, r0, -r0, r0});
    if (lattice) {
        // The lattice kind always has four sides, whatever sides is, and a red lamp 8 units above
        // its top.
        cylinder_z(s, 0, 0, r0, r1, 0, h, 4, tex_trans(lit_colour(g), lit_colour(GROUP_DARK), tr::LATTICE),
                   lit(lit_colour(g)));
        s.face_names(points(LAMP_RED), {s.vertex({0, 0, h + 8})});
    } else {
        cylinder_z(s, 0, 0, r0, r1, 0, h, sides, gouraud(lit_colour(g)), lit(mid_colour(g)), radial_z({0, 0, 0}));
    }
}

void storage_tank(shape_text &s, double radius, double height, bool sphere)
{
    s.attr("flags shadow solid");
    s.attr("map symbol");
    int32_t r = ft(radius), h = ft(height);
    s.outline({-r, -r, r, -r, r, r, -r, r});
    if (sphere) {
        // The centre of the ball is one radius below the top height. Two bands narrow from r to
        // 0.7 r above and below it, which gives the top at c + 0.7 r.
        int32_t c = h - r;
        cylinder_z(s, 0, 0, r * 7 / 10, r, c - r * 7 / 10, c, 10, gouraud(lit_colour(GROUP_GREY)), lit(1), radial({0, 0, c}));
        cylinder_z(s, 0, 0, r, r * 7 / 10, c, c + r * 7 / 10, 10, gouraud(lit_colour(GROUP_GREY)),
                   lit(lit_colour(GROUP_GREY)), radial({0, 0, c}));
        for (int32_t k = 0; k < 4; k++) {
            // The four legs go to the corners (±r/2, ±r/2): k = 0 gives (-,-), 1 gives (+,-), 2
            // gives (-,+) and 3 gives (+,+). They reach from the ground up to the centre of the
            // ball.
            int32_t x = (k % 2 ? 1 : -1) * r / 2, y = (k / 2 ? 1 : -1) * r / 2;
            box(s, {x - 4, y - 4, 0}, {x + 4, y + 4, c}, lit(lit_colour(GROUP_GREY)), lit(lit_colour(GROUP_GREY)));
        }
    } else {
        cylinder_z(s, 0, 0, r, r, 0, h, 12, gouraud2(lit_colour(GROUP_GREY), WHITE), lit(mid_colour(GROUP_GREY)),
                   radial_z({0, 0, 0}));
    }
}

void hangar(shape_text &s, double width, double depth, double height, bool hardened)
{
    s.attr("flags shadow solid");
    s.attr("map symbol");
    int32_t hw = ft(width / 2), hd = ft(depth / 2), h = ft(height);
    rect_outline(s, hw, hd);
    // An arched roof along y: the section is half an octagon.
    std::vector<std::pair<int32_t, int32_t>> arch = {{-hw, 0}, {-hw, h / 2}, {-hw * 2 / 3, h * 9 / 10}, {0, h},
                                                     {hw * 2 / 3, h * 9 / 10}, {hw, h / 2}, {hw, 0}};
    // Both kinds use the same arch and only the covering changes. The hardened one is grass-roofed
    // with textured shutters at the ends.
    if (hardened)
        prism_y(s, arch, -hd, hd, 1.0, 0, lit_tex(lit_colour(GROUP_OLIVE), lit_colour(GROUP_BROWN), tr::GRASS_ROOF),
                lit_tex(lit_colour(GROUP_GREY), lit_colour(GROUP_DARK), tr::SHUTTERS));
    else
        prism_y(s, arch, -hd, hd, 1.0, 0, lit_tex(lit_colour(GROUP_GREY), lit_colour(GROUP_DARK), tr::CORRUGATED),
                tex(mid_colour(GROUP_GREY), lit_colour(GROUP_DARK), tr::SHUTTERS));
}

void radar_site(shape_text &s, double size, bool mast)
{
    // A cabin and an antenna that turns with the state bits (bits 0-1: four
    // headings).
    s.attr("flags shadow solid");
    s.attr("map symbol");
    // The cabin is a cube of half size on each side, so its height equals half.
    int32_t half = ft(size / 2), h = ft(size / 2);
    rect_outline(s, half, half);
    box(s, {-half, -half, 0}, {half, half, h}, lit(lit_colour(GROUP_TAN)), lit_tex(lit_colour(GROUP_TAN), lit_colour(GROUP_DARK), tr::SIGNS));
    int32_t base = h;
    if (mast) {
        cylinder_z(s, 0, 0, half / 2, half / 4, h, h * 3, 4, tex_trans(lit_colour(GROUP_GREY), lit_colour(GROUP_DARK), tr::LATTICE),
                   lit(lit_colour(GROUP_GREY)));
        // The mast raises the antenna base to three times the cabin height.
        base = h * 3;
    }
    int32_t span = ft(size * 0.8), dish = ft(size / 4);
    // Four cases follow, one for each heading k, at angle k·45°: 0°, 45°, 90° and 135°.
    s.stream("select 3 0");
    for (int32_t k = 0; k < 4; k++) {
        s.stream("case");
        double a = 3.14159265358979 / 4 * k;
        // (cx, cy) is the end of the half span along the heading, and (dx, dy) is an ft(1) lean
        // across it. For example, k = 0 gives cx = span, cy = 0, dx = 0 and dy = ft(1).
        int32_t cx = (int32_t)std::lround(span * std::cos(a)), cy = (int32_t)std::lround(-span * std::sin(a));
        int32_t dx = (int32_t)std::lround(ft(1) * std::sin(a)), dy = (int32_t)std::lround(ft(1) * std::cos(a));
        plate(s, {{-cx, -cy, base}, {cx, cy, base}, {cx + dx, cy + dy, base + dish}, {-cx + dx, -cy + dy, base + dish}},
              lit_stipple4(lit_colour(GROUP_GREY)), lit_stipple4(lit_colour(GROUP_GREY)));
        // The feed line runs from the base out to three times the lean, halfway up the dish.
        s.face_names(lit_lines(lit_colour(GROUP_DARK)), {s.vertex({0, 0, base}), s.vertex({dx * 3, dy * 3, base + dish / 2})});
    }
    s.stream("end");
}

void tree(shape_text &s, double height, double radius, int32_t kind)
{
    // The trunk is a quarter of the height and ft(1) square. Every kind except scrub starts its
    // crown at the trunk top.
    int32_t h = ft(height), r = ft(radius), trunk = h / 4;
    int32_t brown = lit_colour(GROUP_BROWN), green = lit_colour(GROUP_OLIVE);
    box(s, {-ft(0.5), -ft(0.5), 0}, {ft(0.5), ft(0.5), trunk}, lit(brown), lit(brown));
    switch (kind) {
    case 0: // a fir
        cylinder_z(s, 0, 0, r, 0, trunk, h, 6, gouraud(green), lit(green), radial_z({0, 0, 0}));
        break;
    case 1: // a broad tree: leaves with gaps
        // The broad crown is two see-through bands: it widens to r at mid-crown, then narrows to
        // r/2 at the top.
        cylinder_z(s, 0, 0, r * 2 / 3, r, trunk, (trunk + h) / 2, 6, lit_tex_trans(green, brown, tr::FOLIAGE),
                   lit(green));
        cylinder_z(s, 0, 0, r, r / 2, (trunk + h) / 2, h, 6, lit_tex_trans(green, brown, tr::FOLIAGE),
                   lit_tex_trans(green, brown, tr::FOLIAGE));
        break;
    case 2: // scrub: a low tuft, stippled
        // Scrub starts at the ground and hides the trunk.
        cylinder_z(s, 0, 0, r, r / 2, 0, h, 5, lit_stipple2(green), lit_stipple2(green));
        break;
    default: // a palm-like tuft
        cylinder_z(s, 0, 0, r / 4, r, trunk, h, 5, stipple4(mid_colour(GROUP_OLIVE)), flat(mid_colour(GROUP_OLIVE)));
        break;
    }
}

void crater(shape_text &s, double radius, double depth, bool splash)
{
    int32_t r = ft(radius), d = ft(depth);
    int32_t brown = lit_colour(GROUP_BROWN);
    if (splash) {
        // A scorch on the ground, and while the mark is new (state bit 0) the
        // flash and the thrown spray.
        s.face(tex_trans(BLACK, object_colour(GROUP_DARK, 0), tr::SCORCH), {{-r, -r, 1}, {r, -r, 1}, {r, r, 1}, {-r, r, 1}},
               {0, 0, -8});
        // The flash and spray are drawn only inside this state block, which closes at end.
        s.stream("ifstate 1");
        cylinder_z(s, 0, 0, r / 2, r, 0, d, 6, glass_soft(), flat(LAMP_YELLOW));
        s.face_names(points(WHITE), {s.vertex({0, 0, d})});
        s.stream("end");
        return;
    }
    // A rim standing d above the ground around a dark pit.
    s.attr("flags solid");
    std::vector<pt> outer, inner;
    for (int32_t i = 0; i < 8; i++) {
        // The half-step angle puts the eight corners at 22.5° + 45°·i, so no edge faces an axis
        // straight on.
        double a = 2 * 3.14159265358979 * (i + 0.5) / 8;
        outer.push_back({(int32_t)std::lround(r * std::sin(a)), (int32_t)std::lround(r * std::cos(a)), 0});
        // The inner ring is at 0.7 r and raised by d, which makes the rim.
        inner.push_back({(int32_t)std::lround(r * 0.7 * std::sin(a)), (int32_t)std::lround(r * 0.7 * std::cos(a)), d});
    }
    for (int32_t i = 0; i < 8; i++) {
        // j wraps from 7 back to 0, which closes the ring.
        int32_t j = (i + 1) % 8;
        s.face(lit(brown), {outer[(size_t)i], outer[(size_t)j], inner[(size_t)j], inner[(size_t)i]}, {0, 0, -ft(10)});
    }
    // The pit floor is the inner ring itself.
    s.face(tex(object_colour(GROUP_BROWN, 1), BLACK, tr::EARTH), inner, {0, 0, -ft(10)});
}

void ground_patch(shape_text &s, double width, double length, int32_t texture, int32_t colour)
{
    // Flat on the ground: its box's top is 0, so the depth list draws it
    // before everything else.
    int32_t hw = ft(width / 2), hl = ft(length / 2);
    std::vector<pt> ring = {{-hw, -hl, 0}, {hw, -hl, 0}, {hw, hl, 0}, {-hw, hl, 0}};
    // A texture below 0 gives plain colour, the same as in building().
    if (texture >= 0)
        s.face(lit_tex(colour, lit_colour(GROUP_GREY), texture), ring, {0, 0, -8});
    else
        s.face(lit(colour), ring, {0, 0, -8});
}

void bridge(shape_text &s, double length, double width, double height, bool rail)
{
    s.attr("flags shadow receive solid");
    s.attr("map symbol");
    int32_t hl = ft(length / 2), hw = ft(width / 2), h = ft(height);
    rect_outline(s, hw, hl);
    // The deck slab is ft(3) thick under the road height h. Its top is planked for rail and
    // concrete otherwise.
    box(s, {-hw, -hl, h - ft(3)}, {hw, hl, h}, lit_tex(lit_colour(GROUP_GREY), lit_colour(GROUP_DARK), rail ? tr::PLANKS : tr::CONCRETE),
        lit(lit_colour(GROUP_GREY)), true);
    // The three piers sit at y -2/3 hl, 0 and 2/3 hl, ft(4) thick and half the deck's width. They
    // reach up to the slab's underside.
    for (int32_t k = -1; k <= 1; k++)
        box(s, {-hw / 2, k * hl * 2 / 3 - ft(2), 0}, {hw / 2, k * hl * 2 / 3 + ft(2), h - ft(3)},
            lit(lit_colour(GROUP_GREY)), lit(lit_colour(GROUP_GREY)));
    // A railing line runs along each long edge, ft(3) above the deck.
    for (int32_t side = -1; side <= 1; side += 2)
        s.face_names(lit_lines(lit_colour(GROUP_DARK)), {s.vertex({side * hw, -hl, h + ft(3)}), s.vertex({side * hw, hl, h + ft(3)})});
}

void wall(shape_text &s, double length, double height, double thickness, int32_t texture)
{
    s.attr("flags solid");
    // The half thickness is at least 2, so a very thin wall still has two faces apart.
    int32_t hl = ft(length / 2), h = ft(height), ht = std::max(2, ft(thickness / 2));
    box(s, {-ht, -hl, 0}, {ht, hl, h}, lit(lit_colour(GROUP_TAN)), lit_tex(lit_colour(GROUP_TAN), lit_colour(GROUP_BROWN), texture));
}

void tent(shape_text &s, double width, double depth, double height, bool round)
{
    s.attr("flags shadow solid");
    int32_t hw = ft(width / 2), hd = ft(depth / 2), h = ft(height);
    int32_t olive = lit_colour(GROUP_OLIVE);
    // The round tent is a wall up to half the height, topped by a cone to the apex.
    if (round) {
        cylinder_z(s, 0, 0, hw, hw, 0, h / 2, 8, lit_tex(lit_colour(GROUP_TAN), olive, tr::PLANKS), lit(olive));
        cylinder_z(s, 0, 0, hw, 0, h / 2, h, 8, lit2(lit_colour(GROUP_TAN), lit_colour(GROUP_RED)), lit(olive));
        return;
    }
    // The ridge runs along y at height h. Two slopes come down to the long sides and two end
    // triangles close it.
    pt c{0, 0, h / 3};
    s.face(lit(olive), {{-hw, -hd, 0}, {-hw, hd, 0}, {0, hd, h}, {0, -hd, h}}, c);
    s.face(lit(olive), {{hw, -hd, 0}, {hw, hd, 0}, {0, hd, h}, {0, -hd, h}}, c);
    s.face(lit(olive), {{-hw, -hd, 0}, {hw, -hd, 0}, {0, -hd, h}}, c);
    s.face(lit(olive), {{-hw, hd, 0}, {hw, hd, 0}, {0, hd, h}}, c);
    // A camouflage net thrown over it, half see-through.
    s.face(lit_stipple2(lit_colour(GROUP_BROWN)), {{-hw - 8, -hd - 8, h / 2}, {hw + 8, -hd - 8, h / 2}, {hw + 8, hd + 8, h / 2}, {-hw - 8, hd + 8, h / 2}},
           {0, 0, 0});
}

void pallets(shape_text &s, double size)
{
    s.attr("flags solid");
    int32_t h = ft(size / 2);
    for (int32_t k = 0; k < 4; k++) {
        // The four stacks sit at the quadrant centres (±h, ±h). Each is 1.6 h wide, which leaves a
        // 0.4 h lane between them.
        int32_t x = (k % 2 ? 1 : -1) * h, y = (k / 2 ? 1 : -1) * h;
        // Even k gives a stack of height h and odd k gives 1.5 h. For example, k = 1 gives h·3/2.
        box(s, {x - h * 4 / 5, y - h * 4 / 5, 0}, {x + h * 4 / 5, y + h * 4 / 5, h * (2 + k % 2) / 2},
            lit(lit_colour(GROUP_BROWN)), lit_tex(lit_colour(GROUP_BROWN), lit_colour(GROUP_DARK), tr::PLANKS));
    }
}

void flag(shape_text &s, int32_t texture)
{
    s.attr("flags solid");
    s.attr("map symbol");
    int32_t h = ft(20);
    // The pole is a line ft(20) high.
    s.face_names(lit_lines(lit_colour(GROUP_GREY)), {s.vertex({0, 0, 0}), s.vertex({0, 0, h})});
    // The flag hangs from the pole top toward -y, ft(6) long and ft(4) deep, with the same texture
    // on both faces.
    plate(s, {{0, 0, h}, {0, -ft(6), h}, {0, -ft(6), h - ft(4)}, {0, 0, h - ft(4)}}, tex(WHITE, WHITE, texture),
          tex(WHITE, WHITE, texture));
}

void beacon(shape_text &s)
{
    // The ILS beacon stands on the runway's centreline where the glide path
    // meets it, and the autoland's landing roll ends on it: a plate set
    // flush in the runway with a lamp that shows on (state bit 0 clear) or
    // off. Not solid: aircraft roll over it.
    s.attr("map symbol");
    // The outline is fixed at 96 by 64 units, whatever the patch size.
    s.outline({-48, -32, 48, -32, 48, 32, -48, 32});
    ground_patch(s, 6, 4, tr::HAZARD, lit_colour(GROUP_GREY));
    // The first branch, a dark point, is the lamp off. The else branch, a red lamp, is the lamp
    // on.
    s.stream("either 1");
    s.face_names(lit_points(lit_colour(GROUP_DARK)), {s.vertex({0, 0, ft(1)})});
    s.stream("else");
    s.face_names(points(LAMP_RED), {s.vertex({0, 0, ft(1)})});
    s.stream("end");
}

void null_object(shape_text &s)
{
    // A small burning ball (the fireballs draw shape 0).
    cylinder_z(s, 0, 0, ft(2), 0, 0, ft(2), 6, flat2(GLOW_ORANGE, LAMP_YELLOW), flat(GLOW_ORANGE));
    // The second cone points down from the same base, so the pair makes a double cone.
    cylinder_z(s, 0, 0, ft(2), 0, 0, -ft(2), 6, flat2(GLOW_ORANGE, LAMP_YELLOW), flat(GLOW_ORANGE));
}

void mast(shape_text &s, double height)
{
    s.attr("flags shadow solid");
    s.attr("map symbol");
    int32_t h = ft(height);
    // The three-sided lattice tapers from height/20 at the foot to ft(1) at the top.
    cylinder_z(s, 0, 0, ft(height / 20), ft(1), 0, h, 3, tex_trans(lit_colour(GROUP_RED), WHITE, tr::LATTICE), lit(WHITE));
    s.face_names(points(LAMP_RED), {s.vertex({0, 0, h + 8})});
    // A single guy line runs from the top to the ground, a third of the height out along x.
    s.face_names(lit_lines(lit_colour(GROUP_DARK)), {s.vertex({0, 0, h}), s.vertex({ft(height / 3), 0, 0})});
}

void approach_lights(shape_text &s, double length)
{
    // A row of lamps on short posts.
    int32_t l = ft(length);
    // The lamp vertices are collected so that all eight can be drawn as one points face after the
    // posts.
    std::vector<std::string> lamps;
    for (int32_t i = 0; i < 8; i++) {
        // The eight lamps are l/7 apart, from -l/2 to l/2. For example, l 70 gives y -35, -25, up
        // to 35.
        int32_t y = -l / 2 + i * l / 7;
        s.face_names(lit_lines(lit_colour(GROUP_DARK)), {s.vertex({0, y, 0}), s.vertex({0, y, ft(4)})});
        lamps.push_back(s.vertex({0, y, ft(4)}));
    }
    s.face_names(points(LAMP_WHITE), lamps);
}

void conveyor(shape_text &s, double length, double height)
{
    s.attr("flags shadow solid");
    int32_t hl = ft(length / 2), h = ft(height);
    // The belt is ft(6) wide and runs from half the height up to h.
    box(s, {-ft(3), -hl, h / 2}, {ft(3), hl, h}, lit(lit_colour(GROUP_GREY)), lit_tex(lit_colour(GROUP_GREY), BLACK, tr::RUST));
    // The two lattice legs stand at ±3/4 of the half length and hold up the belt.
    for (int32_t k = -1; k <= 1; k += 2)
        box(s, {-ft(1), k * hl * 3 / 4 - ft(1), 0}, {ft(1), k * hl * 3 / 4 + ft(1), h / 2}, lit(lit_colour(GROUP_GREY)),
            tex_trans(lit_colour(GROUP_GREY), BLACK, tr::LATTICE));
}

void town_block(shape_text &s, double size, int32_t seed, bool fixed_axis, int32_t road_kind)
{
    // A block of houses of mixed heights around a yard; road kinds put a
    // street through it (0 none, 1 north-south, 2 east-west, 3 a crossing).
    s.attr("flags shadow solid");
    // A block without a fixed axis gets a map symbol.
    if (!fixed_axis)
        s.attr("map symbol");
    int32_t half = ft(size / 2);
    // The seed is spread by a multiplier, and each call to next steps a linear congruential
    // generator and returns bits 16 and up, mod n. The same seed always rebuilds the same block.
    uint32_t r = (uint32_t)seed * 2654435761u;
    auto next = [&r](int32_t n) {
        r = r * 1103515245u + 12345u;
        return (int32_t)((r >> 16) % (uint32_t)n);
    };
    const int32_t textures[4] = {objtext_roles::WINDOWS, objtext_roles::BRICK, objtext_roles::STONE, objtext_roles::MUD_WALL};
    const object_group groups[4] = {GROUP_GREY, GROUP_RED, GROUP_TAN, GROUP_BROWN};
    for (int32_t q = 0; q < 4; q++) {
        int32_t sx = q % 2 ? 1 : -1, sy = q / 2 ? 1 : -1;
        // Each house fills a quadrant from the block edge to half/8 from the centre. This leaves a
        // cross-shaped yard half/4 wide, the same width as a road.
        int32_t x0 = sx < 0 ? -half : half / 8, x1 = sx < 0 ? -half / 8 : half;
        int32_t y0 = sy < 0 ? -half : half / 8, y1 = sy < 0 ? -half / 8 : half;
        if ((road_kind & 1) && (x0 < 0) != (x1 < 0))
            continue;
        // The height is ft(10 + 0..39), plus 0..79 more in blocks over 100. The draws happen in a
        // fixed order, height then look, so adding a draw changes every house after it.
        int32_t h = ft(10 + next(40) + (size > 100 ? next(80) : 0));
        int32_t k = next(4);
        box(s, {x0, y0, 0}, {x1, y1, h}, lit(mid_colour(groups[k])), lit_tex(lit_colour(groups[k]), lit_colour(GROUP_DARK), textures[k]));
    }
    if (road_kind != 0) {
        // The roads are half/8 each side of the axis, one unit above the ground. Bit 0 gives a
        // north-south road and bit 1 an east-west one.
        int32_t w = half / 8;
        if (road_kind & 1)
            s.face(lit(mid_colour(GROUP_DARK)), {{-w, -half, 1}, {w, -half, 1}, {w, half, 1}, {-w, half, 1}}, {0, 0, -8});
        if (road_kind & 2)
            s.face(lit(mid_colour(GROUP_DARK)), {{-half, -w, 1}, {half, -w, 1}, {half, w, 1}, {-half, w, 1}}, {0, 0, -8});
    }
}

void oil_well(shape_text &s, bool derrick)
{
    s.attr("flags shadow solid");
    s.attr("map symbol");
    if (derrick) {
        // The derrick is a four-sided lattice ft(60) high, tapering from ft(12) to ft(2).
        cylinder_z(s, 0, 0, ft(12), ft(2), 0, ft(60), 4, tex_trans(lit_colour(GROUP_BROWN), BLACK, tr::LATTICE),
                   lit(lit_colour(GROUP_BROWN)));
        return;
    }
    box(s, {-ft(2), -ft(6), 0}, {ft(2), ft(6), ft(3)}, lit(lit_colour(GROUP_DARK)), lit_tex(lit_colour(GROUP_DARK), BLACK, tr::RUST));
    // The pump arm is a line with three vertices: from the base top up to ft(12) over the middle,
    // then down to the far end.
    s.face_names(lit_lines(lit_colour(GROUP_DARK)), {s.vertex({0, -ft(4), ft(3)}), s.vertex({0, 0, ft(12)}), s.vertex({0, ft(6), ft(9)})});
}

} // namespace shape_models
