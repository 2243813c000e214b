// Ground forces of the sample data: vehicles with their turrets, trucks,
// guns, trains, ships, soldiers and their weapons.
#include <cmath>

#include "tools/datakit/shape_models.h"

namespace shape_models {

using namespace palette_roles;
using namespace shape_kit;
namespace tr = objtext_roles;

namespace {

// Spreads count axles evenly along the length, the first wheel centre r in from the rear end and
// the last r in from the front, and puts one box on each side of every axle. For example, with
// half_l 100, r 20 and count 2, the axles sit at y -80 and 80.
void wheels(shape_text &s, int32_t half_l, int32_t half_w, int32_t r, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        // The count == 1 test keeps the division off zero; a single axle sits at -half_l + r, at
        // the rear, not at the middle.
        int32_t y = -half_l + r + (count == 1 ? 0 : i * (2 * half_l - 2 * r) / (count - 1));
        for (int32_t side = -1; side <= 1; side += 2) {
            int32_t x = side * half_w;
            // The left box ends at x and the right box starts at x, so each wheel grows outward
            // from ±half_w, ft(0.8) wide.
            box(s, {x - (side > 0 ? 0 : ft(0.8)), y - r, 0}, {x + (side > 0 ? ft(0.8) : 0), y + r, 2 * r},
                lit(lit_colour(GROUP_DARK)), tex(lit_colour(GROUP_DARK), mid_colour(GROUP_GREY), tr::TYRE));
        }
    }
}

// Each call adds an empty sub-shape slot at height top. The caller must later emit a matching
// "child" line for each slot, counted in the order the slots were added.
void placeholders_on_top(shape_text &s, int32_t count, int32_t top)
{
    for (int32_t i = 0; i < count; i++)
        s.sub(0, {0, 0, top});
}

} // namespace

// Slot order sets the child numbers used at the end. A separate turret shape is added first and
// becomes child 0, and the placeholders follow it. The turret sits on the hull top h, moved back
// by half_l/8.
void vehicle(shape_text &s, const vehicle_spec &v, turret_kind top, int32_t turret_shape, int32_t placeholders)
{
    s.attr("flags shadow solid");
    // The kill flag: a destroyed one gets the kill calls and the score.
    s.attr("map symbol");
    // The hull top is 0.55 of the height. turret() takes the same fraction as its base, so an
    // inline turret lands on this roof.
    int32_t half_l = ft(v.length / 2), half_w = ft(v.width / 2), h = ft(v.height * 0.55);
    // The hull floor is 0.12 of the height above the ground. The tracks reach 0.18 of the height
    // above it.
    int32_t clearance = ft(v.height * 0.12);
    // A turret_shape of 0 means no separate turret, because sub(0) stands for an empty slot.
    if (turret_shape > 0)
        s.sub(turret_shape, {0, -half_l / 8, h});
    // The placeholder slots also stand on the hull top.
    placeholders_on_top(s, placeholders, h);
    int32_t colour = lit_colour(v.colour);
    // Running gear: tracks (see-through between the links) or wheels.
    if (v.tracked) {
        for (int32_t side = -1; side <= 1; side += 2) {
            // Each track is 0.2 of the width. The left one starts at -half_w and the right one
            // ends at half_w.
            int32_t x0 = side < 0 ? -half_w : half_w - ft(v.width * 0.2);
            box(s, {x0, -half_l, 0}, {x0 + ft(v.width * 0.2), half_l, clearance + ft(v.height * 0.18)},
                lit(lit_colour(GROUP_DARK)), tex_trans(lit_colour(GROUP_DARK), mid_colour(GROUP_GREY), tr::TRACKS));
        }
    } else {
        // Moved in by ft(0.4), the ft(0.8)-wide wheels straddle the hull edge. A radius of
        // clearance + ft(0.4) lifts their tops over the hull floor. A vehicle longer than 20 gets
        // four axles, for example 24 gives 4 and 18 gives 2.
        wheels(s, half_l, half_w - ft(0.4), clearance + ft(0.4), v.length > 20 ? 4 : 2);
    }
    // The hull, finished by side: bit 4 of the state picks the desert paint.
    pt lo{-half_w + ft(v.width * 0.05), -half_l, clearance}, hi{half_w - ft(v.width * 0.05), half_l, h};
    // With a side variant, both paints are written into one either/else/end block, so the state
    // value picks one when it is drawn and not when the shape is built.
    if (v.side_variant) {
        s.stream("either 0x10");
        frustum(s, lo, hi, ft(v.width * 0.08), ft(v.length * 0.1), lit_tex(lit_colour(GROUP_TAN), colour, tr::CAMO_DESERT),
                lit(lit_colour(GROUP_TAN)));
        s.stream("else");
        frustum(s, lo, hi, ft(v.width * 0.08), ft(v.length * 0.1), lit_tex(colour, lit_colour(GROUP_BROWN), tr::CAMO_GREEN),
                lit(colour));
        s.stream("end");
    } else {
        // Without a side variant, the hull gets a single paint with darker sides.
        frustum(s, lo, hi, ft(v.width * 0.08), ft(v.length * 0.1), lit(colour), lit2(colour, lit_colour(GROUP_DARK)));
    }
    // A grille on the back plate.
    s.face(tex(mid_colour(GROUP_DARK), colour, tr::GRILLE),
           {{-half_w / 2, -half_l - 1, clearance + 8}, {half_w / 2, -half_l - 1, clearance + 8},
            {half_w / 2, -half_l - 1, h - 8}, {-half_w / 2, -half_l - 1, h - 8}},
           {0, 0, h / 2});
    // A separate turret is only drawn through its slot. Otherwise an inline turret kind is built
    // into this same shape after the hull, so turret() sees vertices and uses the hull-top base.
    if (turret_shape > 0)
        s.stream("child 0");
    else if (top != turret_kind::none)
        turret(s, v, top);
    // The placeholder children are numbered after the turret slot. For example, turret_shape 5
    // with 2 placeholders gives "child 1" and "child 2", while with no turret shape they are 0 and
    // 1.
    for (int32_t i = 0; i < placeholders; i++)
        s.stream("child " + std::to_string(i + (turret_shape > 0 ? 1 : 0)));
}

