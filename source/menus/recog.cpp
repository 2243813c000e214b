// The vehicle recognition screen: the aircraft, ground vehicles and ships of
// the game one at a time, a slowly turning model with its name, drawn by the
// "Vehicle Visual" thread while the screen is shown.
#include "source/menus/recog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/view.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/blit.h"
#include "library/graphics/line.h"
#include "library/graphics/loadgfx.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/graphics/view.h"
#include "library/maths/matrix.h"
#include "library/maths/vector.h"
#include "library/system/thread.h"
#include "library/ui/repaint.h"
#include "library/ui/uoaccess.h"
#include "source/initgame.h"
#include "source/menus/menus.h"
#include "source/menus/notify.h"
#include "source/menus/screens.h"
#include "source/radar/radar.h"
#include "source/sound/music.h"
#include "source/sound/sound.h"
#include "source/weapons/objtypes.h"

// Shown and hidden through recog_screen_display.
ui_object *recog_screen;
// The current list, ended by -1; the three list buttons swap it and reset recog_index to 0.
const int32_t *recog_list = recog_aircraft;
int32_t recog_index;
// Advanced each frame by draw_frame and left to wrap as an unsigned value.
uint32_t recog_heading;
// 0 when the screen owns no thread; clearing it makes the running thread stop at its next check.
uint32_t recog_thread;
// Sub-object slot shapes taken by obj3d_build_instance; zeroed before each build and filled from
// recog_views.
int32_t recog_parts[RECOG_PARTS];
camera3d recog_camera;

// Each list must end in -1 and hold at least one key: next_button wraps at the -1, and list_last
// stops before it.
const int32_t recog_aircraft[] = {34, 3, 237, 228, 234, 225, 606, 453, 932, 1038, 1085, 1145, 1056, 1066, 64, 307,
                                  507, 607, 686, -1};
const int32_t recog_vehicles[] = {54,  71,  74,  77,  80,  84,  87,  90,  1076, 96,  99,  201, 203, 204, 208,  211, 244,
                                  256, 299, 450, 456, 460, 464, 469, 496,  526, 912, 916, 984, 924, 1045, 1050, -1};
const int32_t recog_ships[] = {130, 253, 316, 320, 484, 489, 514, -1};

