// Weapons of the sample data: missiles, bombs, rocket pods, fuel tanks,
// pylons, tracers, flares, motor flames and mines. Stores hang below their
// origin (the pylon's attachment point) and point along y.
#include <cmath>

#include "tools/datakit/shape_models.h"

namespace shape_models {

using namespace palette_roles;
using namespace shape_kit;
namespace tr = objtext_roles;

namespace {

// Adds four fins spaced a quarter turn apart around the body axis at (0, cz): k = 0 and 1 point
// along +x and -x, k = 2 and 3 along +z and -z. Each fin is a triangle with its root edge at
// radius r running from y0 to y1, and its tip at radius r + span at y0.
void fins(shape_text &s, int32_t y0, int32_t y1, int32_t r, int32_t span, int32_t cz, int32_t colour)
{
    for (int32_t k = 0; k < 4; k++) {
        int32_t dx = k == 0 ? 1 : (k == 1 ? -1 : 0), dz = k == 2 ? 1 : (k == 3 ? -1 : 0);
        plate(s, {{dx * r, y0, cz + dz * r}, {dx * r, y1, cz + dz * r}, {dx * (r + span), y0, cz + dz * (r + span)}},
              lit(colour), lit(colour));
    }
}

} // namespace

void missile(shape_text &s, double length, double diameter, object_group colour, bool motor_slot)
{
    // cz = -r puts the body axis one radius below the origin, so the top of the body touches the
    // attachment point. The radius is never below 2, even for a very thin diameter.
    int32_t l = ft(length), r = std::max(2, ft(diameter / 2)), cz = -r;
    // The motor's flame (the caller's list) behind the tail.
    if (motor_slot)
        s.sub(0, {0, -l / 2, cz});
    auto section = ring_section(6, r, r, 0, cz);
    if (motor_slot)
        s.stream("child 0");
    // The body runs from the tail at -l/2 to 3l/10, and the grey nose cone fills the rest up to
    // l/2. For l = 100 the body spans -50..30 and the cone spans 30..50.
    prism_y(s, section, -l / 2, l * 3 / 10, 1.0, 0, gouraud(lit_colour(colour)), flat(BLACK), radial_y({0, 0, cz}));
    cone_y(s, section, l * 3 / 10, {0, l / 2, cz}, lit(lit_colour(GROUP_GREY)));
    // Tail fins run from -l/2 to -3l/8 and stick out 2r beyond the skin.
    fins(s, -l / 2, -l * 3 / 8, r, r * 2, cz, lit_colour(colour));
}

void bomb(shape_text &s, double length, double diameter, bool motor_slot)
{
    int32_t l = ft(length), r = std::max(2, ft(diameter / 2)), cz = -r;
    if (motor_slot)
        s.sub(0, {0, -l / 2, cz});
    // Eight sides here, where a missile uses six.
    auto section = ring_section(8, r, r, 0, cz);
    // Only the middle half (-l/4..l/4) is a prism. The two cones below taper from its ends to the
    // nose and the tail at ±l/2.
    prism_y(s, section, -l / 4, l / 4, 1.0, 0, gouraud(lit_colour(GROUP_OLIVE)), lit(lit_colour(GROUP_OLIVE)),
            radial_y({0, 0, cz}));
    cone_y(s, section, l / 4, {0, l / 2, cz}, lit(lit_colour(GROUP_OLIVE)), radial_y({0, 0, cz}));
    cone_y(s, section, -l / 4, {0, -l / 2, cz}, lit(lit_colour(GROUP_OLIVE)));
    // A yellow band, drawn as a flat quad one unit above the top of the body (z = cz + r + 1). It
    // is 2r wide and runs from y = l/5 - 8 to l/5.
    s.face(flat2(lit_colour(GROUP_YELLOW), BLACK),
           {{-r, l / 5, cz + r + 1}, {r, l / 5, cz + r + 1}, {r, l / 5 - 8, cz + r + 1}, {-r, l / 5 - 8, cz + r + 1}},
           {0, 0, cz});
    // Smaller fins than a missile's: they start at radius r/2, stick out by r, and cover -l/2 to
    // -l/3.
    fins(s, -l / 2, -l / 3, r / 2, r, cz, lit_colour(GROUP_OLIVE));
    if (motor_slot)
        s.stream("child 0");
}

void rocket_pod(shape_text &s, double length, double diameter, int32_t slots)
{
    int32_t l = ft(length), r = ft(diameter / 2), cz = -r;
    // Every slot is placed at the same spot, the front end of the pod on its axis. With slots = 0
    // neither loop runs, and the pod is bare.
    for (int32_t i = 0; i < slots; i++)
        s.sub(0, {0, l / 2, cz});
    auto section = ring_section(8, r, r, 0, cz);
    // The end caps use the grille texture.
    prism_y(s, section, -l / 2, l / 2, 1.0, 0, lit(lit_colour(GROUP_GREY)), tex(lit_colour(GROUP_DARK), BLACK, tr::GRILLE));
    for (int32_t i = 0; i < slots; i++)
        s.stream("child " + std::to_string(i));
}

void fuel_tank(shape_text &s, double length, double diameter, bool pair)
{
    int32_t l = ft(length), r = ft(diameter / 2), cz = -r;
    // With pair set, the loop runs for side -1 and 1, giving two tanks at x = ∓ft(12). Otherwise
    // it runs once with side 0.
    for (int32_t side = pair ? -1 : 0; side <= (pair ? 1 : 0); side += 2) {
        int32_t x = side * ft(12);
        auto section = ring_section(8, r, r, x, cz);
        // The prism spans -l/3..l/4. The rear cone therefore covers l/6 and the front cone l/4, so
        // the two ends differ in shape.
        prism_y(s, section, -l / 3, l / 4, 1.0, 0, gouraud(lit_colour(GROUP_GREY)), lit(lit_colour(GROUP_GREY)),
                radial_y({x, 0, cz}));
        cone_y(s, section, l / 4, {x, l / 2, cz}, lit(lit_colour(GROUP_GREY)));
        cone_y(s, section, -l / 3, {x, -l / 2, cz}, lit(lit_colour(GROUP_GREY)));
    }
}

void pylon(shape_text &s, int32_t capacity)
{
    // The pylon hangs below its attachment; its stores hang below it, side
    // by side (or in pairs front and back).
    int32_t depth = ft(0.8);
    for (int32_t i = 0; i < capacity; i++) {
        // With more than one store, x cycles through -1, 0, 1 times ft(1.2) by i % 3. With more
        // than three stores, the first three sit at y = ft(3) and the rest at -ft(3). For capacity
        // 2 this gives x = -ft(1.2) and 0, both at y = 0.
        int32_t x = capacity == 1 ? 0 : (i % 3 - 1) * ft(1.2);
        int32_t y = capacity > 3 ? (i < 3 ? ft(3) : -ft(3)) : 0;
        s.sub(0, {x, y, -depth});
    }
    // The strut is ft(0.4) wide and ft(6) long, and hangs from z = 0 down to -depth.
    box(s, {-ft(0.2), -ft(3), -depth}, {ft(0.2), ft(3), 0}, lit(lit_colour(GROUP_GREY)), lit(lit_colour(GROUP_GREY)));
    // Multiple stores get a wider carrier plate, ft(0.2) thick, directly under the strut.
    if (capacity > 1)
        box(s, {-ft(1.6), -ft(4), -depth - ft(0.2)}, {ft(1.6), ft(4), -depth}, lit(lit_colour(GROUP_GREY)),
            lit(lit_colour(GROUP_GREY)));
    // The children are streamed after the geometry, one per placement declared above.
    for (int32_t i = 0; i < capacity; i++)
        s.stream("child " + std::to_string(i));
}

void tracer(shape_text &s, int32_t colour)
{
    // A line ft(12) long centred on the origin along y, with a white point at its front end.
    s.face_names(lines(colour), {s.vertex({0, -ft(6), 0}), s.vertex({0, ft(6), 0})});
    s.face_names(points(WHITE), {s.vertex({0, ft(6), 0})});
}

void flare(shape_text &s, bool chaff)
{
    if (chaff) {
        std::vector<std::string> names;
        // Twelve points spread by modular arithmetic, so the same pattern comes out on every run.
        // The ranges are x -24..24, y -20..20 and z -16..16, in raw units rather than ft.
        for (int32_t i = 0; i < 12; i++)
            names.push_back(s.vertex({(i * 37) % 49 - 24, (i * 53) % 41 - 20, (i * 29) % 33 - 16}));
        s.face_names(points(lit_colour(GROUP_GREY)), names);
        return;
    }
    // The two six-sided cylinder_z calls differ only in the order of their ft(1) and -ft(1)
    // arguments.
    cylinder_z(s, 0, 0, ft(1), 0, -ft(1), ft(1), 6, flat2(WHITE, LAMP_YELLOW), flat(WHITE));
    cylinder_z(s, 0, 0, ft(1), 0, ft(1), -ft(1), 6, flat2(WHITE, LAMP_YELLOW), flat(WHITE));
}

void motor_flame(shape_text &s, double length)
{
    // The flame radius is a sixth of its length but never under 4. For l = 60 that gives r = 10.
    int32_t l = ft(length), r = std::max(4, l / 6);
    auto section = ring_section(6, r, r);
    // The stippled cone points backwards from y = 0 to -l, behind the origin.
    cone_y(s, section, 0, {0, -l, 0}, stipple2(GLOW_ORANGE));
    // The flat yellow diamond closes the cone's base at y = 0, using four points on the ring of
    // radius r.
    s.face(flat(LAMP_YELLOW), {{-r, 0, 0}, {0, 0, r}, {r, 0, 0}, {0, 0, -r}}, {0, l, 0});
}

void mine(shape_text &s)
{
    cylinder_z(s, 0, 0, ft(0.6), ft(0.5), 0, ft(0.3), 8, lit(lit_colour(GROUP_OLIVE)), lit2(lit_colour(GROUP_OLIVE), BLACK));
}

} // namespace shape_models