// The turret size is scaled from the vehicle: 0.3 of the width, 0.22 of the length and 0.3 of the
// height.
void turret(shape_text &s, const vehicle_spec &v, turret_kind top)
{
    int32_t w = ft(v.width * 0.3), l = ft(v.length * 0.22), h = ft(v.height * 0.3);
    int32_t base = ft(v.height * 0.55);
    bool own_shape = s.vertex_count() == 0; // a turret of its own stands on its origin
    // An empty shape means the turret is its own shape and starts at z 0. When it is drawn after
    // the hull, it starts at the hull top of 0.55 of the height.
    int32_t z0 = own_shape ? 0 : base;
    int32_t colour = lit_colour(v.colour), dark = lit_colour(GROUP_DARK);
    switch (top) {
    // The none kind adds nothing to the shape.
    case turret_kind::none:
        break;
    case turret_kind::tank:
        frustum(s, {-w, -l, z0}, {w, l, z0 + h}, w / 4, l / 4, lit(colour), lit(colour));
        // The barrel starts at the turret's front face y = l and reaches forward 0.55 of the
        // vehicle length, at half the turret's height.
        prism_y(s, ring_section(6, ft(0.35), ft(0.35), 0, z0 + h / 2), l, l + ft(v.length * 0.55), 0.8, 0, lit(dark),
                flat(BLACK));
        break;
    case turret_kind::aaa:
        box(s, {-w, -l, z0}, {w, l, z0 + h}, lit(colour), lit(colour));
        // Two barrels run side by side at x = -w/2 and w/2, on the turret top.
        for (int32_t k = -1; k <= 1; k += 2)
            prism_y(s, ring_section(4, ft(0.2), ft(0.2), k * w / 2, z0 + h), l / 2, l + ft(6), 1.0, ft(1.5),
                    lit(dark), flat(BLACK));
        break;
    case turret_kind::sam_box:
        box(s, {-w, -l, z0}, {w, l, z0 + h}, lit(colour), lit(colour));
        // The launcher box is half as wide again as the body and reaches 1.5 l forward, ft(2)
        // thick on top.
        box(s, {-w * 3 / 2, -l, z0 + h}, {w * 3 / 2, l * 3 / 2, z0 + h + ft(2)}, lit(colour), lit2(colour, dark));
        break;
    case turret_kind::sam_rails:
        box(s, {-w, -l, z0}, {w, l, z0 + h / 2}, lit(colour), lit(colour));
        // Three rails lie at x = -w, 0 and w, resting on a body of half height.
        for (int32_t k = -1; k <= 1; k++)
            prism_y(s, ring_section(6, ft(0.6), ft(0.6), k * w, z0 + h), -l, l * 2, 0.9, ft(1), lit(WHITE),
                    lit(lit_colour(GROUP_RED)));
        break;
    case turret_kind::radar_dish:
        // A thin post, twice the turret height, carries the antenna.
        box(s, {-ft(0.3), -ft(0.3), z0}, {ft(0.3), ft(0.3), z0 + h * 2}, lit(dark), lit(dark));
        // The antenna plate rises from 2h to 4h and leans ft(1) forward at its top edge. It is
        // four times w wide and has the same see-through lattice on both faces.
        plate(s, {{-w * 2, 0, z0 + h * 2}, {w * 2, 0, z0 + h * 2}, {w * 2, ft(1), z0 + h * 4}, {-w * 2, ft(1), z0 + h * 4}},
              tex_trans(colour, dark, tr::LATTICE), tex_trans(colour, dark, tr::LATTICE));
        break;
    case turret_kind::launcher_tube:
        // A single large tube runs from -2l to 3l along the hull, its centre ft(1.2) above the
        // base.
        prism_y(s, ring_section(8, ft(1.2), ft(1.2), 0, z0 + ft(1.2)), -l * 2, l * 3, 1.0, ft(2), lit(colour),
                lit(lit_colour(GROUP_RED)));
        break;
    case turret_kind::rocket_rack:
        box(s, {-w * 3 / 2, -l, z0}, {w * 3 / 2, l * 2, z0 + h}, lit(colour), tex(colour, dark, tr::GRILLE));
        break;
    case turret_kind::howitzer:
        box(s, {-w, -l, z0}, {w, l, z0 + h}, lit(colour), lit(colour));
        // This barrel is like the tank barrel but longer, at 0.7 of the vehicle length.
        prism_y(s, ring_section(6, ft(0.4), ft(0.4), 0, z0 + h / 2), l, l + ft(v.length * 0.7), 0.9, ft(1), lit(dark),
                flat(BLACK));
        break;
    }
}