namespace {

// The model's own position block and its tree.
obj_position recog_position;
// Freed by free_tree before every rebuild and when the screen is hidden.
obj_instance *recog_instance;
// Loaded once at build and kept; each frame copies from it.
screen_record *recog_backdrop;
// Created hidden; the first drawn frame shows it and hiding the screen hides it again.
ui_object *visual_box;
// Its picture is created by the thread's first frame, sized to the panel, and freed by the last
// thread that ends.
ui_object *visual_panel;

// The thread's period and stack size go to the thread calls, the sleeps pace its start and frames,
// and BACKDROP_SIZE is the side of the square backdrop.
enum : int32_t { BACKDROP_SIZE = 399, THREAD_PERIOD = 10000, THREAD_STACK = 0x10000, START_SLEEP = 100,
                 FRAME_SLEEP = 2 };
// One degree of heading a frame.
constexpr uint32_t HEADING_STEP = 11930465;
// The name's place in the 2D window (one unit of x per character's half
// width) and its shadow.
constexpr double NAME_CHAR_HALF = 0.5 * 34603.008;
// Shifts the shadow left of the name; NAME_SHADOW_Y sets its height.
constexpr double NAME_SHADOW_X = 5242.88;
enum : int32_t { NAME_Y = 996147, NAME_SHADOW_Y = 1001390, NAME_COLOUR = 0, NAME_SHADOW_COLOUR = 1 };
// The name buffer; recog_display_name copies at most NAME_SIZE-1 characters.
enum : int32_t { NAME_SIZE = 64 };
// The 2D window of the name.
constexpr int32_t WINDOW_LOW = (int32_t)0xfff00000u, WINDOW_HIGH = 0x100000;
enum : int32_t { VIEW_WIDTH = 398, VIEW_HEIGHT = 479 };
// The light of the model: the sun straight above.
constexpr int32_t SUN_ELEVATION = (int32_t)0xe0000000u;

// A model's viewing distance and the shapes of its sub-object slots.
struct recog_view {
    // Several keys can share one entry's distance and parts.
    std::initializer_list<int32_t> keys;
    int32_t distance;
    std::initializer_list<std::pair<int32_t, int32_t>> parts; // slot, shape
};
// Searched in order and stopped at the first entry holding the key; a key with no entry gets its
// distance from shape_size and no parts.
const recog_view recog_views[] = {
    {{3}, 8000, {{0, 1217}, {1, 1214}, {2, 1219}}},
    {{225}, 8000, {{0, 1228}, {1, 1231}, {2, 1229}}},
    {{453}, 8000, {{0, 1226}, {1, 1224}, {2, 1225}}},
    {{607}, 8000, {{0, 614}, {2, 620}}},
    {{77, 507}, 8000, {}},
    {{606}, 7000, {{15, 1034}}},
    {{71, 460}, 7000, {}},
    {{84, 90, 93, 456}, 6000, {}},
    {{74, 450, 526}, 5500, {}},
    {{1076}, 5000, {}},
    {{54, 87, 96, 99, 464}, 4500, {}},
    {{201, 203, 208, 211, 256, 469}, 4000, {}},
    {{912, 924}, 3000, {}},
    {{916}, 1500, {{0, 707}}},
    {{920}, 1500, {{0, 787}}},
    {{984}, 1500, {}},
    {{64, 686}, 10000, {}},
    {{990}, 11000, {}},
    {{932}, 16000, {{0, 958}, {1, 964}}},
    {{34}, 16000, {}},
    {{1038, 1085}, 20000, {{0, 1042}, {1, 1044}, {2, 1043}}},
    {{1145}, 20000, {{0, 1156}, {1, 1153}}},
    {{852, 966}, 0, {{0, 981}}},
};

// The larger of the shape's radius and height; 0 for a missing shape.
int32_t shape_size(int32_t key)
{
    // Any missing shape or table gives 0, which recog_select_object and the show handler raise to
    // 1.
    if (key < 0 || key >= OBJ3D_SHAPE_SLOTS || obj3d_shape_table == nullptr || obj3d_shape_table[key] == nullptr)
        return 0;
    const shape_header *h = obj3d_shape_table[key];
    return h->radius > h->height ? h->radius : h->height;
}

// The tree uses recog_position, so turning its matrix turns the model, and it takes the slot
// shapes in recog_parts.
void build_tree(int32_t key)
{
    obj3d_part_list list = {recog_parts, RECOG_PARTS};
    recog_instance = obj3d_build_instance(key, nullptr, &recog_position, &list);
}

// Safe to call twice: the pointer is always cleared.
void free_tree()
{
    if (recog_instance != nullptr)
        obj3d_free_instance(recog_instance);
    recog_instance = nullptr;
}

// Behind and above the model's origin, looking down at it.
void place_camera(int32_t d)
{
    recog_camera.x = 0;
    recog_camera.z = (int32_t)(-1.5 * d);
    recog_camera.altitude = d / 2;
    int32_t look[3] = {0, (int32_t)(1.5 * d), -d / 2};
    vec_normalise(look);
    matrix_from_direction(look, &recog_camera.matrix);
}

void stop_speech_over_sounds()
{
    // All sounds stop only when music is off and speech is on.
    if (!sound_music_on && sound_speech_on)
        sound_stop_all();
}

// Always starts a list at its first entry.
void list_select(const int32_t *list)
{
    recog_list = list;
    recog_index = 0;
    recog_select_object(list[0]);
}

// Index of the last real entry, e.g. 6 for the seven ships; it assumes list[0] is not -1.
int32_t list_last(const int32_t *list)
{
    int32_t n = 0;
    while (list[n + 1] != -1)
        n++;
    return n;
}

void aircraft_button(ui_object *, input_event *) { list_select(recog_aircraft); }
void vehicles_button(ui_object *, input_event *) { list_select(recog_vehicles); }
void ships_button(ui_object *, input_event *) { list_select(recog_ships); }

// Stepping back from index 0 wraps to the last entry.
void previous_button(ui_object *, input_event *)
{
    recog_index--;
    if (recog_index < 0)
        recog_index = list_last(recog_list);
    recog_select_object(recog_list[recog_index]);
}

// Stepping onto the -1 wraps to index 0.
void next_button(ui_object *, input_event *)
{
    recog_index++;
    if (recog_list[recog_index] == -1)
        recog_index = 0;
    recog_select_object(recog_list[recog_index]);
}

// A cleared id of 0 never matches, so clearing recog_thread stops every thread.
bool own_thread(uint32_t own) { return recog_thread != 0 && recog_thread == own; }

void draw_name()
{
    char name[NAME_SIZE];
    recog_display_name(recog_list[recog_index], name, sizeof name);
    // An empty name, from a missing type name or one starting with '(', draws nothing.
    if (name[0] == '\0')
        return;
    // The thread's own font is the plain one the places above are made for.
    font_select(&font_large);
    const double n = (double)std::strlen(name);
    text_colour = NAME_COLOUR;
    // x = -(length × half width) centres the name on x 0, e.g. ten characters start at -173015.
    view2d_set_text_pos((int32_t)-(n * NAME_CHAR_HALF), NAME_Y);
    font_draw_string(name);
    text_colour = NAME_SHADOW_COLOUR;
    // The shadow copy is drawn after the name, moved by the shadow offsets and in the shadow
    // colour.
    view2d_set_text_pos((int32_t)-(n * NAME_CHAR_HALF + NAME_SHADOW_X), NAME_SHADOW_Y);
    font_draw_string(name);
}

void draw_frame()
{
    // The panel's picture is made on the first frame, sized to the panel, and reused until the
    // last thread frees it.
    if (visual_panel->picture == nullptr) {
        screen_record *picture = screen_create(object_width(visual_panel), object_height(visual_panel));
        object_set_attrs(visual_panel, {TAG_PICTURE, ui_tag_ptr(picture), TAG_END});
    }
    screen_record *picture = static_cast<screen_record *>(visual_panel->picture);
    screen_select(picture);
    view3d_set_viewport(0, 0, picture->width, picture->height);
    if (recog_backdrop != nullptr) {
        // The backdrop's top-left part that the picture holds.
        const int32_t w = std::min(recog_backdrop->width, picture->width);
        const int32_t h = std::min(recog_backdrop->height, picture->height);
        // The last argument skips the backdrop pixels past w plus its row padding, e.g. a 399-wide
        // backdrop into a 398-wide picture skips 1 + row_extra per row.
        blit_copy(0, 0, w, h, recog_backdrop->pixels, recog_backdrop->width - w + recog_backdrop->row_extra);
    }
    object_set_visible(visual_box, 1);
    view3d_set_camera(&recog_camera);
    // The thread's own 2D view starts unturned and uncentred.
    view2d_set_angle(0);
    view2d_set_centre(0, 0);
    view2d_set(0, 0, VIEW_WIDTH, VIEW_HEIGHT, WINDOW_LOW, WINDOW_LOW, WINDOW_HIGH, WINDOW_HIGH);
    view_settings settings = game_view_settings;
    settings.sun_azimuth = 0;
    settings.sun_elevation = SUN_ELEVATION;
    settings.darkness = 0;
    settings.cloud_mode = 0;
    settings.view_type = 0;
    view3d_set_settings(&settings);
    pal3d_select_remap();
    pal3d_frame_update();
    if (recog_instance != nullptr) {
        const double dx = recog_camera.x, dz = recog_camera.z, da = recog_camera.altitude;
        // Distance from the camera to the model's origin: for d = 8000 it is √(12000² + 4000²) ≈
        // 12649.
        recog_instance->distance = (int32_t)std::sqrt(dx * dx + dz * dz + da * da);
        obj3d_update_tree(recog_instance);
        obj3d_draw(recog_instance);
    }
    // The new heading is put into the matrix after drawing, so it shows from the next frame.
    recog_heading += HEADING_STEP;
    matrix_from_angles(recog_heading, 0, 0, &recog_position.matrix);
    draw_name();
    // Invalidated so the panel repaints with the new picture.
    object_invalidate(visual_panel);
}

} // namespace

