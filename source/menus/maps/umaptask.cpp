// The planner's task box: the mission's first task (normally the player's
// flight) as an empty line for the task, then a line per lead drone with its
// type; the player's line starts with the pilot's call sign, wingmen and
// formations are labelled. A click on a line picks the task or drone whose
// route the map shows and edits.
#include "source/menus/maps/umaptask.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "library/debug/fatal.h"
#include "library/graphics/text.h"
#include "library/ui/object.h"
#include "library/ui/uoaccess.h"
#include "library/ui/utext.h"
#include "source/drone/drone.h"
#include "source/drone/formation.h"
#include "source/drone/waypoint.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/maps/mapwaypt.h"
#include "source/menus/maps/wayinfo.h"
#include "source/menus/menus.h"
#include "source/weapons/objtypes.h"

task_line task_line_table[TASK_LINES];
ui_object *task_text;

namespace {

const char *const SOURCE_PATH = "\\source\\menus\\maps\\umaptask";

// The box width, the pixel height per line, the lines added to the lead count for the box height,
// and the text's inset inside the box.
constexpr int32_t BOX_WIDTH = 300, LINE_PITCH = 15, BOX_SPARE_LINES = 4, TEXT_MARGIN = 22;
constexpr size_t CALL_SIGN_COLUMN = 9, WINGMAN_COLUMN = 8;
constexpr int32_t NO_LINE = -1;
enum : int32_t { BUTTON_LEFT = 1, BUTTON_RIGHT = 2 };

intptr_t font_tag(const font_record *font) { return ui_tag_ptr(font); }
intptr_t text_tag(const char *text) { return ui_tag_ptr(text); }

// TAG_SELECT moves the text's highlighted line, and NO_LINE shows none.
void highlight(int32_t line)
{
    if (task_text != nullptr)
        object_set_attrs(task_text, {TAG_SELECT, line, TAG_END});
}

// NO_LINE when the text object is not built.
int32_t highlighted() { return task_text != nullptr ? task_text->data.select : NO_LINE; }

// The player's first waypoint keeps no stray target classes: when its first
// slot is empty, all eight are emptied.
void clear_player_target_classes()
{
    task *t = task_user();
    drone *d = t != nullptr ? task_first_drone(t) : nullptr;
    waypoint *wp = d != nullptr ? d->first_waypoint : nullptr;
    // Stops on a missing waypoint or on a used first slot.
    if (wp == nullptr || wp->target_classes[0] != 0)
        return;
    for (int32_t &slot : wp->target_classes)
        slot = 0;
}

// The number of drone lines the list holds.
int32_t lead_count(const task *t)
{
    int32_t n = 0;
    for (const drone *d = task_first_drone(t); d != nullptr; d = drone_next(d))
        n++;
    return n;
}

// Only lengthens the text; a longer text is left as it is.
void padded(std::string &text, size_t column)
{
    if (text.size() < column)
        text.append(column - text.size(), ' ');
}

// The change of task or drone a click made: the map's route, the waypoint
// boxes and the list follow.
void selection_changed()
{
    map_rebuild_waypoints();
    waypoint_tool_refresh();
    waypoint_info_refresh();
    // With 0 the list is rebuilt without moving the highlight the click already set.
    umaptask_fill(0);
}

} // namespace

void task_box_build(ui_object *map)
{
    // The box starts hidden. Its size events call task_box_resized, so the text follows the box.
    task_box = object_create(UI_WINDOW, map, "Task Box",
                             {TAG_POSITION, 10, 10, TAG_SIZE, 160, 100, TAG_VISIBLE, 0, TAG_CLOSE_BOX, TAG_EVENT_ONLY,
                              EV_SIZE, TAG_CALLBACK, ui_tag_ptr(task_box_resized), TAG_END});
    object_create(UI_TEXT, task_box, "Task Box Title",
                  {TAG_POSITION, 20, 4, TAG_SIZE, 80, 20, TAG_FONT, font_tag(menu_font_15), TAG_TEXT,
                   text_tag("Task Box"), TAG_PICKABLE, 0, TAG_END});
    task_text = object_create(UI_TEXT, task_box, "Task Text",
                              {TAG_POSITION, 20, 14, TAG_SIZE, 160 - TEXT_MARGIN, 100 - TEXT_MARGIN, TAG_FONT,
                               font_tag(menu_font_15), TAG_SELECT_LINES, 1, TAG_SELECT, NO_LINE, TAG_FIRST_LINE, 0,
                               TAG_TEXT, text_tag("Wibble"), TAG_EVENT_ONLY, EV_MOUSE_CLICK, TAG_CALLBACK,
                               ui_tag_ptr(task_text_clicked), TAG_END});
}

