// The map key box at the left edge of the planner map: one toggle per
// layer, its state kept under its "Key ..." preference.
#include "source/menus/maps/mapkey.h"

#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/ui/object.h"
#include "library/ui/uoaccess.h"
#include "source/menus/maps/maplayer.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"

// One on/off flag for each kind, indexed by MAP_KEY_* and set only through set_map_key.
int32_t map_key_flags[MAP_KEY_KINDS];

namespace {

const char *const SOURCE_PATH = "\\source\\menus\\maps\\mapkey";

// Waypoints redraw the whole map; every other layer redraws only the overlay.
enum : int32_t { REDRAW_OVERLAY, REDRAW_WAYPOINTS };

struct key_row {
    int32_t kind;
    const char *object_name;
    const char *text;
    int32_t y;
    const char *key;
    int32_t redraw;
};

// Rows are 20 pixels apart and toggles 18 pixels tall, leaving a 2-pixel gap between them.
constexpr key_row key_rows[] = {
    {MAP_KEY_GRID, "Key: Grid", "Grid Lines", 0, "Key Grid Lines", REDRAW_OVERLAY},
    {MAP_KEY_WAYPOINTS, "Key: Waypoints", "Waypoints", 20, "Key Waypoints", REDRAW_WAYPOINTS},
    {MAP_KEY_COMPASS, "Key: Compass Rose", "Compass", 40, "Key Compass Rose", REDRAW_OVERLAY},
    {MAP_KEY_ALLIED_AAA, "Key: Allied AAA", "Allied AAA", 60, "Key Allied AAA", REDRAW_OVERLAY},
    {MAP_KEY_ALLIED_SAM, "Key: Allied SAM", "Allied SAM", 80, "Key Allied SAM", REDRAW_OVERLAY},
    {MAP_KEY_ENEMY_AAA, "Key: Enemy AAA", "Enemy AAA", 100, "Key Enemy AAA", REDRAW_OVERLAY},
    {MAP_KEY_ENEMY_SAM, "Key: Enemy SAM", "Enemy SAM", 120, "Key Enemy SAM", REDRAW_OVERLAY},
    {MAP_KEY_SIDES, "Key: Sides", "Sides", 140, "Key Sides", REDRAW_OVERLAY},
    {MAP_KEY_ILS, "Key: ILS Beacon", "ILS Beacon", 160, "Key ILS Beacon", REDRAW_OVERLAY},
    {MAP_KEY_NAMES, "Key: Airfield Names", "Airfield Names", 180, "Key Airfield Names", REDRAW_OVERLAY},
};

constexpr int32_t BOX_WIDTH = 100, TOGGLE_HEIGHT = 18;
constexpr uint32_t BOX_COLOUR = 0xfcfcfcfc;

// Linear search; returns null for a kind with no row.
const key_row *row_of(int32_t kind)
{
    for (const key_row &r : key_rows)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

intptr_t font_tag(const font_record *font) { return ui_tag_ptr(font); }

} // namespace

void map_key_build(ui_object *map)
{
    // The box is as tall as the display, less one pixel.
    const int32_t height = display_size.height - 1;
    map_key_box = object_create(UI_WINDOW, map, "Map Key Box",
                                {TAG_POSITION, 0, 0, TAG_SIZE, BOX_WIDTH, height, TAG_CLOSE_BOX, TAG_MOVABLE, 0,
                                 TAG_COLOUR, (intptr_t)BOX_COLOUR, TAG_END});
    // The toggle area starts 18 pixels down, below the window's title strip, and is inset by one
    // pixel on each side.
    ui_object *area = object_create(UI_BOX, map_key_box, "Map Box Area",
                                    {TAG_POSITION, 1, 18, TAG_SIZE, BOX_WIDTH - 2, height - 19, TAG_PICKABLE, 0,
                                     TAG_END});
    const int32_t area_width = object_width(area);
    for (const key_row &r : key_rows) {
        // Absent gives 1; any stored value but 0 reads 1.
        int32_t value = 1;
        prefs_get_int(r.key, &value);
        value = value != 0 ? 1 : 0;
        object_create(UI_TOGGLE, area, r.object_name,
                      {TAG_BOUNDS, 0, r.y, area_width, r.y + TOGGLE_HEIGHT, TAG_FONT, font_tag(menu_font_15),
                       TAG_TEXT, ui_tag_ptr(r.text), TAG_VALUE, r.kind, TAG_STATE, value, TAG_EVENT_ONLY, EV_SELECT,
                       TAG_CALLBACK, ui_tag_ptr(map_key_toggled), TAG_END});
        // Applies each stored value at once and writes it back as 0 or 1, so the preference is
        // stored normalised.
        set_map_key(r.kind, value);
    }
}

void set_map_key(int32_t kind, int32_t value)
{
    // A kind out of range or without a row is fatal.
    const key_row *r = kind >= 0 && kind < MAP_KEY_KINDS ? row_of(kind) : nullptr;
    if (r == nullptr)
        fatal_error("Set Map Key ?", SOURCE_PATH, __LINE__);
    map_key_flags[kind] = value;
    if (r->redraw == REDRAW_WAYPOINTS)
        map_redraw();
    else
        map_redraw_overlay();
    // The preference is written on every change, so the choice lasts across sessions.
    prefs_set_int(r->key, value);
}

void map_key_toggled(ui_object *toggle, input_event *event)
{
    // The toggle's value is its kind; any non-zero event code turns the layer on.
    set_map_key(object_get_value(toggle), event->code != 0 ? 1 : 0);
}
