// The map screen, built once when the front-end screen tree is built: the
// map object with its tool box, key, waypoint tool box, 3D view, met and
// point data boxes, the briefing's buttons and subtitles, the debriefing's
// logging question and the two exit buttons; the five layer bitmaps and the
// five map threads.
#include "source/menus/maps/mapscrn.h"

#include <cstdio>
#include <cstring>

#include "library/graphics/blit.h"
#include "library/graphics/screen.h"
#include "library/system/exit.h"
#include "library/system/memory.h"
#include "library/system/mouse.h"
#include "library/system/thread.h"
#include "library/ui/object.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "library/ui/utext.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/drone/waypoint.h"
#include "source/initgame.h"
#include "source/menus/brief/brief.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/maps/map3d.h"
#include "source/menus/maps/mapkey.h"
#include "source/menus/maps/maplayer.h"
#include "source/menus/maps/mapview.h"
#include "source/menus/maps/mapwaypt.h"
#include "source/menus/maps/umaptask.h"
#include "source/menus/maps/wayinfo.h"
#include "source/menus/menus.h"
#include "source/menus/network.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/mwriter.h"
#include "source/menus/missions/payscrn.h"
#include "source/menus/speech.h"
#include "source/models/touchdown.h"

// The map panel under menu_root. The layer threads and repaint helpers test it for null before
// using it.
ui_object *map_screen;
// The tool box button whose value is MAP_BUTTON_SAVE, found while the box is built.
ui_object *map_save_button;
ui_object *map_tool_box;
// The four picture buttons of the tool box, in table order; the push buttons are not kept.
ui_object *map_tool_buttons[4];
ui_object *map_key_box;
ui_object *waypoint_tool_box, *waypoint_insert_button, *waypoint_delete_button, *waypoint_info_toggle;
// Letter buttons indexed by waypoint number. The setters at the end check an index against
// WAYPOINT_BUTTON_COUNT before using it.
ui_object *waypoint_letter_buttons[WAYPOINT_BUTTON_COUNT];
ui_object *map_3d_box, *map_3d_graphic, *map_camera_icon;
ui_object *map_3d_mode_buttons[MAP_3D_MODE_COUNT];
ui_object *met_box, *met_wind_speed_text, *met_wind_direction_text, *met_weather_text;
ui_object *point_data_box, *point_data_text;
ui_object *task_box;
// Entries 0..3 are the briefing's navigation buttons, 4 is Briefing, and 5 is Takeoff, which is
// also kept as map_takeoff_button.
ui_object *briefing_buttons[BRIEFING_BUTTON_COUNT];
ui_object *map_takeoff_button;
ui_object *subtitles_box;
ui_object *subtitles_title;
ui_object *subtitles_text;
ui_object *subtitles_scrollbar;
ui_object *log_question_box;
ui_object *map_exit_button;
ui_object *debrief_exit_button;
// A non-pickable "Remote Controlled" toggle, hidden when built.
ui_object *map_remote_message;

// Five display-sized bitmaps: the three layers, the compose of ground and overlay, and the picture
// shown by the map panel. umapinit_start_threads makes them, and map_exit_handler frees them and
// sets them to null.
screen_record *map_ground_screen, *map_overlay_screen, *map_waypoint_screen, *map_compose_screen,
    *map_picture_screen;
// The two layer sprites wrap their bitmaps' pixels, and the camera sprite wraps
// camera_icon_pixels; exit deletes only these headers.
sprite_header *map_overlay_sprite, *map_waypoint_sprite, *map_camera_icon_sprite;
// Handles of the three layer threads; the handles of the point-data and 3D threads are not kept.
uint32_t map_thread_ground, map_thread_overlay, map_thread_waypoint;