// The cab fills the front 0.3 of the length. The load runs from the rear end to ft(1) short of the
// cab, which leaves a gap between them.
void truck(shape_text &s, const vehicle_spec &v, bool tanker)
{
    s.attr("flags shadow solid");
    // The kill flag: a destroyed one gets the kill calls and the score.
    s.attr("map symbol");
    int32_t half_l = ft(v.length / 2), half_w = ft(v.width / 2), h = ft(v.height);
    // The floor ft(3) equals the wheel diameter 2r, so the body sits on the wheel tops.
    int32_t r = ft(1.5), floor = ft(3);
    // Unlike vehicle(), the wheels start at the full half width, so they stand out past the body.
    // A truck longer than 24 gets three axles.
    wheels(s, half_l, half_w, r, v.length > 24 ? 3 : 2);
    int32_t colour = lit_colour(v.colour);
    int32_t cab_back = half_l - ft(v.length * 0.3);
    box(s, {-half_w, cab_back, floor}, {half_w, half_l, h}, lit(colour), lit(colour));
    // The windscreen lies one unit in front of the cab face, from halfway up the cab to 6 below
    // its roof, inset 8 at each side.
    s.face(glass(), {{-half_w + 8, half_l + 1, floor + (h - floor) / 2}, {half_w - 8, half_l + 1, floor + (h - floor) / 2},
                     {half_w - 8, half_l + 1, h - 6}, {-half_w + 8, half_l + 1, h - 6}},
           {0, 0, h / 2});
    // The tank is a round section centred halfway between the floor and the roof, its radii set by
    // the half width and half the body height.
    if (tanker)
        prism_y(s, ring_section(8, half_w, (h - floor) / 2, 0, floor + (h - floor) / 2), -half_l, cab_back - ft(1),
                1.0, 0, gouraud(lit_colour(GROUP_GREY)), lit(lit_colour(GROUP_GREY)),
                radial_y({0, 0, floor + (h - floor) / 2}));
    else
        box(s, {-half_w, -half_l, floor}, {half_w, cab_back - ft(1), h - ft(1)}, lit_tex(colour, lit_colour(GROUP_DARK), tr::CAMO_NET),
            lit2(colour, lit_colour(GROUP_BROWN)));
}