void recog_display_name(int32_t key, char *out, int32_t size)
{
    // The output starts empty, so every early return leaves an empty string.
    out[0] = '\0';
    if (size <= 0)
        return;
    const char *name = object_type_long_name(key);
    if (name == nullptr)
        return;
    int32_t n = 0;
    // Copying stops at '(' or the buffer's end, e.g. "Abc (d)" gives "Abc " with its trailing
    // space.
    while (name[n] != '\0' && name[n] != '(' && n < size - 1) {
        out[n] = name[n];
        n++;
    }
    out[n] = '\0';
}

// Rebuilds the model for a key: the old tree is freed and the slots zeroed before recog_views can
// fill them. Returns the viewing distance used, never below 1.
int32_t recog_select_object(int32_t key)
{
    free_tree();
    std::memset(recog_parts, 0, sizeof recog_parts);
    int32_t d = -1;
    for (const recog_view &v : recog_views) {
        for (int32_t k : v.keys)
            if (k == key) {
                // Distance and parts come from the entry that holds the key; the outer loop then
                // stops.
                d = v.distance;
                for (const auto &[slot, shape] : v.parts)
                    recog_parts[slot] = shape;
            }
        // d starts at -1, so a 0 distance, as for keys 852 and 966, still ends the search and is
        // raised to 1 below.
        if (d >= 0)
            break;
    }
    if (d < 0)
        d = shape_size(key);
    // A sizeless model would leave the camera on its origin looking nowhere.
    if (d < 1)
        d = 1;
    build_tree(key);
    place_camera(d);
    stop_speech_over_sounds();
    target_lock_noop(key);
    return d;
}

