// Aircraft of the sample data: fighters, transports, helicopters, their
// parts, the player's Z44 (606) with its fixed parts, and the exhaust,
// flash and light shapes the renderer treats specially.
#include <algorithm>
#include <cmath>

#include "tools/datakit/shape_models.h"

namespace shape_models {

using namespace palette_roles;
using namespace shape_kit;
namespace tr = objtext_roles;

int32_t lit_colour(object_group g) { return object_colour_lit(g); }
int32_t mid_colour(object_group g) { return object_colour(g, object_groups[g].count / 2); }

namespace {

// An octagonal fuselage section of a width and height around (0, cz).
std::vector<std::pair<int32_t, int32_t>> body_section(double width, double height, int32_t cz)
{
    int32_t w = ft(width / 2), h = ft(height / 2);
    int32_t w2 = w * 2 / 5, h2 = h * 2 / 5;
    return {{-w2, cz + h}, {w2, cz + h}, {w, cz + h2}, {w, cz - h2}, {w2, cz - h}, {-w2, cz - h}, {-w, cz - h2}, {-w, cz + h2}};
}

// A wing of one side: a flat plate from the root (at x = root) to the tip.
std::vector<pt> wing_ring(int32_t side, int32_t root, int32_t tip, int32_t root_front, int32_t root_back,
                          int32_t tip_front, int32_t tip_back, int32_t z)
{
    return {{side * root, root_front, z}, {side * tip, tip_front, z}, {side * tip, tip_back, z}, {side * root, root_back, z}};
}

void nav_lights(shape_text &s, int32_t half_span, int32_t y, int32_t z)
{
    s.face_names(points(LAMP_RED), {s.vertex({-half_span, y, z})});
    s.face_names(points(LAMP_GREEN), {s.vertex({half_span, y, z})});
}

void placeholders(shape_text &s, const std::vector<pt> &places)
{
    for (pt p : places)
        s.sub(0, p);
}

void children(shape_text &s, int32_t first, int32_t count)
{
    for (int32_t i = first; i < first + count; i++)
        s.stream("child " + std::to_string(i));
}

} // namespace

void fighter(shape_text &s, const aircraft_spec &a)
{
    if (a.lod_shape >= 0)
        s.attr("lod " + std::to_string(world(a.lod_feet)) + " " + std::to_string(a.lod_shape));
    s.attr("flags shadow solid");
    // The kill flag: a destroyed one gets the kill calls and the score.
    s.attr("map symbol");
    placeholders(s, a.placeholders);
    int32_t L = ft(a.length), cz = ft(a.fuselage_height / 2);
    int32_t tail = -L * 45 / 100, nose_base = L * 25 / 100, nose = L / 2;
    int32_t half_w = ft(a.fuselage_width / 2), half_span = ft(a.span / 2);
    int32_t wing_z = cz - ft(a.fuselage_height / 5);
    int32_t skin = lit_colour(a.skin), second = lit_colour(a.second);
    std::vector<pt> left = wing_ring(-1, half_w, half_span, L / 12, -L / 4, -L / 6, -L * 28 / 100, wing_z);
    std::vector<pt> right = wing_ring(1, half_w, half_span, L / 12, -L / 4, -L / 6, -L * 28 / 100, wing_z);
    pt below{0, -L / 10, wing_z - 64}, above{0, -L / 10, wing_z + 64};

    // The wing plane: what hangs below it is drawn before the wings when the
    // eye is above, after them when below.
    s.split(left, below);
    children(s, 0, (int32_t)a.placeholders.size());
    s.face(lit(mid_colour(a.skin) + 2), left, above);
    s.face(lit(mid_colour(a.skin) + 2), right, above);
    s.stream("else");
    s.face(lit2(skin, second), left, below);
    s.face(lit2(skin, second), right, below);
    if (a.insignia >= 0) {
        std::vector<pt> mark = {{-half_span * 3 / 4, -L / 7, wing_z}, {-half_span / 2, -L / 7, wing_z},
                                {-half_span / 2, -L / 4, wing_z}, {-half_span * 3 / 4, -L / 4, wing_z}};
        s.detail(tex_trans(skin, second, a.insignia), mark, below);
    }
    s.stream("end");
    // Tailplanes.
    int32_t tail_span = half_span * 45 / 100;
    plate(s, wing_ring(-1, half_w, tail_span, tail + L / 8, tail, tail + L / 20, tail, cz), lit(skin), lit(skin));
    plate(s, wing_ring(1, half_w, tail_span, tail + L / 8, tail, tail + L / 20, tail, cz), lit(skin), lit(skin));
    // Fuselage and nose.
    auto section = body_section(a.fuselage_width, a.fuselage_height, cz);
    prism_y(s, section, tail, nose_base, 1.0, 0, lit(skin), lit(mid_colour(GROUP_DARK)));
    cone_y(s, section, nose_base, {0, nose, cz - ft(a.fuselage_height / 8)}, lit(skin));
    // Canopy.
    int32_t top = cz + ft(a.fuselage_height / 2);
    std::vector<std::pair<int32_t, int32_t>> bubble = {{-half_w / 2, top}, {0, top + ft(a.fuselage_height / 3)}, {half_w / 2, top}};
    prism_y(s, bubble, L / 10, nose_base, 0.6, -ft(a.fuselage_height / 12), glass(), glass());
    // Fins.
    int32_t fin_h = ft(a.fuselage_height * 0.9);
    for (int32_t f = 0; f < a.fins; f++) {
        int32_t x = a.fins == 1 ? 0 : (f == 0 ? -half_w / 2 : half_w / 2);
        plate(s, {{x, tail, top}, {x, tail + L / 5, top}, {x, tail + L / 14, top + fin_h}, {x, tail, top + fin_h}},
              lit(skin), lit(skin));
    }
    nav_lights(s, half_span, -L / 6, wing_z);
}

void transport(shape_text &s, const aircraft_spec &a, bool radome, int32_t engines)
{
    if (a.lod_shape >= 0)
        s.attr("lod " + std::to_string(world(a.lod_feet)) + " " + std::to_string(a.lod_shape));
    s.attr("flags shadow solid");
    // The kill flag: a destroyed one gets the kill calls and the score.
    s.attr("map symbol");
    placeholders(s, a.placeholders);
    int32_t L = ft(a.length), cz = ft(a.fuselage_height / 2);
    int32_t half_span = ft(a.span / 2), half_w = ft(a.fuselage_width / 2);
    int32_t tail = -L / 2, nose = L / 2;
    int32_t wing_z = cz + ft(a.fuselage_height / 4);
    int32_t skin = lit_colour(a.skin);
    std::vector<pt> left = wing_ring(-1, half_w, half_span, L / 10, -L / 10, -L / 8, -L / 5, wing_z);
    std::vector<pt> right = wing_ring(1, half_w, half_span, L / 10, -L / 10, -L / 8, -L / 5, wing_z);
    pt below{0, 0, wing_z - 64};
    s.split(left, below);
    children(s, 0, (int32_t)a.placeholders.size());
    for (int32_t e = 0; e < engines; e++) {
        int32_t x = (e % 2 == 0 ? -1 : 1) * half_span * (e / 2 + 1) / (engines / 2 + 1);
        int32_t ey = -L / 20 - (std::abs(x) * 3 / 10);
        prism_y(s, ring_section(6, ft(a.fuselage_width / 6), ft(a.fuselage_width / 6), x, wing_z - ft(a.fuselage_width / 5)),
                ey - L / 10, ey + L / 12, 0.8, 0, lit(mid_colour(GROUP_GREY)), flat(object_colour(GROUP_DARK, 0)));
    }
    s.face(lit(skin), left, {0, 0, wing_z + 64});
    s.face(lit(skin), right, {0, 0, wing_z + 64});
    s.stream("else");
    plate(s, left, lit(skin), lit(skin));
    plate(s, right, lit(skin), lit(skin));
    s.stream("end");
    auto section = body_section(a.fuselage_width, a.fuselage_height, cz);
    prism_y(s, section, tail + L / 6, nose - L / 8, 1.0, 0, gouraud(skin), lit(skin), radial_y({0, 0, cz}));
    cone_y(s, section, nose - L / 8, {0, nose, cz - ft(a.fuselage_height / 6)}, lit(skin));
    prism_y(s, section, tail + L / 6, tail, 0.3, ft(a.fuselage_height / 3), lit(skin), lit(skin));
    int32_t top = cz + ft(a.fuselage_height / 2);
    plate(s, wing_ring(-1, 0, half_span / 3, tail + L / 8, tail, tail + L / 14, tail, top), lit(skin), lit(skin));
    plate(s, wing_ring(1, 0, half_span / 3, tail + L / 8, tail, tail + L / 14, tail, top), lit(skin), lit(skin));
    plate(s, {{0, tail, top}, {0, tail + L / 6, top}, {0, tail + L / 16, top + ft(a.fuselage_height)}, {0, tail, top + ft(a.fuselage_height)}},
          lit(skin), lit(skin));
    if (radome) {
        int32_t rz = top + ft(a.fuselage_height / 2);
        cylinder_z(s, 0, -L / 6, ft(a.span / 7), ft(a.span / 7), rz, rz + ft(a.fuselage_height / 4), 12,
                   gouraud(lit_colour(GROUP_GREY)), lit2(lit_colour(GROUP_GREY), WHITE), radial_z({0, -L / 6, rz}));
        box(s, {-ft(0.5), -L / 6 - ft(2), top}, {ft(0.5), -L / 6 + ft(2), rz}, lit(skin), lit(skin));
    }
    nav_lights(s, half_span, -L / 8, wing_z);
}

void helicopter(shape_text &s, const aircraft_spec &a, int32_t rotor_shape, int32_t tail_rotor_shape, bool stub_wings)
{
    if (a.lod_shape >= 0)
        s.attr("lod " + std::to_string(world(a.lod_feet)) + " " + std::to_string(a.lod_shape));
    s.attr("flags shadow solid");
    // The kill flag: a destroyed one gets the kill calls and the score.
    s.attr("map symbol");
    int32_t L = ft(a.length), cz = ft(a.fuselage_height / 2);
    int32_t top = cz + ft(a.fuselage_height / 2);
    s.sub(rotor_shape, {0, L / 8, top + ft(1.5)});
    s.sub(tail_rotor_shape, {ft(a.fuselage_width / 4), -L / 2, top});
    placeholders(s, a.placeholders);
    int32_t skin = lit_colour(a.skin);
    auto section = body_section(a.fuselage_width, a.fuselage_height, cz);
    // Skids or wheels below, then the body.
    int32_t half_w = ft(a.fuselage_width / 2);
    box(s, {-half_w, -L / 8, 0}, {-half_w + ft(0.5), L / 4, ft(0.5)}, lit(mid_colour(GROUP_DARK)), lit(mid_colour(GROUP_DARK)));
    box(s, {half_w - ft(0.5), -L / 8, 0}, {half_w, L / 4, ft(0.5)}, lit(mid_colour(GROUP_DARK)), lit(mid_colour(GROUP_DARK)));
    children(s, 2, (int32_t)a.placeholders.size());
    prism_y(s, section, -L / 8, L * 3 / 10, 1.0, 0, lit2(skin, lit_colour(a.second)), lit(skin));
    cone_y(s, section, L * 3 / 10, {0, L / 2, cz - ft(a.fuselage_height / 5)}, glass());
    prism_y(s, ring_section(6, ft(a.fuselage_width / 5), ft(a.fuselage_height / 5), 0, top - ft(a.fuselage_height / 4)),
            -L / 8, -L / 2, 0.6, 0, lit(skin), lit(skin));
    plate(s, {{0, -L / 2, top}, {0, -L * 4 / 10, top}, {0, -L * 45 / 100, top + ft(a.fuselage_height * 0.7)}, {0, -L / 2, top + ft(a.fuselage_height * 0.7)}},
          lit(skin), lit(skin));
    if (stub_wings) {
        plate(s, wing_ring(-1, half_w, half_w + ft(a.span / 8), L / 16, -L / 16, L / 20, -L / 20, cz), lit(skin), lit(skin));
        plate(s, wing_ring(1, half_w, half_w + ft(a.span / 8), L / 16, -L / 16, L / 20, -L / 20, cz), lit(skin), lit(skin));
    }
    s.stream("child 0");
    s.stream("child 1");
}

void aircraft_far(shape_text &s, double length, double span, object_group skin)
{
    int32_t L = ft(length), half_span = ft(span / 2), w = ft(length / 14 + 1);
    plate(s, {{0, L / 2, w}, {w, 0, w}, {0, -L / 2, w}, {-w, 0, w}}, lit(lit_colour(skin)), lit(lit_colour(skin)));
    plate(s, {{-half_span, -L / 8, w}, {0, L / 8, w}, {half_span, -L / 8, w}, {0, -L / 5, w}}, lit(lit_colour(skin)),
          lit(lit_colour(skin)));
    plate(s, {{0, -L / 2, w}, {0, -L / 3, w}, {0, -L / 2, w * 3}}, lit(lit_colour(skin)), lit(lit_colour(skin)));
}

void rotor(shape_text &s, double radius, int32_t blades, bool tail)
{
    int32_t r = ft(radius);
    std::vector<pt> disc;
    for (int32_t i = 0; i < 12; i++) {
        double a = 2 * 3.14159265358979 * (i + 0.5) / 12;
        int32_t u = (int32_t)std::lround(r * std::sin(a)), v = (int32_t)std::lround(r * std::cos(a));
        disc.push_back(tail ? pt{0, u, v} : pt{u, v, 0});
    }
    // The turning blades: a blurred disc whose texture is see-through
    // between the streaks, lit across it.
    plate(s, disc, gouraud_tex_trans(lit_colour(GROUP_DARK), lit_colour(GROUP_GREY), tr::ROTOR_BLUR),
          gouraud_tex_trans(lit_colour(GROUP_DARK), lit_colour(GROUP_GREY), tr::ROTOR_BLUR));
    for (int32_t b = 0; b < blades; b++) {
        double a = 2 * 3.14159265358979 * b / blades;
        int32_t x = (int32_t)std::lround(r * std::sin(a)), y = (int32_t)std::lround(r * std::cos(a));
        int32_t wx = (int32_t)std::lround(ft(0.6) * std::cos(a)), wy = (int32_t)std::lround(-ft(0.6) * std::sin(a));
        std::vector<pt> blade = tail ? std::vector<pt>{{0, wx, wy}, {0, x + wx, y + wy}, {0, x - wx, y - wy}, {0, -wx, -wy}}
                                     : std::vector<pt>{{wx, wy, 0}, {x + wx, y + wy, 0}, {x - wx, y - wy, 0}, {-wx, -wy, 0}};
        plate(s, blade, lit(lit_colour(GROUP_DARK)), lit(lit_colour(GROUP_DARK)));
    }
}

void gear_leg(shape_text &s, double length, double wheel, bool doors)
{
    int32_t l = ft(length), r = ft(wheel / 2), w = ft(0.3);
    box(s, {-w, -w, -l + r}, {w, w, 0}, lit(lit_colour(GROUP_GREY)), lit(lit_colour(GROUP_GREY)));
    std::vector<std::pair<int32_t, int32_t>> tyre;
    for (auto &p : ring_section(8, r, r, 0, -l + r))
        tyre.push_back(p);
    // The wheel: an octagon across the x axis.
    std::vector<pt> outer, inner;
    for (auto &p : tyre) {
        outer.push_back({ft(0.5), p.first, p.second});
        inner.push_back({-ft(0.5), p.first, p.second});
    }
    pt c{0, 0, -l + r};
    for (size_t i = 0; i < outer.size(); i++) {
        size_t j = (i + 1) % outer.size();
        s.face(lit(lit_colour(GROUP_DARK)), {outer[i], outer[j], inner[j], inner[i]}, c);
    }
    s.face(tex(lit_colour(GROUP_DARK), mid_colour(GROUP_GREY), tr::TYRE), outer, c);
    s.face(tex(lit_colour(GROUP_DARK), mid_colour(GROUP_GREY), tr::TYRE), inner, c);
    if (doors)
        plate(s, {{ft(0.8), -ft(2), 0}, {ft(0.8), ft(2), 0}, {ft(0.8), ft(2), -l / 2}, {ft(0.8), -ft(2), -l / 2}},
              lit(lit_colour(GROUP_GREY)), lit(lit_colour(GROUP_GREY)));
}

void gear_doors(shape_text &s, double length, double width)
{
    int32_t l = ft(length / 2), w = ft(width / 2), d = ft(width);
    plate(s, {{-w, -l, 0}, {-w, l, 0}, {-w - ft(0.2), l, -d}, {-w - ft(0.2), -l, -d}}, lit(lit_colour(GROUP_GREY)),
          lit(lit_colour(GROUP_GREY)));
    plate(s, {{w, -l, 0}, {w, l, 0}, {w + ft(0.2), l, -d}, {w + ft(0.2), -l, -d}}, lit(lit_colour(GROUP_GREY)),
          lit(lit_colour(GROUP_GREY)));
}

// ---- The Z44 ----
//
// 50 ft long, engine on the centre line 5.75 ft above the origin, its nozzle
// 23.25 ft behind (where the glow shape's animation centres its flame).

namespace {

constexpr int32_t Z44_TAIL = -372, Z44_NOSE_BASE = 250, Z44_NOSE = 416, Z44_AXIS = 92, Z44_WING = 72;
constexpr double Z44_WIDTH = 7, Z44_HEIGHT = 6;

} // namespace

void z44_body(shape_text &s)
{
    s.attr("lod " + std::to_string(world(2500)) + " " + std::to_string(z44::NEAR_LOD));
    s.attr("flags shadow solid");
    // The 24 parts (see the slot table): 1, 3-5, 7, 9-14, 17, 18 and 23 and
    // the pod fairing's two are filled from the caller's list, depth first;
    // the others are the aircraft's own.
    const pt places[24] = {{0, 180, 140},   {0, 250, 44},     {0, 80, 44},      {40, 330, 110},   {0, 0, 44},
                           {-64, -60, 50},  {-100, -60, 50},  {64, -60, 50},    {100, -60, 50},   {-120, -20, 64},
                           {-190, -60, 64}, {-260, -100, 68}, {120, -20, 64},   {190, -60, 64},   {260, -100, 68},
                           {-200, -100, Z44_WING}, {200, -100, Z44_WING}, {-56, 40, 70}, {56, 40, 70},
                           {0, -250, 140},  {-60, -330, 88},  {60, -330, 88},   {0, -340, 140},   {0, 0, 0}};
    const int32_t fixed[24] = {z44::CANOPY, 0, z44::POD_FAIRING, 0, 0, 0, z44::DOOR_LEFT, 0, z44::DOOR_RIGHT,
                               0, 0, 0, 0, 0, 0, z44::WING_LEFT, z44::WING_RIGHT, 0, 0, z44::AIR_BRAKE,
                               z44::ELEVATOR_LEFT, z44::ELEVATOR_RIGHT, z44::RUDDER, 0};
    for (int i = 0; i < 24; i++)
        s.sub(fixed[i], places[i]);
    int32_t skin = lit_colour(GROUP_GREY), camo = lit_colour(GROUP_BLUE);
    auto section = body_section(Z44_WIDTH, Z44_HEIGHT, Z44_AXIS);
    std::vector<pt> left = wing_ring(-1, 56, 200, 60, -150, -60, -170, Z44_WING);
    std::vector<pt> right = wing_ring(1, 56, 200, 60, -150, -60, -170, Z44_WING);
    pt below{0, -40, Z44_WING - 64};

    // The tail face: from behind, the flame is drawn after the airframe; from
    // in front, before it.
    std::vector<pt> tail_face;
    for (auto &p : section)
        tail_face.push_back({p.first, Z44_TAIL, p.second});
    s.split(tail_face, {0, 0, Z44_AXIS});
    // The wing plane: the gear, the doors, the pods and the stores hang
    // below it.
    s.split(left, below);
    children(s, 1, 2);
    children(s, 4, 11);
    children(s, 17, 2);
    s.face(lit(mid_colour(GROUP_GREY)), left, {0, -40, Z44_WING + 64});
    s.face(lit(mid_colour(GROUP_GREY)), right, {0, -40, Z44_WING + 64});
    s.stream("else");
    s.face(lit2(skin, camo), left, below);
    s.face(lit2(skin, camo), right, below);
    s.detail(tex_trans(skin, camo, tr::ROUNDEL), {{-180, -40, Z44_WING}, {-120, -40, Z44_WING}, {-120, -100, Z44_WING}, {-180, -100, Z44_WING}}, below);
    s.stream("child 15");
    s.stream("child 16");
    s.stream("end");
    // The airframe: Gouraud-lit body, textured nose panels, elevators,
    // canopy, air brake, fin and rudder, lights and the antenna.
    s.stream("child 20");
    s.stream("child 21");
    prism_y(s, section, Z44_TAIL, Z44_NOSE_BASE, 1.0, 0, gouraud(skin), flat(object_colour(GROUP_DARK, 0)),
            radial_y({0, 0, Z44_AXIS}));
    cone_y(s, section, Z44_NOSE_BASE, {0, Z44_NOSE, Z44_AXIS - 12}, gouraud_tex(skin, camo, tr::PANELS),
           radial_y({0, 0, Z44_AXIS}));
    s.stream("child 3");
    s.stream("child 0");
    s.stream("child 19");
    int32_t top = Z44_AXIS + 48;
    plate(s, {{0, -372, top}, {0, -250, top}, {0, -330, top + 80}, {0, -372, top + 80}},
          lit_tex(skin, camo, tr::PANELS), lit_tex(skin, camo, tr::PANELS));
    s.stream("child 22");
    nav_lights(s, 318, -120, Z44_WING);
    s.face_names(lines(mid_colour(GROUP_DARK)), {s.vertex({0, 60, top}), s.vertex({0, 30, top + 14}), s.vertex({0, 10, top + 16})});
    s.stream("else");
    s.stream("child 23");
    s.stream("end");
}

void z44_near(shape_text &s)
{
    s.attr("lod " + std::to_string(world(7000)) + " " + std::to_string(z44::FAR_LOD));
    s.attr("flags shadow solid");
    int32_t skin = lit_colour(GROUP_GREY);
    auto section = body_section(Z44_WIDTH, Z44_HEIGHT, Z44_AXIS);
    std::vector<pt> left = wing_ring(-1, 56, 200, 60, -150, -60, -170, Z44_WING);
    std::vector<pt> right = wing_ring(1, 56, 200, 60, -150, -60, -170, Z44_WING);
    plate(s, left, lit(skin), lit(mid_colour(GROUP_GREY)));
    plate(s, right, lit(skin), lit(mid_colour(GROUP_GREY)));
    s.stream("child 15");
    s.stream("child 16");
    s.stream("child 20");
    s.stream("child 21");
    prism_y(s, section, Z44_TAIL, Z44_NOSE_BASE, 1.0, 0, lit(skin), flat(object_colour(GROUP_DARK, 0)));
    cone_y(s, section, Z44_NOSE_BASE, {0, Z44_NOSE, Z44_AXIS - 12}, lit(skin));
    s.stream("child 0");
    int32_t top = Z44_AXIS + 48;
    plate(s, {{0, -372, top}, {0, -250, top}, {0, -330, top + 80}, {0, -372, top + 80}}, lit(skin), lit(skin));
    s.stream("child 23");
}

void z44_drone(shape_text &s)
{
    aircraft_spec a{50, 40, Z44_WIDTH, Z44_HEIGHT, GROUP_GREY, GROUP_BLUE, tr::ROUNDEL, 1,
                    {{-120, -20, 20}, {120, -20, 20}, {0, 0, 20}}, z44::FAR_LOD, 2500};
    fighter(s, a);
}

void z44_part(shape_text &s, int32_t which)
{
    int32_t skin = lit_colour(GROUP_GREY), camo = lit_colour(GROUP_BLUE);
    switch (which) {
    case z44::CANOPY:
        // A glass bubble over a frame: the glass is see-through.
        prism_y(s, {{-26, 0}, {-14, 26}, {14, 26}, {26, 0}}, -90, 60, 0.5, -6, glass(), glass());
        s.face(tex_trans(skin, camo, tr::CANOPY_FRAME), {{-26, -90, 0}, {-14, -90, 26}, {14, -90, 26}, {26, -90, 0}}, {0, 0, 0});
        break;
    case z44::AIR_BRAKE:
        // A split brake on the spine: the first and third panels open
        // forward (hinged at their rear edge), the second and fourth back.
        s.sub(z44::BRAKE_PANEL_FORE, {-20, -4, 1});
        s.sub(z44::BRAKE_PANEL_AFT, {-20, -8, 1});
        s.sub(z44::BRAKE_PANEL_FORE, {20, -4, 1});
        s.sub(z44::BRAKE_PANEL_AFT, {20, -8, 1});
        plate(s, {{-34, -44, 0}, {34, -44, 0}, {34, 32, 0}, {-34, 32, 0}}, lit(mid_colour(GROUP_DARK)),
              lit(mid_colour(GROUP_DARK)));
        children(s, 0, 4);
        break;
    case z44::BRAKE_PANEL_FORE:
        plate(s, {{-12, 0, 0}, {12, 0, 0}, {12, 34, 0}, {-12, 34, 0}}, lit(skin), lit(mid_colour(GROUP_GREY)));
        break;
    case z44::BRAKE_PANEL_AFT:
        plate(s, {{-12, 0, 0}, {12, 0, 0}, {12, -34, 0}, {-12, -34, 0}}, lit(skin), lit(mid_colour(GROUP_GREY)));
        break;
    case z44::POD_FAIRING:
        // A shallow fairing under the belly with the places of the two
        // sensor pods (slots 1 and 2).
        s.sub(0, {-40, 0, -6});
        s.sub(0, {40, 0, -6});
        box(s, {-48, -40, -6}, {48, 40, 0}, lit(mid_colour(GROUP_GREY)), lit(mid_colour(GROUP_GREY)), true);
        children(s, 0, 2);
        break;
    case z44::NOSE_DOOR:
    case z44::DOOR_LEFT:
    case z44::DOOR_RIGHT: {
        // Hinged at the origin along y, the door reaches inboard: to -x for
        // the nose door and the right door, to +x for the left door (they
        // open down turned the other way).
        int32_t reach = which == z44::DOOR_LEFT ? 44 : (which == z44::DOOR_RIGHT ? -44 : -28);
        int32_t half = which == z44::NOSE_DOOR ? 30 : 36;
        plate(s, {{0, -half, 0}, {reach, -half, 0}, {reach, half, 0}, {0, half, 0}}, lit(mid_colour(GROUP_GREY)),
              lit(skin));
        break;
    }
    case z44::WING_LEFT:
    case z44::WING_RIGHT: {
        int32_t side = which == z44::WING_LEFT ? -1 : 1;
        s.sub(which == z44::WING_LEFT ? z44::AILERON_LEFT : z44::AILERON_RIGHT, {side * 60, -70, 0});
        plate(s, {{0, 160, 0}, {side * 120, 30, 0}, {side * 120, -50, 0}, {0, -70, 0}}, lit2(skin, camo),
              lit(mid_colour(GROUP_GREY)));
        s.stream("child 0");
        s.face_names(points(side < 0 ? LAMP_RED : LAMP_GREEN), {s.vertex({side * 118, -20, 0})});
        break;
    }
    case z44::AILERON_LEFT:
    case z44::AILERON_RIGHT: {
        int32_t side = which == z44::AILERON_LEFT ? -1 : 1;
        plate(s, {{-side * 58, 0, 0}, {side * 58, 0, 0}, {side * 58, -20, 0}, {-side * 58, -20, 0}}, lit(skin),
              lit(mid_colour(GROUP_GREY)));
        break;
    }
    case z44::ELEVATOR_LEFT:
    case z44::ELEVATOR_RIGHT: {
        int32_t side = which == z44::ELEVATOR_LEFT ? -1 : 1;
        plate(s, {{0, 40, 0}, {side * 110, -10, 0}, {side * 110, -40, 0}, {0, -42, 0}}, lit2(skin, camo),
              lit(mid_colour(GROUP_GREY)));
        break;
    }
    case z44::RUDDER:
        plate(s, {{0, 0, 0}, {0, 0, 76}, {0, -32, 76}, {0, -32, 0}}, lit(skin), lit(skin));
        break;
    default:
        break;
    }
}

void z44_nose_gear(shape_text &s)
{
    // The open bay, its leg hanging down (part 0) and its door hinged on the
    // right (part 1).
    s.sub(z44::NOSE_LEG, {0, 0, 0});
    s.sub(z44::NOSE_DOOR, {14, 0, 0});
    plate(s, {{-14, -30, 1}, {14, -30, 1}, {14, 30, 1}, {-14, 30, 1}}, flat(object_colour(GROUP_DARK, 0)),
          flat(object_colour(GROUP_DARK, 0)));
    children(s, 0, 2);
}

void z44_main_leg(shape_text &s)
{
    // Made hanging down, stored stowed: the animation lowers a leg by a
    // quarter turn about its x axis tilted about z, which takes a point p to
    // the turn of p by -90 degrees about that axis; the stowed point is p
    // turned +90 degrees (Rodrigues' formula).
    const double k = 3.14159265358979323846 / 180.0;
    const double u[3] = {std::cos(z44::LEG_TILT_DEGREES * k), std::sin(z44::LEG_TILT_DEGREES * k), 0};
    s.transform([u](pt p) {
        const double v[3] = {(double)p.x, (double)p.y, (double)p.z};
        // Turned by 90 degrees: (u x v) + u (u . v).
        double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
        double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        return pt{(int32_t)std::lround(c[0] + u[0] * dot), (int32_t)std::lround(c[1] + u[1] * dot),
                  (int32_t)std::lround(c[2] + u[2] * dot)};
    });
    gear_leg(s, 5.5, 2.4, true);
}

void glow_exhaust(shape_text &s)
{
    // The vertex list's places matter: the nozzle rim is the 16 vertices 1,
    // 4, 5, 8, 9, 14-17, 19, 22, 23, 28-31 (widened and narrowed with the
    // glow level about the engine axis), the flame 57-90 (also stretched
    // along the axis from the nozzle); the rest stay.
    const int32_t rim[16] = {1, 4, 5, 8, 9, 14, 15, 16, 17, 19, 22, 23, 28, 29, 30, 31};
    pt place[91];
    const int32_t y = Z44_TAIL, axis = Z44_AXIS;
    for (pt &p : place)
        p = {0, y + 30, axis};
    auto circle = [&](int32_t i, int32_t n, int32_t r, int32_t py) -> pt {
        double a = 2 * 3.14159265358979 * (i + 0.5) / n;
        return {(int32_t)std::lround(r * std::sin(a)), py, axis + (int32_t)std::lround(r * std::cos(a))};
    };
    int32_t casing[16];
    int32_t next_static = 0;
    auto take_static = [&]() {
        while (next_static == 0 || std::find(std::begin(rim), std::end(rim), next_static) != std::end(rim))
            next_static++;
        return next_static++;
    };
    for (int32_t i = 0; i < 16; i++) {
        place[rim[i]] = circle(i, 16, 40, y);
        casing[i] = take_static();
        place[casing[i]] = circle(i, 16, 46, y + 40);
    }
    const int32_t rings[4][3] = {{57, 36, y - 10}, {65, 42, y - 60}, {73, 30, y - 130}, {81, 14, y - 210}};
    for (const auto &ring : rings)
        for (int32_t i = 0; i < 8; i++)
            place[ring[0] + i] = circle(i * 2, 16, ring[1], ring[2]);
    place[89] = {0, y - 290, axis};
    place[90] = {0, y - 170, axis};
    for (int32_t i = 0; i < 91; i++)
        s.vertex_at_index(place[i]);
    pt inside{0, y - 100, axis};
    // Casing: from the casing ring back to the rim.
    for (int32_t i = 0; i < 16; i++) {
        int32_t j = (i + 1) % 16;
        s.face(lit(lit_colour(GROUP_GREY)), {place[casing[i]], place[casing[j]], place[rim[j]], place[rim[i]]}, {0, y + 20, axis});
    }
    // The nozzle's hot inside (the glow colour on the board).
    std::vector<pt> disc;
    for (int32_t i = 15; i >= 0; i--)
        disc.push_back(place[rim[i]]);
    s.face(flat2(GLOW_ORANGE, object_colour(GROUP_YELLOW, 4)), disc, {0, y + 20, axis});
    // The flame: an outer sheath of half stipple (flickering on the board),
    // a core of quarter stipple (the glow's own alpha).
    for (int32_t k = 0; k < 3; k++)
        for (int32_t i = 0; i < 8; i++) {
            int32_t a0 = rings[k][0] + i, a1 = rings[k][0] + (i + 1) % 8;
            int32_t b0 = rings[k + 1][0] + i, b1 = rings[k + 1][0] + (i + 1) % 8;
            s.face(k == 0 ? stipple2(GLOW_ORANGE) : stipple4(object_colour(GROUP_YELLOW, 5)),
                   {place[a0], place[a1], place[b1], place[b0]}, inside);
        }
    for (int32_t i = 0; i < 8; i++)
        s.face(stipple4(object_colour(GROUP_YELLOW, 5)), {place[81 + i], place[81 + (i + 1) % 8], place[89]}, inside);
}

void plain_exhaust(shape_text &s)
{
    // The nozzle without its flame: what the glow shapes' shadows are cast from.
    const int32_t y = Z44_TAIL, axis = Z44_AXIS;
    std::vector<pt> rim, casing;
    for (int32_t i = 0; i < 16; i++) {
        double a = 2 * 3.14159265358979 * (i + 0.5) / 16;
        rim.push_back({(int32_t)std::lround(40 * std::sin(a)), y, axis + (int32_t)std::lround(40 * std::cos(a))});
        casing.push_back({(int32_t)std::lround(46 * std::sin(a)), y + 40, axis + (int32_t)std::lround(46 * std::cos(a))});
    }
    for (int32_t i = 0; i < 16; i++) {
        int32_t j = (i + 1) % 16;
        s.face(lit(lit_colour(GROUP_GREY)), {casing[(size_t)i], casing[(size_t)j], rim[(size_t)j], rim[(size_t)i]}, {0, y + 20, axis});
    }
    s.face(flat(object_colour(GROUP_DARK, 0)), rim, {0, y + 20, axis});
}

void muzzle_flash(shape_text &s)
{
    for (int32_t k = 0; k < 4; k++) {
        double a = 3.14159265358979 * k / 4;
        int32_t x = (int32_t)std::lround(30 * std::cos(a)), z = (int32_t)std::lround(30 * std::sin(a));
        plate(s, {{0, 0, 0}, {x / 3, 40, z / 3}, {x, 60, z}, {-x / 3, 40, -z / 3}},
              flat2(LAMP_YELLOW, WHITE), flat2(LAMP_YELLOW, WHITE));
    }
}

void light_beam(shape_text &s, bool flood)
{
    // A cone of light, see-through (the board draws it in colour 255).
    int32_t length = flood ? ft(60) : ft(120), r = flood ? ft(25) : ft(18);
    std::vector<std::pair<int32_t, int32_t>> mouth = ring_section(8, r, r);
    cone_y(s, mouth, length, {0, 0, 0}, glass());
    s.face(glass(), {{-r, length, 0}, {0, length, r}, {r, length, 0}, {0, length, -r}}, {0, 0, 0});
}

} // namespace shape_models