// The placeholder slots are added before any geometry, so they become children 0 to
// placeholders-1, matching the loop at the end.
void gun(shape_text &s, double length, bool dug_in, int32_t placeholders)
{
    s.attr("flags shadow solid");
    int32_t l = ft(length);
    int32_t colour = lit_colour(GROUP_OLIVE), dark = lit_colour(GROUP_DARK);
    for (int32_t i = 0; i < placeholders; i++)
        s.sub(0, {0, 0, ft(3)});
    // The sandbag ring is 2l square, ft(3) high, and narrows by l/2 on each side.
    if (dug_in)
        frustum(s, {-l, -l, 0}, {l, l, ft(3)}, l / 2, l / 2, tex(lit_colour(GROUP_TAN), lit_colour(GROUP_BROWN), tr::SANDBAGS),
                lit_tex(lit_colour(GROUP_TAN), lit_colour(GROUP_BROWN), tr::SANDBAGS));
    box(s, {-ft(1.5), -ft(2), 0}, {ft(1.5), ft(2), ft(3)}, lit(colour), lit(colour));
    // The shield plate stands across the gun at y 0, from ft(3) up to ft(5), ft(6) wide.
    plate(s, {{-ft(3), 0, ft(3)}, {ft(3), 0, ft(3)}, {ft(3), 0, ft(5)}, {-ft(3), 0, ft(5)}}, lit(colour), lit(colour));
    // The barrel runs forward from the shield to y = l, ft(3.5) up.
    prism_y(s, ring_section(6, ft(0.3), ft(0.3), 0, ft(3.5)), 0, l, 0.8, ft(1.5), lit(dark), flat(BLACK));
    for (int32_t i = 0; i < placeholders; i++)
        s.stream("child " + std::to_string(i));
}

void train_car(shape_text &s, const vehicle_spec &v, int32_t kind)
{
    s.attr("flags shadow solid");
    int32_t half_l = ft(v.length / 2), half_w = ft(v.width / 2), h = ft(v.height), floor = ft(3.5);
    int32_t colour = lit_colour(v.colour), dark = lit_colour(GROUP_DARK);
    // The two bogies are 64 units long, each set 32 units in from its end and 8 in from each side,
    // reaching up to the floor.
    box(s, {-half_w + 8, -half_l + 32, 0}, {half_w - 8, -half_l + 96, floor}, lit(dark), lit(dark));
    box(s, {-half_w + 8, half_l - 96, 0}, {half_w - 8, half_l - 32, floor}, lit(dark), lit(dark));
    // Any kind other than 0, 1 or 2, negative ones included, falls to the covered wagon.
    switch (kind) {
    case 0: // locomotive
        // The locomotive's hood stops ft(6) short of the front and ft(2) below the roof. The cab
        // fills that front part at full height.
        box(s, {-half_w, -half_l, floor}, {half_w, half_l - ft(6), h - ft(2)}, lit(colour), tex(colour, dark, tr::GRILLE));
        box(s, {-half_w, half_l - ft(6), floor}, {half_w, half_l, h}, lit(colour), lit2(colour, lit_colour(GROUP_YELLOW)));
        break;
    case 1: // tank wagon
        prism_y(s, ring_section(10, half_w, (h - floor) / 2, 0, floor + (h - floor) / 2), -half_l, half_l, 1.0, 0,
                gouraud(colour), lit(colour), radial_y({0, 0, floor + (h - floor) / 2}));
        break;
    case 2: // flat wagon with a load
        box(s, {-half_w, -half_l, floor}, {half_w, half_l, floor + ft(1)}, lit_tex(colour, dark, tr::PLANKS), lit(colour));
        // The load is inset 16 at each side and covers the middle half of the length.
        box(s, {-half_w + 16, -half_l / 2, floor + ft(1)}, {half_w - 16, half_l / 2, h}, lit(lit_colour(GROUP_OLIVE)),
            lit(lit_colour(GROUP_OLIVE)));
        break;
    default: // covered wagon
        box(s, {-half_w, -half_l, floor}, {half_w, half_l, h}, lit(colour), lit_tex(colour, dark, tr::RAIL_WAGON));
        break;
    }
}