namespace {

const char *const SOURCE_PATH = "\\source\\menus\\maps\\mapscrn";

// The product_language value that switches the takeoff and exit captions to Italian.
constexpr int32_t ITALIAN = 6;
// The tool box colour, one byte repeated in all four.
constexpr uint32_t TOOL_BOX_COLOUR = 0xfcfcfcfc;
// Stack sizes given to thread_create: the larger one for the ground, point-data and 3D threads,
// and 0 for the overlay and waypoint threads.
constexpr uint32_t BIG_STACK = 0x10000, DEFAULT_STACK = 0;
constexpr int32_t ICON_WIDTH = 18, ICON_HEIGHT = 12;
// Event number sent over the link when the debriefing's exit is pressed.
constexpr int32_t LINK_EVENT_DEBRIEF_EXIT = 20;
// The logging question's box, wide enough for its title in the front-end
// font, centred where the narrower one was.
constexpr int32_t LOG_BOX_WIDTH = 272, LOG_BOX_X = 170 - (LOG_BOX_WIDTH - 240) / 2;

// Static pixels of the camera icon, 18 by 12. Any pixel not copied from the pointer shape stays
// zero.
uint8_t camera_icon_pixels[ICON_WIDTH * ICON_HEIGHT];

// Fonts, strings and callbacks are passed to object_create as integer tags.
intptr_t font_tag(const font_record *font) { return ui_tag_ptr(font); }
intptr_t text_tag(const char *text) { return ui_tag_ptr(text); }

bool italian() { return product_language == ITALIAN; }

// One tool box button: its object name, caption, kind, bounds in the box, the value
// map_tool_button receives, and its starting state.
struct tool_row {
    const char *name, *text;
    int32_t kind, x1, y1, x2, y2, value, state;
};
// Two columns 40 wide at x 2 and 42, with rows 20 apart. The four picture buttons come first, only
// No Tool starting in state 1; the push buttons follow from y 61.
constexpr tool_row tool_rows[] = {
    {"Map Zoom", "Zoom", UI_PICTURE_BUTTON, 2, 17, 40, 35, 1, 0},
    {"Map Rotate", "Rotate", UI_PICTURE_BUTTON, 42, 17, 80, 35, 4, 0},
    {"Map Waypoint", "Way", UI_PICTURE_BUTTON, 2, 37, 40, 55, 7, 0},
    {"No Tool", "Disable", UI_PICTURE_BUTTON, 42, 37, 80, 55, 0, 1},
    {"Map Zoom Out", "Back", UI_PUSH_BUTTON, 2, 61, 40, 79, 2, 0},
    {"Map Fit", "Fit", UI_PUSH_BUTTON, 42, 61, 80, 79, 3, 0},
    {"Map Key Button", "Key", UI_PUSH_BUTTON, 2, 81, 40, 99, 6, 0},
    {"Map Met Button", "Met", UI_PUSH_BUTTON, 42, 81, 80, 99, 8, 0},
    {"Map 3D", "3D", UI_PUSH_BUTTON, 2, 101, 40, 119, 17, 0},
    {"Map Payload", "Pay", UI_PUSH_BUTTON, 42, 101, 80, 119, 18, 0},
    {"Map Point Data", "Point", UI_PUSH_BUTTON, 2, 121, 40, 139, 9, 0},
    {"Map Task Button", "Task", UI_PUSH_BUTTON, 42, 121, 80, 139, 21, 0},
    {"Save", "Save", UI_PUSH_BUTTON, 2, 141, 40, 159, 19, 0},
    {"Restore", "Restore", UI_PUSH_BUTTON, 42, 141, 80, 159, 28, 0},
};

// A window with a close box, shown or hidden according to visible.
ui_object *window(ui_object *parent, const char *name, int32_t x, int32_t y, int32_t w, int32_t h, int32_t visible)
{
    return object_create(UI_WINDOW, parent, name,
                         {TAG_POSITION, x, y, TAG_SIZE, w, h, TAG_VISIBLE, visible, TAG_CLOSE_BOX, TAG_END});
}

// Static text in menu_font_15 that takes no clicks.
ui_object *label(ui_object *parent, const char *name, int32_t x, int32_t y, int32_t w, int32_t h, const char *text)
{
    return object_create(UI_TEXT, parent, name,
                         {TAG_POSITION, x, y, TAG_SIZE, w, h, TAG_FONT, font_tag(menu_font_15), TAG_TEXT,
                          text_tag(text), TAG_PICKABLE, 0, TAG_END});
}

// A push button in menu_font_15 that passes only EV_SELECT to its callback.
ui_object *push(ui_object *parent, const char *name, int32_t x, int32_t y, int32_t w, int32_t h, const char *text,
                ui_callback callback, int32_t visible)
{
    return object_create(UI_PUSH_BUTTON, parent, name,
                         {TAG_POSITION, x, y, TAG_SIZE, w, h, TAG_FONT, font_tag(menu_font_15), TAG_TEXT,
                          text_tag(text), TAG_VISIBLE, visible, TAG_EVENT_ONLY, EV_SELECT, TAG_CALLBACK,
                          ui_tag_ptr(callback), TAG_END});
}

void build_tool_box(ui_object *map)
{
    const clip_rect &c = display_size.clip;
    // The box is 82 by 161 at the display's right edge, 40 pixels down, and kept in front.
    map_tool_box = object_create(UI_WINDOW, map, "Map Tool Box",
                                 {TAG_POSITION, c.x2 - 82, 40, TAG_SIZE, 82, 161, TAG_IN_FRONT, 1, TAG_COLOUR,
                                  (intptr_t)TOOL_BOX_COLOUR, TAG_END});
    label(map_tool_box, "Map Tool Box", 8, 1, 70, 15, "Map Tool Box");
    int32_t selection = 0;
    // Every row calls map_tool_button, which tells the buttons apart by their value. selection
    // counts the picture buttons so they fill map_tool_buttons in order.
    for (const tool_row &r : tool_rows) {
        ui_object *b = object_create(r.kind, map_tool_box, r.name,
                                     {TAG_BOUNDS, r.x1, r.y1, r.x2, r.y2, TAG_FONT, font_tag(menu_font_15), TAG_TEXT,
                                      text_tag(r.text), TAG_VALUE, r.value, TAG_STATE, r.state, TAG_EVENT_ONLY,
                                      EV_SELECT, TAG_CALLBACK, ui_tag_ptr(map_tool_button), TAG_END});
        if (r.kind == UI_PICTURE_BUTTON)
            map_tool_buttons[selection++] = b;
        if (r.value == MAP_BUTTON_SAVE)
            map_save_button = b;
    }
}

void waypoint_letter_pressed(ui_object *button, input_event *event)
{
    // The button's value is its index, set when the letters are built.
    if (event->type != EV_SELECT)
        return;
    waypoint_select_nth(object_get_value(button));
    waypoint_tool_refresh();
}

void insert_pressed(ui_object *, input_event *) { map_insert_waypoint(); }
void delete_pressed(ui_object *, input_event *) { map_delete_waypoint(); }

void build_waypoint_tool_box(ui_object *map)
{
    // Hidden when built.
    waypoint_tool_box = window(map, "Waypoint Tool Box", 34, 0, 202, 106, 0);
    waypoint_insert_button = push(waypoint_tool_box, "Waypoint Tool Insert", 22, 2, 38, 18, "Ins", insert_pressed, 1);
    waypoint_delete_button = push(waypoint_tool_box, "Waypoint Tool Delete", 62, 2, 38, 18, "Del", delete_pressed, 1);
    waypoint_info_toggle = object_create(UI_TOGGLE, waypoint_tool_box, "Waypoint Tool Information",
                                         {TAG_POSITION, 102, 2, TAG_SIZE, 38, 18, TAG_FONT, font_tag(menu_font_15),
                                          TAG_TEXT, text_tag("Info"), TAG_EVENT_ONLY, EV_SELECT, TAG_CALLBACK,
                                          ui_tag_ptr(waypoint_info_toggled), TAG_END});
    // Ten buttons to a row, 20 pixels apart starting at y 22, with letters wrapping after Z by i
    // mod 26. Button 12 is M at 42,42.
    for (int32_t i = 0; i < WAYPOINT_BUTTON_COUNT; i++) {
        const char letter[2] = {(char)('A' + i % 26), 0};
        const int32_t x = 2 + 20 * (i % 10), y = 22 + 20 * (i / 10);
        waypoint_letter_buttons[i] = object_create(
            UI_PICTURE_BUTTON, waypoint_tool_box, "Waypoint Button",
            {TAG_POSITION, x, y, TAG_SIZE, 18, 18, TAG_FONT, font_tag(menu_font_15), TAG_TEXT, text_tag(letter),
             TAG_VALUE, i, TAG_EVENT_ONLY, EV_SELECT, TAG_CALLBACK, ui_tag_ptr(waypoint_letter_pressed), TAG_END});
    }
}

void build_3d_view(ui_object *map)
{
    const int32_t w = display_size.width, h = display_size.height;
    // Half the display's size, 20 pixels taller for the mode buttons below the picture. The window
    // starts hidden and can be resized, and EV_SIZE goes to map_3d_box_resized.
    map_3d_box = object_create(UI_WINDOW, map, "Map 3D View",
                               {TAG_POSITION, 100, 100, TAG_SIZE, w / 2, h / 2 + 20, TAG_VISIBLE, 0, TAG_CLOSE_BOX,
                                TAG_RESIZE_BOX, TAG_EVENT_ADD, EV_SIZE, TAG_CALLBACK,
                                ui_tag_ptr(map_3d_box_resized), TAG_END});
    map_3d_graphic = object_create(UI_PANEL, map_3d_box, "Map 3D Graphic",
                                   {TAG_POSITION, 1, 1, TAG_SIZE, w / 2 - 2, h / 2 - 2, TAG_PICKABLE, 0, TAG_END});
    // The panel gets a picture that it does not own, so map_exit_handler frees it itself.
    object_new_picture(map_3d_graphic);
    static const struct {
        const char *name, *text;
        int32_t x, value;
    } modes[MAP_3D_MODE_COUNT] = {{"Map 3D Satalite", "Sat", 2, MAP_3D_SAT},
                                  {"Map 3D Rotation", "Point", 47, MAP_3D_POINT},
                                  {"Map 3D Random", "Fly", 92, MAP_3D_FLY}};
    // The mode buttons sit at x 2, 47 and 92 under the picture; only the FLY button starts
    // selected.
    for (int32_t i = 0; i < MAP_3D_MODE_COUNT; i++)
        map_3d_mode_buttons[i] = object_create(
            UI_PICTURE_BUTTON, map_3d_box, modes[i].name,
            {TAG_POSITION, modes[i].x, h / 2 + 1, TAG_SIZE, 41, 15, TAG_FONT, font_tag(menu_font_15), TAG_TEXT,
             text_tag(modes[i].text), TAG_VALUE, modes[i].value, TAG_STATE, modes[i].value == MAP_3D_FLY ? 1 : 0,
             TAG_EVENT_ONLY, EV_SELECT, TAG_CALLBACK, ui_tag_ptr(map_3d_mode_pressed), TAG_END});
    // The camera icon is a child of the map itself, hidden, placed behind the other children, and
    // one row shorter than its sprite.
    map_camera_icon = object_create(UI_BITMAP_BUTTON, map, "Map Sprite",
                                    {TAG_POSITION, 320, 240, TAG_SIZE, ICON_WIDTH, ICON_HEIGHT - 1, TAG_PICKABLE, 0,
                                     TAG_AT_BACK, 1, TAG_VISIBLE, 0, TAG_NO_BACKGROUND, 1, TAG_PICTURE,
                                     ui_tag_ptr(map_camera_icon_sprite), TAG_END});
}

void build_met_box(ui_object *map)
{
    // Captions sit at x 4 and values at x 130, 20 pixels per line. The values read Unknown until
    // met_box_refresh sets them.
    met_box = window(map, "Met Box", 10, 10, 210, 90, 0);
    label(met_box, "Met Title", 40, 2, 170, 16, "Meteorological Information");
    label(met_box, "wind strength", 4, 20, 126, 16, "Wind Strength      :");
    label(met_box, "wind direction", 4, 40, 126, 16, "Wind Direction      :");
    label(met_box, "weather Conditions", 4, 60, 126, 16, "Weather condition  :");
    met_wind_speed_text = label(met_box, "wind strength", 130, 20, 78, 16, "Unknown");
    met_wind_direction_text = label(met_box, "wind direction", 130, 40, 78, 16, "Unknown");
    met_weather_text = label(met_box, "weather condition", 130, 60, 78, 16, "Unknown");
}

void build_briefing(ui_object *map)
{
    const clip_rect &c = display_size.clip;
    static const char *const names[4] = {"Briefing Start", "Briefing Back", "Briefing Forward", "Briefing End"};
    static const char *const texts[4] = {"<<", "<", ">", ">>"};
    static const ui_callback actions[4] = {brief_button_start, brief_button_back, brief_button_forward,
                                           brief_button_end};
    // The four navigation buttons sit 52 pixels apart along y 459 and start hidden.
    for (int32_t i = 0; i < 4; i++)
        briefing_buttons[i] = push(map, names[i], 217 + 52 * i, 459, 50, 20, texts[i], actions[i], 0);
    // Briefing shows at the top right, and Takeoff, just below it, starts hidden.
    briefing_buttons[4] = push(map, "Briefing", c.x2 - 82, 0, 82, 18, "Briefing", brief_button_briefing, 1);
    briefing_buttons[5] = push(map, "Briefing Takeoff", c.x2 - 82, 20, 82, 18, italian() ? "Decollo" : "Takeoff",
                               brief_button_takeoff, 0);
    map_takeoff_button = briefing_buttons[5];
    subtitles_box = window(map, "Subtitles Box", 70, 400, 500, 50, 1);
    // Kept in front: the map key box (0 to 99 across, the whole height)
    // would otherwise cover the start of the briefing's and debriefing's
    // lines once it has been raised.
    object_set_attrs(subtitles_box, {TAG_IN_FRONT, 1, TAG_END});
    subtitles_title = label(subtitles_box, "Subtitles Title", 20, 2, 500, 20, "Briefing Subtitles");
    subtitles_text = object_create(UI_TEXT, subtitles_box, "Subtitles Text",
                                   {TAG_POSITION, 20, 18, TAG_SIZE, 470, 30, TAG_FONT, font_tag(menu_font_15),
                                    TAG_WRAP, 1, TAG_TEXT, text_tag("Subtitles"), TAG_END});
    // The min/max button carries value 50 for brief_box_size.
    object_set_attrs(push(subtitles_box, "Subtitles Min/Max", 484, 0, 16, 16, "", brief_box_size, 1),
                     {TAG_VALUE, 50, TAG_END});
    subtitles_scrollbar = object_create(UI_VSCROLL, subtitles_box, "Subtitles Scrollbar",
                                        {TAG_POSITION, 2, 18, TAG_SIZE, 12, 30, TAG_EVENT_ONLY, EV_SCROLL,
                                         TAG_EVENT_ADD, EV_SELECT, TAG_CALLBACK, ui_tag_ptr(brief_scroll), TAG_END});
    // Text and scroll bar are linked once both exist.
    object_set_attrs(subtitles_text, {TAG_LINK_SCROLL, ui_tag_ptr(subtitles_scrollbar), TAG_END});
}

void build_log_question(ui_object *map)
{
    // Hidden, not itself pickable, and kept in front; each of the three answers has its own
    // debriefing callback.
    log_question_box = object_create(UI_WINDOW, map, "Debrief Log Do Not Log Box",
                                     {TAG_POSITION, LOG_BOX_X, 140, TAG_SIZE, LOG_BOX_WIDTH, 100, TAG_CLOSE_BOX, TAG_PICKABLE, 0,
                                      TAG_IN_FRONT, 1, TAG_VISIBLE, 0, TAG_END});
    // The title's width follows LOG_BOX_WIDTH. With 272 the box starts at 170 - 16 = 154, and its
    // middle stays at 290, as that of a 240-wide box at 170 would.
    label(log_question_box, "Log/Not Title", 18, 2, LOG_BOX_WIDTH - 20, 16, "Do you wish to log this mission?");
    push(log_question_box, "Yeap", 30, 50, 79, 15, "Yes", debrief_finish, 1);
    push(log_question_box, "No", 120, 50, 79, 15, "No", debrief_no_log, 1);
    push(log_question_box, "Retry", 75, 75, 79, 15, "Retry", debrief_retry, 1);
}

void build_camera_icon()
{
    // Copies the top-left 18 by 12 of the 3D pointer shape, limited to the shape's own size; a
    // missing shape leaves the icon blank.
    if (const pointer_shape *p = pointer_shapes[POINTER_3D]; p != nullptr && p->pixels != nullptr)
        for (int32_t y = 0; y < ICON_HEIGHT && y < p->height; y++)
            for (int32_t x = 0; x < ICON_WIDTH && x < p->width; x++)
                camera_icon_pixels[y * ICON_WIDTH + x] = p->pixels[y * p->width + x];
    // The header points into the static buffer, so deleting it frees no pixels.
    map_camera_icon_sprite = new sprite_header{ICON_WIDTH, ICON_HEIGHT, 0, 0, camera_icon_pixels};
}

} // namespace