// Keeps the text TEXT_MARGIN pixels smaller than the box on both axes.
void task_box_resized(ui_object *box, input_event *)
{
    if (task_text != nullptr)
        object_resize(task_text, box->x2 - box->x1 - TEXT_MARGIN, box->y2 - box->y1 - TEXT_MARGIN);
}

void umaptask_fill(int32_t highlight_current)
{
    clear_player_target_classes();
    // Clearing the table on each fill keeps lines left from an earlier, longer list from picking
    // anything.
    std::memset(task_line_table, 0, sizeof task_line_table);
    task *first = task_first();
    if (task_box != nullptr) {
        const int32_t leads = first != nullptr ? lead_count(first) : 0;
        // For example, 3 lead drones give a box of 300 by 105 pixels.
        object_resize(task_box, BOX_WIDTH, LINE_PITCH * (leads + BOX_SPARE_LINES));
        task_box_resized(task_box, nullptr);
    }
    std::string text = "\n";
    if (first == nullptr) {
        if (task_text != nullptr)
            object_set_text(task_text, text.c_str());
        return;
    }
    task_line_table[0] = {TASK_LINE_TASK, first, nullptr};
    const char *sign = current_pilot != nullptr ? log_get_call_sign(current_pilot) : nullptr;
    const std::string call_sign = sign != nullptr ? sign : "";
    const bool players = first == task_user();
    if (players) {
        text += call_sign;
        // The 1 counts the leading newline, so the call sign is padded to 9 characters: "Ace"
        // becomes "Ace" and six spaces, then ": ".
        padded(text, 1 + CALL_SIGN_COLUMN);
        text += ": ";
    }
    const bool current = first == current_task;
    // With no drone selected, the task's own line is highlighted.
    if (highlight_current && current && selected_drone == nullptr)
        highlight(0);
    int32_t line = 1;
    for (drone *d = task_first_drone(first); d != nullptr; d = drone_next(d), line++) {
        if (d->object.shape == 0)
            fatal_error("Unknown Drone Object Number", SOURCE_PATH, __LINE__);
        // Drones past TASK_LINES still appear in the text, but clicks on their lines pick nothing.
        if (line < TASK_LINES)
            task_line_table[line] = {TASK_LINE_DRONE, first, d};
        // A drone with a formation number in 1..FORMATION_COUNT is labelled by its formation
        // instead of its type.
        if (d->formation > 0 && d->formation <= FORMATION_COUNT) {
            text += "  Formation : ";
            text += formation_names[d->formation];
        } else {
            if (d->number != 0) {
                std::string wingman = "Wingman ";
                // Under the player's own line the colons line up with his
                // call sign; another task's list shows no call sign to match.
                if (players)
                    padded(wingman, std::max(WINGMAN_COLUMN, call_sign.size()));
                text += wingman + ": ";
            }
            const char *name = object_type_long_name(d->object.shape);
            text += name != nullptr ? name : "";
        }
        text += "\n";
        if (highlight_current && current && d == selected_drone)
            highlight(line);
    }
    if (task_text != nullptr)
        object_set_text(task_text, text.c_str());
}

void task_text_clicked(ui_object *text, input_event *event)
{
    if (event->type != EV_MOUSE_CLICK || (event->code != BUTTON_LEFT && event->code != BUTTON_RIGHT))
        return;
    font_select(object_get_font(text));
    const int32_t line = (event->y - text->y1) / font_height() + object_get_first_line(text);
    if (line < 0 || line >= TASK_LINES)
        return;
    // The right button only moves the highlight and picks nothing.
    if (event->code == BUTTON_RIGHT) {
        highlight(line);
        return;
    }
    const task_line entry = task_line_table[line];
    if (entry.kind != TASK_LINE_EMPTY && line != 0 && line != highlighted())
        highlight(line);
    switch (entry.kind) {
    case TASK_LINE_TASK:
        // Picking the task makes it current and selects its first drone.
        task_set_current(entry.owner);
        drone_select(task_first_drone(entry.owner));
        selection_changed();
        break;
    case TASK_LINE_DRONE:
        drone_select(entry.member);
        selection_changed();
        break;
    default:
        break;
    }
}