void ship(shape_text &s, const ship_spec &sp)
{
    // The "receive" flag is added only for flat-deck ships.
    s.attr(sp.flat_deck ? "flags shadow receive solid" : "flags shadow solid");
    int32_t half_l = ft(sp.length / 2), half_b = ft(sp.beam / 2), deck = ft(sp.freeboard);
    int32_t colour = lit_colour(sp.colour);
    // Deck slots: parked aircraft stand on the deck, facing forward, in a
    // double file; then the fixed fittings.
    for (int32_t i = 0; i < sp.deck_slots; i++) {
        // The slots run from 0.7 half_l forward to 0.7 half_l aft, and std::max keeps a single
        // slot from dividing by zero. For example, half_l 100 with 3 slots gives a step of 70, so
        // y is 70, 0 and -70, and x alternates -half_b/3 and +half_b/3.
        int32_t y = half_l * 7 / 10 - i * (half_l * 14 / 10) / std::max(1, sp.deck_slots - 1);
        s.sub(0, {(i % 2 == 0 ? -1 : 1) * half_b / 3, y, deck});
    }
    // The fixtures alternate +x and -x at half_b/2, starting at half_l/2 and stepping half_l/3 aft
    // each time. They come after the deck slots, so their child numbers follow on from the slots.
    for (size_t f = 0; f < sp.fixtures.size(); f++)
        s.sub(sp.fixtures[f], {(f % 2 == 0 ? 1 : -1) * half_b / 2, half_l / 2 - (int32_t)f * half_l / 3, deck});
    if (sp.submarine) {
        // The submarine body is a round section from -0.8 to 0.7 half_l, closed by cones out to
        // ±half_l.
        prism_y(s, ring_section(8, half_b, half_b, 0, 0), -half_l * 8 / 10, half_l * 7 / 10, 1.0, 0, gouraud(colour),
                lit(colour), radial_y({0, 0, 0}));
        cone_y(s, ring_section(8, half_b, half_b, 0, 0), half_l * 7 / 10, {0, half_l, 0}, lit(colour));
        cone_y(s, ring_section(8, half_b, half_b, 0, 0), -half_l * 8 / 10, {0, -half_l, 0}, lit(colour));
        // The sail box stands on the hull top, from half_l/8 to half_l/3, rising superstructure
        // above the hull top.
        box(s, {-half_b / 4, half_l / 8, half_b - 8}, {half_b / 4, half_l / 3, half_b + ft(sp.superstructure)},
            lit(colour), lit(colour));
        return;
    }
    // The hull: a flat-bottomed section, sheer at the bow.
    std::vector<std::pair<int32_t, int32_t>> section = {{-half_b, deck}, {half_b, deck}, {half_b * 3 / 4, 0}, {-half_b * 3 / 4, 0}};
    // The straight hull ends at 0.6 half_l. From there a cone narrows the section to a point at
    // the top of the stem, (0, half_l, deck).
    int32_t bow = half_l * 6 / 10;
    prism_y(s, section, -half_l, bow, 1.0, 0, lit(colour), tex(colour, lit_colour(GROUP_RED), tr::WATERLINE));
    cone_y(s, section, bow, {0, half_l, deck}, lit(colour));
    // Deck plates over the hull's top.
    s.face(lit_tex(mid_colour(GROUP_GREY), colour, tr::DECK),
           {{-half_b + 8, -half_l + 8, deck + 1}, {half_b - 8, -half_l + 8, deck + 1}, {half_b - 8, bow, deck + 1},
            {-half_b + 8, bow, deck + 1}},
           {0, 0, deck - 16});
    // On a flat deck the superstructure is a narrow island at +x, two thirds of the half beam out.
    // Otherwise it is centred and two thirds of the half beam wide.
    int32_t sx = sp.flat_deck ? half_b * 2 / 3 : 0, sw = sp.flat_deck ? half_b / 4 : half_b * 2 / 3;
    int32_t sh = ft(sp.superstructure);
    box(s, {sx - sw, -half_l / 4, deck}, {sx + sw, half_l / 8, deck + sh}, lit(lit_colour(GROUP_GREY)),
        lit_tex(lit_colour(GROUP_GREY), colour, tr::WINDOWS));
    // The second tier is half as wide and half as high as the first, and lies over its rear half.
    box(s, {sx - sw / 2, -half_l / 8, deck + sh}, {sx + sw / 2, 0, deck + sh * 3 / 2}, lit(lit_colour(GROUP_GREY)),
        lit(lit_colour(GROUP_GREY)));
    // The mast is a line rising from the top of the second tier by another sh.
    s.face_names(lit_lines(lit_colour(GROUP_DARK)),
                 {s.vertex({sx, -half_l / 16, deck + sh * 3 / 2}), s.vertex({sx, -half_l / 16, deck + sh * 5 / 2})});
    // The helipad spans x -half_b/2 to 0 and y half_l/3 to half_l/2, two units over the deck.
    if (sp.flat_deck)
        s.face(tex(mid_colour(GROUP_GREY), WHITE, tr::HELIPAD),
               {{-half_b / 2, half_l / 3, deck + 2}, {0, half_l / 3, deck + 2}, {0, half_l / 2, deck + 2},
                {-half_b / 2, half_l / 2, deck + 2}},
               {0, 0, deck - 16});
    // One child is drawn per slot, deck slots first and fixtures after, in the same order the subs
    // were added.
    for (int32_t i = 0; i < sp.deck_slots + (int32_t)sp.fixtures.size(); i++)
        s.stream("child " + std::to_string(i));
}

