/*
 * Records the calls the object face renderers make, instead of drawing, and sets up the scene they
 * draw in. A positional table of lambdas is swapped into obj3d_drawers. Each lambda appends one
 * drawn_call to the shared drawn vector, with the vertex list flattened into parallel vectors and
 * the drawer's extra arguments kept in word, shade, texture or rgb. object_scene brings up the
 * shapes, tables, screen, camera and settings and then starts recording; its destructor swaps the
 * real drawers back before freeing anything. test_instance ties an instance's build and free to
 * its own lifetime.
 */
#include "object_fixture.h"

#include "library/3dvisual/3dpal.h"
#include "library/graphics/colour.h"
#include "library/maths/trig.h"
#include "library/debug/fatal.h"

std::vector<drawn_call> drawn;

namespace {

// Follows the vertex list through next until nullptr, so an empty list records a call with no
// points. The returned reference points at the back of drawn, so callers fill their fields through
// it at once, since the next push_back may move the vector's storage.
drawn_call &call(const char *name, const clip_vertex *list)
{
    drawn_call c;
    c.drawer = name;
    for (const clip_vertex *v = list; v != nullptr; v = v->next) {
        c.points.push_back({v->sx, v->sy});
        c.shades.push_back(v->shade);
        c.xs.push_back(v->x);
        c.depths.push_back(v->depth);
        c.heights.push_back(v->height);
    }
    drawn.push_back(c);
    return drawn.back();
}

// Aggregate initialisation is positional, so these entries follow the member order of
// obj3d_drawer_table; each tags its record with the name the tests compare.
const obj3d_drawer_table recorder = {
    [](int32_t x, int32_t y, int32_t colour) {
        drawn_call c;
        c.drawer = "point";
        c.points.push_back({x, y});
        c.word = (uint32_t)colour;
        drawn.push_back(c);
    },
    [](int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        drawn_call c;
        c.drawer = "line";
        c.points = {{x1, y1}, {x2, y2}};
        c.word = (uint32_t)colour;
        drawn.push_back(c);
    },
    [](clip_vertex *l, uint32_t w) { call("flat", l).word = w; },
    [](clip_vertex *l, uint32_t w) { call("gouraud", l).word = w; },
    [](clip_vertex *l, uint32_t w) { call("stipple_half", l).word = w; },
    [](clip_vertex *l, uint32_t w) { call("stipple_quarter", l).word = w; },
    [](clip_vertex *l, const uint8_t *) { call("translucent", l); },
    [](clip_vertex *l) { call("translucent_soft", l); },
    [](clip_vertex *l, const soft_texture *t) { call("tex", l).texture = t; },
    [](clip_vertex *l, const soft_texture *t) { call("tex_trans", l).texture = t; },
    [](clip_vertex *l, int32_t s, const soft_texture *t) {
        drawn_call &c = call("tex_shade", l);
        c.shade = s;
        c.texture = t;
    },
    [](clip_vertex *l, int32_t s, const soft_texture *t) {
        drawn_call &c = call("tex_trans_shade", l);
        c.shade = s;
        c.texture = t;
    },
    [](clip_vertex *l, const soft_texture *t) { call("tex_gouraud", l).texture = t; },
    [](clip_vertex *l, const soft_texture *t) { call("tex_trans_gouraud", l).texture = t; },
    [](clip_vertex *l, int32_t slot) { call("tex_slot_lit", l).word = (uint32_t)slot; },
    [](clip_vertex *l, int32_t slot) { call("tex_slot_shade", l).word = (uint32_t)slot; },
    [](clip_vertex *l, float r, float g, float b) {
        drawn_call &c = call("rgb", l);
        c.rgb[0] = r;
        c.rgb[1] = g;
        c.rgb[2] = b;
    },
    [](clip_vertex *l, float r, float g, float b, int32_t alpha) {
        drawn_call &c = call("alpha_flicker", l);
        c.rgb[0] = r;
        c.rgb[1] = g;
        c.rgb[2] = b;
        c.word = (uint32_t)alpha;
    },
    [](clip_vertex *l, float r, float g, float b, uint32_t constant) {
        drawn_call &c = call("alpha_rgb", l);
        c.rgb[0] = r;
        c.rgb[1] = g;
        c.rgb[2] = b;
        c.word = constant;
    },
    [](clip_vertex *l, int32_t colour, uint32_t constant) {
        drawn_call &c = call("alpha", l);
        c.word = constant;
        // There is only one word field, so the alpha drawer keeps its constant in word and its
        // colour in shade.
        c.shade = colour;
    },
};

} // namespace

void record_drawers()
{
    obj3d_drawers = recorder;
    // Clearing here means each recording starts from an empty list, and a second call in the
    // middle of a test drops what was recorded before.
    drawn.clear();
}

void real_drawers() { obj3d_drawers = obj3d_real_drawers; }

object_scene::object_scene(const std::string &shapes, int32_t object_level, int32_t slots)
{
    debug_init();
    load_shape_files(compile_shapes(shapes, slots), texture_file(3, 16));
    trig_init();
    // An identity remap and shade table leave colours as the shapes give them, so tests can
    // compare drawn colours with shape colours directly.
    for (int i = 0; i < 256; i++)
        pal3d_remap[i] = (uint8_t)i;
    shade_table_identity();
    gfx_glide_mode = 0;
    screen = screen_create(640, 480);
    screen_select(screen);
    view3d_set_viewport(0, 0, 640, 480);
    camera = camera3d{};
    camera.x = 0x8000000;
    camera.z = 0x8000000;
    camera.altitude = 0x100000;
    matrix_identity(&camera.matrix);
    settings = view3d_default_settings;
    set_level(object_level);
    view3d_set_camera(&camera);
    obj3d_stack_depth = 0;
    record_drawers();
}

object_scene::~object_scene()
{
    // The real drawers go back first, so code run after the scene no longer records, and the
    // screen is deselected before it is freed.
    real_drawers();
    screen_select(nullptr);
    screen_free(screen);
    obj3d_free_shapes();
}

void object_scene::set_level(int32_t object_level)
{
    settings.object_level = object_level;
    view3d_set_settings(&settings);
}

obj_position object_scene::ahead(int32_t depth, int32_t right, int32_t up, uint32_t heading, uint32_t pitch,
                                 uint32_t roll) const
{
    obj_position p{};
    // Offsets add straight onto the camera's coordinates: depth on z, right on x, up on altitude.
    // This is "ahead" only because the camera's matrix is left as identity; for example,
    // ahead(0x10000, 0x800) gives x 0x8000800 and z 0x8010000. The angles only turn the position's
    // own matrix.
    p.x = camera.x + right;
    p.z = camera.z + depth;
    p.altitude = camera.altitude + up;
    matrix_from_angles(heading, pitch, roll, &p.matrix);
    return p;
}

test_instance::test_instance(int32_t shape, const obj_position &p, int32_t distance, const obj3d_part_list *list)
    : position(p)
{
    // The instance is built on the member copy of the position. Copying is deleted, so the node
    // and that copy are never split. The distance is written after the build, over whatever the
    // build left there.
    obj3d_build_instance(shape, &node, &position, list);
    node.distance = distance;
}

test_instance::~test_instance() { obj3d_free_instance(&node); }

std::vector<std::string> drawer_names()
{
    std::vector<std::string> out;
    for (const drawn_call &c : drawn)
        out.push_back(c.drawer);
    return out;
}