void map_screen_create()
{
    // Hidden until shown. The draw-callback flag sends EV_DRAW to map_event_handler as well.
    map_screen = object_create(UI_PANEL, menu_root, "Map Screen",
                               {TAG_VISIBLE, 0, TAG_CALLBACK_DRAW, 1, TAG_CALLBACK, ui_tag_ptr(map_event_handler),
                                TAG_END});
    // The map is built before the exit buttons, so the two exits are the last children created.
    map_screen_build(map_screen);
    const clip_rect &c = display_size.clip;
    const char *exit_text = italian() ? "Esci" : "Exit";
    // The map's exit lies above the debriefing's: the two share a place, and
    // the front end's restore after a linked game shows both.
    debrief_exit_button = push(map_screen, "Debrief exit button", c.x2 - 55, c.y2 - 15, 55, 15, exit_text,
                               debrief_exit_button_pressed, 0);
    map_exit_button = push(map_screen, "Map exit button", c.x2 - 55, c.y2 - 15, 55, 15, exit_text,
                           map_exit_button_pressed, 1);
}

void map_screen_build(ui_object *map)
{
    const clip_rect &c = display_size.clip;
    // The map fills the display with colour 0.
    object_set_attrs(map, {TAG_BOUNDS, c.x1, c.y1, c.x2, c.y2, TAG_COLOUR, 0, TAG_END});
    map_view_set(MAP_VIEW_CENTRE, MAP_VIEW_CENTRE, 0, 0);
    // map_screen must already be set here, because umapinit_start_threads gives the picture to the
    // global map_screen rather than to map.
    umapinit_start_threads();
    build_tool_box(map);
    map_remote_message = object_create(UI_TOGGLE, map, "Remote Controlled message",
                                       {TAG_BOUNDS, 0, 0, 120, 20, TAG_FONT, font_tag(menu_font_15), TAG_TEXT,
                                        text_tag("Remote Controlled"), TAG_PICKABLE, 0, TAG_VISIBLE, 0, TAG_END});
    map_key_build(map);
    build_waypoint_tool_box(map);
    waypoint_info_build(map);
    build_3d_view(map);
    payload_screen_create();
    build_met_box(map);
    task_box_build(map);
    point_data_box = window(map, "Point Data Box", 10, 10, 180, 75, 0);
    point_data_text = object_create(UI_TEXT, point_data_box, "Point Data Text",
                                    {TAG_POSITION, 4, 20, TAG_SIZE, 200, 200, TAG_FONT, font_tag(menu_font_15),
                                     TAG_TEXT, text_tag("Point Data"), TAG_END});
    build_briefing(map);
    build_log_question(map);
    // The tools are reset last, once every box and button exists.
    map_tools_reset();
}