// ---- Soldiers ----
//
// A figure is a tree of parts, joints in depth-first order: the hips (the
// soldier's own shape, joint 0), the left leg's thigh, shin, foot and toe
// (joints 1-4), the torso (5), the right leg (6-9), the head (10), the arms
// holding the weapon (11); then two parts from the caller's list: the
// weapon in the hands and an item on the back.

void soldier_figure(shape_text &s)
{
    s.attr("flags shadow solid");
    // The slot order gives the child numbers 0 to 5: left thigh, torso, right thigh, head, arms,
    // and the item on the back. This matches the depth-first joint list above.
    s.sub(soldier::THIGH, {-ft(0.4), 0, ft(3)});
    s.sub(soldier::TORSO, {0, 0, ft(3.2)});
    s.sub(soldier::THIGH, {ft(0.4), 0, ft(3)});
    s.sub(soldier::HEAD, {0, 0, ft(5.4)});
    s.sub(soldier::ARM_CHAIN, {0, ft(0.2), ft(4.8)});
    // The empty slot behind the body, at y -0.5 and ft(4.2) up, holds the item on the back.
    s.sub(0, {0, -ft(0.5), ft(4.2)});
    // The hips box is drawn in the figure itself, between the thighs at ft(3) and the torso at
    // ft(3.2).
    box(s, {-ft(0.7), -ft(0.4), ft(2.8)}, {ft(0.7), ft(0.4), ft(3.3)}, lit(lit_colour(GROUP_OLIVE)), lit(lit_colour(GROUP_OLIVE)));
    // Six children are drawn, one for each sub added above.
    for (int32_t i = 0; i < 6; i++)
        s.stream("child " + std::to_string(i));
}