void recog_screen_display(ui_object *, input_event *event)
{
    // Hidden: the thread id is cleared first so the running thread stops, then the tree and world
    // are freed and the box hidden.
    if (event->code == 0) {
        recog_thread = 0;
        free_tree();
        world3d_free();
        object_set_visible(visual_box, 0);
        return;
    }
    // Shown: the world and palette are loaded, and the model position is reset to the origin,
    // unturned.
    world3d_load(&game_world_setup);
    pal3d_build();
    recog_position = {};
    matrix_identity(&recog_position.matrix);
    recog_list = recog_aircraft;
    recog_index = 0;
    std::memset(recog_parts, 0, sizeof recog_parts);
    free_tree();
    // The first aircraft is built here; the list buttons later use recog_select_object.
    build_tree(recog_list[0]);
    int32_t d = shape_size(recog_list[0]);
    place_camera(d < 1 ? 1 : d);
    // A thread is started only when none is owned; one still running from before keeps being the
    // screen's.
    if (recog_thread == 0)
        recog_thread = thread_create("Vehicle Visual", recog_view_thread, THREAD_STACK, 0);
    stop_speech_over_sounds();
}

void recog_view_thread()
{
    // The id is read after the period is set, and the thread then sleeps once before its first
    // frame.
    thread_set_period(THREAD_PERIOD);
    const uint32_t own = thread_table[thread_current.load()].id;
    thread_sleep(START_SLEEP);
    thread_yield();
    // Runs while the screen is shown and the thread is still the screen's
    // own: hidden and shown again before its next pass, the screen keeps it.
    while (own_thread(own)) {
        thread_sleep(FRAME_SLEEP);
        thread_yield();
        thread_sleep(FRAME_SLEEP);
        // The id is checked again after the sleeps, because the screen may have been hidden while
        // this thread slept.
        if (!own_thread(own))
            break;
        draw_frame();
    }
    // The picture goes with the last thread (a successor draws into it).
    if (recog_thread == 0 && visual_panel != nullptr && visual_panel->picture != nullptr) {
        screen_record *picture = static_cast<screen_record *>(visual_panel->picture);
        object_set_attrs(visual_panel, {TAG_PICTURE, 0, TAG_END});
        // The picture is deselected before it is freed, so drawing is no longer aimed at freed
        // memory.
        screen_select(nullptr);
        screen_free(picture);
    }
}

void recog_screen_build()
{
    recog_screen = menu_screen("Vehicle Recognition Screen", "rec_off.lbm", recog_screen_display);
    menu_button(recog_screen, "Aircraft Button", 400, 36, 639, 107, "vr_aircr.bbm", aircraft_button);
    menu_button(recog_screen, "Vehicles Button", 400, 132, 639, 203, "vr_vehic.bbm", vehicles_button);
    menu_button(recog_screen, "Ships Button", 400, 229, 639, 300, "vr_ships.bbm", ships_button);
    menu_button(recog_screen, "Previous object button", 420, 320, 536, 390, "vr_prev.bbm", previous_button);
    menu_button(recog_screen, "Next object button", 537, 320, 639, 391, "vr_next.bbm", next_button);
    // The bottom row has "Main" in place of the recognition button.
    static const bottom_button row[BOTTOM_COUNT] = {
        {BOTTOM_HELP, "help", nullptr, nullptr},
        {BOTTOM_PREFS, "prefs", nullptr, nullptr},
        {BOTTOM_LOG, "logs", nullptr, nullptr},
        {BOTTOM_RECOG, "main", "Small Main Button", notify_main_button},
        {BOTTOM_BACK, "back", nullptr, nullptr},
        {BOTTOM_QUIT, "quit", nullptr, nullptr},
    };
    menu_bottom_row(recog_screen, "vr", row, BOTTOM_COUNT);
    visual_box = object_create(UI_BOX, recog_screen, "Visual Box",
                               {TAG_BOUNDS, 0, 40, 398, 439, TAG_VISIBLE, 0, TAG_PICKABLE, 0, TAG_NO_BACKGROUND, 1,
                                TAG_EVENT_ONLY, EV_SELECT, TAG_END});
    // The panel fills the box and takes no picks; its picture is added by the thread.
    visual_panel = object_create(UI_PANEL, visual_box, "Vehicle Visual",
                                 {TAG_FILL_PARENT_INSET, TAG_PICKABLE, 0, TAG_END});
    recog_index = 0;
    recog_list = recog_aircraft;
    // The backdrop is loaded only on the first build and kept afterwards.
    if (recog_backdrop == nullptr) {
        recog_backdrop = screen_create(BACKDROP_SIZE, BACKDROP_SIZE);
        picture_load_into(menu_picture_path("vr_backd.lbm"), recog_backdrop->pixels, BACKDROP_SIZE, BACKDROP_SIZE, 0,
                          nullptr);
    }
}