void umapinit_start_threads()
{
    const int32_t w = display_size.width, h = display_size.height;
    map_ground_screen = screen_create(w, h);
    map_overlay_screen = screen_create(w, h);
    map_waypoint_screen = screen_create(w, h);
    map_compose_screen = screen_create(w, h);
    map_picture_screen = screen_create(w, h);
    // Only the picture is zeroed here; the layer bitmaps are written by their redraw requests, and
    // compose by map_draw_event.
    std::memset(map_picture_screen->pixels, 0, (size_t)w * h);
    object_set_attrs(map_screen, {TAG_PICTURE, ui_tag_ptr(map_picture_screen), TAG_END});
    // Sprite headers over the layer pixels, sharing those pixels rather than copying them.
    map_overlay_sprite = new sprite_header{w, h, 0, 0, map_overlay_screen->pixels};
    map_waypoint_sprite = new sprite_header{w, h, 0, 0, map_waypoint_screen->pixels};
    build_camera_icon();
    // The exit handler is registered before any map thread starts.
    exit_register(map_exit_handler);
    waypoint_draw_clear();
    // Each layer thread waits in layer_thread_start for its first request and for map_screen and
    // its bitmap to exist.
    map_thread_ground = thread_create("Map Ground Draw", map_ground_draw_thread, BIG_STACK, 0);
    map_thread_overlay = thread_create("Map Overlay Draw", map_overlay_draw_thread, DEFAULT_STACK, 0);
    map_thread_waypoint = thread_create("Map Waypoint Draw", map_waypoint_draw_thread, DEFAULT_STACK, 0);
    thread_create("Point Data", map_point_data_thread, BIG_STACK, 0);
    thread_create("3D View", map_3d_view_thread, BIG_STACK, 0);
}