void soldier_part(shape_text &s, int32_t part)
{
    int32_t olive = lit_colour(GROUP_OLIVE), skin = lit_colour(GROUP_TAN), dark = lit_colour(GROUP_DARK);
    switch (part) {
    // Leg parts hang down from their origin, so the origin is the joint at the top. Each part puts
    // its next part at its lower end, ft(1.4) below.
    case soldier::THIGH:
        s.sub(soldier::SHIN, {0, 0, -ft(1.4)});
        box(s, {-ft(0.25), -ft(0.25), -ft(1.4)}, {ft(0.25), ft(0.25), 0}, lit(olive), lit(olive));
        s.stream("child 0");
        break;
    case soldier::SHIN:
        s.sub(soldier::FOOT, {0, 0, -ft(1.4)});
        box(s, {-ft(0.2), -ft(0.2), -ft(1.4)}, {ft(0.2), ft(0.2), 0}, lit(olive), lit(olive));
        s.stream("child 0");
        break;
    case soldier::FOOT:
        // The toe hangs at the foot's front end, y ft(0.5), and its box reaches ft(0.3) further
        // forward.
        s.sub(soldier::TOE, {0, ft(0.5), -ft(0.2)});
        box(s, {-ft(0.2), -ft(0.2), -ft(0.2)}, {ft(0.2), ft(0.5), 0}, lit(dark), lit(dark));
        s.stream("child 0");
        break;
    case soldier::TOE:
        box(s, {-ft(0.2), 0, 0}, {ft(0.2), ft(0.3), ft(0.15)}, lit(dark), lit(dark));
        break;
    case soldier::TORSO:
        frustum(s, {-ft(0.8), -ft(0.45), 0}, {ft(0.8), ft(0.45), ft(2)}, -ft(0.1), 0, lit(olive), lit2(olive, lit_colour(GROUP_BROWN)));
        break;
    case soldier::HEAD:
        box(s, {-ft(0.3), -ft(0.3), 0}, {ft(0.3), ft(0.35), ft(0.7)}, lit(skin), lit(skin));
        frustum(s, {-ft(0.4), -ft(0.4), ft(0.55)}, {ft(0.4), ft(0.45), ft(0.85)}, ft(0.1), ft(0.1), lit(olive), lit(olive));
        break;
    case soldier::ARM_CHAIN:
        // Both arms forward to the hands, where the weapon is held.
        s.sub(0, {0, ft(1.4), -ft(0.8)});
        for (int32_t side = -1; side <= 1; side += 2)
            box(s, {side * ft(0.8) - ft(0.18), -ft(0.2), -ft(1.2)}, {side * ft(0.8) + ft(0.18), ft(0.2), 0}, lit(olive), lit(olive));
        // The forearms are one bar across the front, joining both arms.
        box(s, {-ft(0.8), ft(0.1), -ft(1.2)}, {ft(0.8), ft(1.4), -ft(0.9)}, lit(olive), lit(olive));
        s.stream("child 0");
        break;
    case soldier::HMG_MOUNT:
        // The gun slot sits on top of the mount's ft(0.5) block.
        s.sub(0, {0, 0, ft(0.5)});
        box(s, {-ft(0.3), -ft(0.3), 0}, {ft(0.3), ft(0.3), ft(0.5)}, lit(dark), lit(dark));
        s.stream("child 0");
        break;
    // An unknown part number adds nothing.
    default:
        break;
    }
}

void casualty(shape_text &s)
{
    // A lying figure has only the solid flag and no shadow flag.
    s.attr("flags solid");
    int32_t olive = lit_colour(GROUP_OLIVE);
    // The body lies along y, from -3 to 2.4, and the head comes after it, up to 3.1.
    box(s, {-ft(0.8), -ft(3), 0}, {ft(0.8), ft(2.4), ft(0.9)}, lit(olive), lit(olive));
    box(s, {-ft(0.35), ft(2.4), 0}, {ft(0.35), ft(3.1), ft(0.7)}, lit(lit_colour(GROUP_TAN)), lit(lit_colour(GROUP_TAN)));
    box(s, {-ft(1.5), -ft(3.5), 0}, {ft(1.5), ft(3.5), ft(0.2)}, lit(WHITE), lit(WHITE)); // a stretcher
}

void heavy_gun(shape_text &s)
{
    // A tripod and the mount the crew turns; the gun itself comes from the
    // caller's list.
    s.attr("flags shadow solid");
    // The mount stands at the tripod head, ft(2.5) up, and its own slot carries the gun.
    s.sub(soldier::HMG_MOUNT, {0, 0, ft(2.5)});
    int32_t dark = lit_colour(GROUP_DARK);
    for (int32_t k = 0; k < 3; k++) {
        // The three legs are 120° apart. For example, k = 0 gives the foot at x 0, y ft(2), in
        // front.
        double a = 2 * 3.14159265358979 * k / 3;
        int32_t x = (int32_t)std::lround(ft(2) * std::sin(a)), y = (int32_t)std::lround(ft(2) * std::cos(a));
        // Each leg is a line from the tripod head to its foot on the ground.
        s.face_names(lit_lines(dark), {s.vertex({0, 0, ft(2.5)}), s.vertex({x, y, 0})});
    }
    s.stream("child 0");
}

void hand_weapon(shape_text &s, double length, bool tube)
{
    // Both forms are centred on the origin along y, so the hands' slot holds the weapon at its
    // middle.
    int32_t l = ft(length), dark = lit_colour(GROUP_DARK);
    if (tube)
        prism_y(s, ring_section(6, ft(0.3), ft(0.3)), -l / 2, l / 2, 1.0, 0, lit(lit_colour(GROUP_OLIVE)), flat(BLACK));
    else
        box(s, {-ft(0.1), -l / 2, -ft(0.15)}, {ft(0.1), l / 2, ft(0.15)}, lit(dark), lit(lit_colour(GROUP_BROWN)));
}

} // namespace shape_models