void map_exit_handler()
{
    // The panel's picture is detached before the bitmap under it is freed, and only while the
    // panel's check word still holds UI_CHECK_WORD.
    if (map_screen != nullptr && map_screen->check == UI_CHECK_WORD)
        map_screen->picture = nullptr;
    // The 3D view's panel does not own the picture made for it.
    if (map_3d_graphic != nullptr && map_3d_graphic->check == UI_CHECK_WORD)
        object_free_picture(map_3d_graphic);
    // Each bitmap is freed once and its pointer cleared, so fill_screen and map_draw_event then
    // treat it as absent.
    for (screen_record **s : {&map_ground_screen, &map_overlay_screen, &map_waypoint_screen, &map_compose_screen,
                              &map_picture_screen}) {
        if (*s != nullptr)
            screen_free(*s);
        *s = nullptr;
    }
    // Only the headers are deleted: their pixels belonged to the freed bitmaps or to the static
    // icon buffer.
    delete map_overlay_sprite;
    delete map_waypoint_sprite;
    delete map_camera_icon_sprite;
    map_overlay_sprite = map_waypoint_sprite = map_camera_icon_sprite = nullptr;
}

void met_box_refresh()
{
    char text[32];
    // Wind speed 15 shows as "15 Kts". snprintf cuts any text longer than 31 characters.
    std::snprintf(text, sizeof text, "%d Kts", mission_wind_speed);
    object_set_text(met_wind_speed_text, text);
    std::snprintf(text, sizeof text, "%d Degs", mission_wind_degrees(mission_wind_direction));
    object_set_text(met_wind_direction_text, text);
    // Weather values outside 0..3 show entry 0.
    const int32_t w = mission_weather >= 0 && mission_weather < 4 ? mission_weather : 0;
    object_set_text(met_weather_text, weather_names[w]);
}

void map_exit_button_pressed(ui_object *, input_event *event)
{
    if (event->type != EV_SELECT)
        return;
    music_stop_unless_theme();
    // Returns to the screen below on the stack.
    screen_stack_pop();
}

void debrief_exit_button_pressed(ui_object *, input_event *event)
{
    if (event->type != EV_SELECT)
        return;
    // Game mode 0 only continues the debriefing; other modes return to the lobby and swap the two
    // exit buttons.
    if (game_mode == 0) {
        debrief_continue();
        return;
    }
    // A press the menu exchange replays from the other machine is not sent back.
    if (link_game)
        links_frontend_event(LINK_EVENT_DEBRIEF_EXIT, event);
    music_stop_unless_theme();
    netlobby_return();
    // The map's exit is shown and the debriefing's hidden, as the two share one place.
    object_set_visible(map_exit_button, 1);
    object_set_visible(debrief_exit_button, 0);
}

void waypoint_tool_insert_visible(int32_t visible) { object_set_visible(waypoint_insert_button, visible); }
void waypoint_tool_delete_visible(int32_t visible) { object_set_visible(waypoint_delete_button, visible); }

void waypoint_button_visible(int32_t index, int32_t visible)
{
    // Indexes outside the button range are ignored.
    if (index >= 0 && index < WAYPOINT_BUTTON_COUNT)
        object_set_visible(waypoint_letter_buttons[index], visible);
}

void waypoint_button_set_state(int32_t index, int32_t state)
{
    if (index >= 0 && index < WAYPOINT_BUTTON_COUNT)
        object_set_attrs(waypoint_letter_buttons[index], {TAG_STATE, state, TAG_END});
}

void waypoint_button_set_letter(int32_t index, int32_t character)
{
    if (index < 0 || index >= WAYPOINT_BUTTON_COUNT)
        return;
    // A one-character string made from character.
    const char text[2] = {(char)character, 0};
    object_set_text(waypoint_letter_buttons[index], text);
}
