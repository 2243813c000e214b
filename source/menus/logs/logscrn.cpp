// The pilot log screen. Every action works on the selected pilot through
// the pilot log's own operations; the logs are saved when the screen goes.
#include "source/menus/logs/logscrn.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "library/debug/fatal.h"
#include "library/graphics/text.h"
#include "library/ui/object.h"
#include "library/ui/uimanage.h"
#include "library/ui/uoaccess.h"
#include "library/ui/upicture.h"
#include "library/ui/utext.h"
#include "source/initgame.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/menus.h"
#include "source/menus/notify.h"
#include "source/menus/screens.h"

// Builds and drives the pilot log screen. logscrn_create makes the pilot list, two call-sign
// columns, a rename box, an error box, the heading and detail texts, and three medal pictures.
// logscrn_show_details refills all of them from pilot_list and current_pilot. A click on the list
// or on a call-sign column turns the pointer's y into a line number. The create, delete and rename
// buttons and the name box's key handler change the pilot log and then redraw through
// logscrn_show_details. The screen callback refreshes everything on any non-zero event code.
ui_object *log_screen;
ui_object *logscrn_entries;
// Column 0 lists call signs 1-10 and column 1 lists 11-20.
ui_object *logscrn_callsigns[2];
ui_object *logscrn_name_text;
ui_object *logscrn_name_box;
ui_object *logscrn_name_title;
ui_object *logscrn_error_box;
ui_object *logscrn_error_text;
ui_object *logscrn_headings;
ui_object *logscrn_details;
ui_object *logscrn_create_button;
// Medal m is shown only when the current pilot's medals[m] is non-zero.
ui_object *logscrn_medals[3];

namespace {

const char LOGSCRN_PATH[] = "\\source\\menus\\logs\\logscrn";
// Key events carry the character in event->x. A set KEY_RELEASE bit marks a key release, which
// logscrn_name_key ignores.
enum : int32_t { KEY_BACKSPACE = 8, KEY_ENTER = 10, KEY_ESCAPE = 27, KEY_RELEASE = 0x80 };
// NO_LINE is the selection value for "nothing highlighted". A click on an empty list line numbered
// below CREATE_BELOW creates a new pilot.
enum : int32_t { NO_LINE = -1, SCROLL_STEPS_MAX = 100, CREATE_BELOW = 29, ITALIAN = 6, LIST_COLOUR = 251 };
// Ticks run at 200 a second, so an hour is 720000. When text entry stops, the cursor is parked off
// screen at (-100, -100).
enum : int32_t { CURSOR_OFF_X = -100, CURSOR_OFF_Y = -100, TICKS_PER_HOUR = 720000, TICKS_PER_SECOND = 200 };

// Call sign n is entry n - 1: the first ten fill column 0 and the last ten fill column 1.
const char *const call_sign_names[20] = {"Ace",     "Bullet",   "Cougar",  "Dagger", "Elvis",   "Ghost",  "Iceman",
                                         "Joker",   "Killer",   "Lazer",   "Mad Dog", "Maverick", "New One", "Rebel",
                                         "Seal",    "Shooter",  "T-bone",  "Trigger", "Viper",   "Wizard"};

// Both tables hold thirteen lines, in the same order as the thirteen values logscrn_details_text
// writes, so each heading sits beside its value.
const char *const headings_english[] = {"Status:\n",         "Total time:\n",           "Combat time:\n",
                                        "Total missions:\n", "Outstanding missions:\n", "Successful missions:\n",
                                        "Failed missions:\n", "Current Campaign:\n",     "Campaigns Won:\n",
                                        "Enemy aircraft kills:\n", "Enemy ground kills:\n", "Friendly kills:\n",
                                        "Aircraft lost:\n"};
const char *const headings_italian[] = {"Status:\n",          "Tempo totale:\n",        "Tempo di combattimento:\n",
                                        "Missioni totali:\n", "Missioni di rilievo:\n", "Missioni completate:\n",
                                        "Missioni fallite:\n", "Campagna attuale:\n",   "Campagna vinte:\n",
                                        "Velivoli nemici uccisi:\n", "Nemici di terra uccisi:\n", "Alleati uccusi:\n",
                                        "Velivoli persi:\n"};

// These helpers skip a null object, so the screen's routines still run before logscrn_create has
// built the objects.
void show(ui_object *object, int32_t visible)
{
    if (object != nullptr)
        object_set_visible(object, visible);
}

void set_text(ui_object *object, const char *text)
{
    if (object != nullptr)
        object_set_text(object, text);
}

void highlight(ui_object *list, int32_t line)
{
    if (list != nullptr)
        object_set_attrs(list, {TAG_SELECT, line, TAG_END});
}

int32_t first_line() { return logscrn_entries != nullptr ? object_get_first_line(logscrn_entries) : 0; }

void set_first_line(int32_t line)
{
    if (logscrn_entries != nullptr)
        object_set_attrs(logscrn_entries, {TAG_FIRST_LINE, line, TAG_END});
}

// The list line under the pointer of a mouse event.
int32_t line_at(ui_object *list, const input_event *event)
{
    font_select(object_get_font(list));
    const int32_t height = font_height() > 0 ? font_height() : 1;
    return (event->y - list->y1) / height + object_get_first_line(list);
}

void cursor_off() { text_cursor_place(CURSOR_OFF_X, CURSOR_OFF_Y, 0); }

void stop_text_entry()
{
    // Focus is taken away only when the name text holds it; another object's focus is left alone.
    if (ui_focus == logscrn_name_text)
        ui_focus = nullptr;
    cursor_off();
}

void hide_name_box()
{
    stop_text_entry();
    show(logscrn_name_box, 0);
}

void show_error(const char *text)
{
    set_text(logscrn_error_text, text);
    show(logscrn_error_box, 1);
}

void open_name_box(const char *title)
{
    // Fills the box with the current pilot's call sign, or an empty text when there is none. It
    // hides the error box and gives the name text the focus and the text cursor.
    set_text(logscrn_name_title, title);
    const char *sign = log_get_call_sign(current_pilot);
    set_text(logscrn_name_text, sign != nullptr ? sign : "");
    show(logscrn_name_box, 1);
    show(logscrn_error_box, 0);
    if (logscrn_name_text != nullptr) {
        ui_focus = logscrn_name_text;
        text_cursor_set(logscrn_name_text);
    }
}

std::string clock_text(int32_t ticks)
{
    // Example: 900000 ticks is 4500 seconds, so hours = 1, minutes = (4500 - 3600) / 60 = 15 and
    // seconds = 0, which prints "01:15:00".
    const int32_t hours = ticks / TICKS_PER_HOUR;
    const int32_t minutes = (ticks / TICKS_PER_SECOND - hours * 3600) / 60;
    const int32_t seconds = ticks / TICKS_PER_SECOND % 60;
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d\n", hours, minutes, seconds);
    return text;
}

std::string number_line(int32_t n) { return std::to_string(n) + "\n"; }

std::string campaign_line(const pilot_log *p)
{
    static const char *const zones[] = {"Israel", "Korea", "Cyprus"};
    const int32_t zone = log_get_campaign_zone(p);
    // Zones 1-3 name Israel, Korea and Cyprus; any other value, zero included, prints "No
    // Campaign".
    if (zone < 1 || zone > 3)
        return "No Campaign\n";
    char text[48];
    std::snprintf(text, sizeof text, "%s %s %d\n", zones[zone - 1], product_language == ITALIAN ? "livello" : "level",
                  log_get_campaign_level(p));
    return text;
}

std::string won_line(const pilot_log *p)
{
    std::string s;
    // Lists won zones from 3 down to 1, separated by commas. With zones 1 and 3 won the line reads
    // "Cyprus, Israel"; with none won it is just the newline.
    static const int32_t order[] = {3, 2, 1};
    static const char *const names[] = {"", "Israel", "Korea", "Cyprus"};
    for (int32_t zone : order)
        if (log_zone_won(p, zone))
            s += (s.empty() ? "" : ", ") + std::string(names[zone]);
    return s + "\n";
}

void fill_call_signs()
{
    for (int32_t column = 0; column < 2; column++) {
        std::string text;
        for (int32_t i = 0; i < 10; i++) {
            char line[24];
            // Each name is padded to ten characters, and the tenth line gets no newline. Each
            // column therefore holds exactly ten lines, the 0-9 range that logscrn_pick_call_sign
            // accepts.
            std::snprintf(line, sizeof line, "%-10s%s", call_sign_names[column * 10 + i], i < 9 ? "\n" : "");
            text += line;
        }
        set_text(logscrn_callsigns[column], text.c_str());
    }
}

} // namespace

void logscrn_show_details()
{
    fill_call_signs();
    show(logscrn_error_box, 0);
    // Every highlight and medal is cleared first, and the loop sets them again only for
    // current_pilot. With no current pilot, nothing stays highlighted.
    highlight(logscrn_entries, NO_LINE);
    highlight(logscrn_callsigns[0], NO_LINE);
    highlight(logscrn_callsigns[1], NO_LINE);
    for (ui_object *medal : logscrn_medals)
        show(medal, 0);
    std::string list;
    int32_t line = 0;
    for (pilot_log *p = pilot_list; p != nullptr; p = p->next, line++) {
        list += log_rank_and_name(p);
        if (line < LOGSCRN_LINES)
            list += "\n";
        if (p != current_pilot)
            continue;
        highlight(logscrn_entries, line);
        if (p->radio_call_sign < 1 || p->radio_call_sign > 20)
            p->radio_call_sign = LOG_RADIO_CALL_SIGN_DEFAULT;
        const int32_t column = p->radio_call_sign > 10 ? 1 : 0;
        highlight(logscrn_callsigns[column], p->radio_call_sign - 1 - column * 10);
        for (int32_t m = 0; m < 3; m++)
            show(logscrn_medals[m], p->medals[m]);
    }
    // Pads the list with "- Empty -" lines up to LOGSCRN_LINES, so a click on an unused line finds
    // no pilot.
    for (; line < LOGSCRN_LINES; line++)
        list += "- Empty -\n";
    set_text(logscrn_entries, list.c_str());
    log_update_ranks(current_pilot);
    show(logscrn_create_button, 1);
    std::string headings;
    // The heading language follows product_language; only Italian has its own table, and every
    // other language uses the English one.
    for (const char *h : product_language == ITALIAN ? headings_italian : headings_english)
        headings += h;
    set_text(logscrn_headings, headings.c_str());
    set_text(logscrn_details, logscrn_details_text(current_pilot).c_str());
}

std::string logscrn_details_text(const pilot_log *p)
{
    // A null pilot gives an empty detail text.
    if (p == nullptr)
        return "";
    return std::string(log_status_name(p)) + "\n" + clock_text(p->total_time) + clock_text(p->combat_time) +
           number_line(p->missions_flown) + number_line(p->missions_outstanding) +
           number_line(p->missions_successful) + number_line(p->missions_failed) + campaign_line(p) + won_line(p) +
           number_line(p->air_kills) + number_line(p->ground_kills) + number_line(p->friendly_kills) +
           number_line(p->aircraft_lost);
}

void logscrn_event(ui_object *, input_event *event)
{
    // Code 0 means the screen is going away and all logs are saved. Any other code redraws the
    // details and closes a rename box left open.
    if (event->code == 0) {
        log_save_all();
        return;
    }
    logscrn_show_details();
    hide_name_box();
}

void logscrn_scroll_up(ui_object *, input_event *)
{
    if (first_line() > 0)
        set_first_line(first_line() - 1);
}

void logscrn_scroll_down(ui_object *, input_event *)
{
    // Scrolls only while the first line is below LOGSCRN_SCROLL_LAST and the bottom visible line
    // still has a pilot.
    if (first_line() < LOGSCRN_SCROLL_LAST && log_nth(first_line() + LOGSCRN_VISIBLE - 1) != nullptr)
        set_first_line(first_line() + 1);
}

void logscrn_pick_line(int32_t line)
{
    if (line < 0)
        return;
    // The clicked line is highlighted before the lookup. A line with a pilot selects that pilot;
    // an empty line numbered below CREATE_BELOW creates a new pilot.
    highlight(logscrn_entries, line);
    if (pilot_log *p = log_nth(line)) {
        log_select_current(p);
        hide_name_box();
        logscrn_show_details();
    } else if (line < CREATE_BELOW) {
        logscrn_create_pilot(nullptr, nullptr);
    }
}

void logscrn_select_line(ui_object *object, input_event *event)
{
    if (event->type != EV_MOUSE_CLICK)
        return;
    logscrn_pick_line(line_at(object, event));
}

void logscrn_pick_call_sign(int32_t column, int32_t line)
{
    if (current_pilot == nullptr || line < 0 || line >= 10)
        return; // a click below the tenth line names no call sign
    current_pilot->radio_call_sign = line + 1 + column * 10;
    highlight(logscrn_callsigns[column], line);
    highlight(logscrn_callsigns[1 - column], NO_LINE);
    log_write(current_pilot);
}

void logscrn_select_call_sign(ui_object *object, input_event *event)
{
    if (event->type != EV_MOUSE_CLICK)
        return;
    // Any object other than the second column counts as column 0.
    logscrn_pick_call_sign(object == logscrn_callsigns[1] ? 1 : 0, line_at(object, event));
}

void logscrn_create_pilot(ui_object *, input_event *)
{
    // At LOG_PILOTS_MAX pilots the button does nothing.
    if (log_pilot_count() >= LOG_PILOTS_MAX)
        return;
    pilot_log *p = log_new();
    // The line is taken as count - 1, the last line of the list.
    const int32_t line = log_pilot_count() - 1;
    // The line after the new pilot's comes into view, scrolled either way.
    for (int32_t steps = 0; line + 1 >= first_line() + LOGSCRN_VISIBLE || line < first_line(); steps++) {
        if (steps > SCROLL_STEPS_MAX) {
            fatal_error("Boing! Infinite loop.", LOGSCRN_PATH, __LINE__);
            return;
        }
        set_first_line(line < first_line() ? first_line() - 1 : first_line() + 1);
        if (logscrn_entries == nullptr)
            break;
    }
    // The defaults are set before the pilot is selected and the name box opens, so the box and the
    // redraw show the new pilot's values.
    p->rank = LOG_RANK_2ND_LIEUTENANT;
    p->status = LOG_STATUS_ACTIVE;
    p->campaign[0].level = LOG_CAMPAIGN_START_LEVEL;
    p->radio_call_sign = LOG_RADIO_CALL_SIGN_DEFAULT;
    log_select_current(p);
    open_name_box("Name Log");
    log_write(p);
    logscrn_show_details();
}

void logscrn_delete_pilot(ui_object *, input_event *)
{
    // Only a pilot without the fixed flag can be deleted; in every other case the error box says
    // why.
    if (current_pilot != nullptr && !current_pilot->fixed) {
        log_delete(current_pilot);
        show(logscrn_error_box, 0);
        logscrn_show_details();
        return;
    }
    show_error(current_pilot != nullptr ? "Current Log Indestructable" : "No Current Log");
}

void logscrn_rename_pilot(ui_object *, input_event *)
{
    // The checks run in order: no pilot, inactive log, fixed pilot. The first that holds is shown,
    // and any open rename box closes.
    const char *error = current_pilot == nullptr                                 ? "No Current Log"
                        : log_get_status(current_pilot) != LOG_STATUS_ACTIVE ? "Current Log Not Active"
                        : current_pilot->fixed                               ? "Cannot Rename Pilot"
                                                                             : nullptr;
    if (error != nullptr) {
        show_error(error);
        hide_name_box();
        return;
    }
    open_name_box("Rename Log");
}

void logscrn_name_key(ui_object *object, input_event *event)
{
    const int32_t c = event->x;
    // Zero and codes with the release bit set are ignored, so each key adds at most one character.
    if (c == 0 || (c & KEY_RELEASE) != 0)
        return;
    const char *old = object != nullptr ? object_get_text(object) : nullptr;
    std::string text = old != nullptr ? old : "";
    switch (c) {
    case KEY_BACKSPACE:
        if (!text.empty())
            text.pop_back();
        break;
    case KEY_ENTER:
        stop_text_entry();
        if (current_pilot != nullptr) {
            // Enter stores the text as the current pilot's call sign, or "de Fault" when it is
            // empty, writes the log, closes the box and redraws.
            log_set_call_sign(current_pilot, text.empty() ? "de Fault" : text.c_str());
            log_write(current_pilot);
        }
        show(logscrn_name_box, 0);
        log_select_current(current_pilot);
        logscrn_show_details();
        return;
    case KEY_ESCAPE:
        hide_name_box();
        return;
    default:
        // Accepts printable ASCII only, and only while the text is shorter than LOGSCRN_NAME_MAX
        // characters; any other key is dropped.
        if (c < ' ' || c > '~' || (int32_t)text.size() >= LOGSCRN_NAME_MAX)
            return;
        text += (char)c;
        break;
    }
    // Only Backspace and an accepted character reach this point; the edited text goes back into
    // the object and the cursor is reset to it.
    if (object == nullptr)
        return;
    object_set_text(object, text.c_str());
    text_cursor_set(object);
}

void logscrn_create()
{
    log_screen = menu_screen("Log Screen", "logs_off.lbm", logscrn_event);
    // The error box takes the same place as the rename box at (332, 59); open_name_box hides it
    // when the rename box opens.
    logscrn_error_box = object_create(UI_BOX, log_screen, "Log Screen Error Box",
                                      {TAG_POSITION, 332, 59, TAG_SIZE, 296, 32, TAG_VISIBLE, 0, TAG_IN_FRONT, 1,
                                       TAG_END});
    logscrn_error_text = object_create(UI_TEXT, logscrn_error_box, "Log Screen Error Text",
                                       {TAG_POSITION, 20, 6, TAG_SIZE, 200, 20, TAG_FONT, ui_tag_ptr(menu_font_15),
                                        TAG_TEXT, ui_tag_ptr("No Error"), TAG_SHADOW, 1, TAG_PICKABLE, 0, TAG_END});
    menu_button(log_screen, "Scroll pilot up", 276, 113, 307, 137, "lg_pscru.bbm", logscrn_scroll_up);
    menu_button(log_screen, "Scroll pilot down", 276, 138, 307, 162, "lg_pscrd.bbm", logscrn_scroll_down);
    logscrn_entries = object_create(UI_TEXT, log_screen, "Log Entries",
                                    {TAG_POSITION, 20, 90, TAG_SIZE, 250, 110, TAG_FONT, ui_tag_ptr(menu_font_15),
                                     TAG_TEXT, ui_tag_ptr("No Logs..."), TAG_FIRST_LINE, 0, TAG_SELECT_LINES, 1,
                                     TAG_SELECT, NO_LINE, TAG_TEXT_COLOUR, LIST_COLOUR, TAG_SHADOW, 1,
                                     TAG_NO_BACKGROUND, 1, TAG_IN_FRONT, 1, TAG_EVENT_ONLY, EV_MOUSE_CLICK,
                                     TAG_CALLBACK, ui_tag_ptr(logscrn_select_line), TAG_END});
    static const char *const column_names[2] = {"Log callsigns col 1", "Log callsigns col 2"};
    // The two columns sit at x 60 and 180; clicks on either go to logscrn_select_call_sign, which
    // tells them apart by the object.
    for (int32_t column = 0; column < 2; column++)
        logscrn_callsigns[column] = object_create(
            UI_TEXT, log_screen, column_names[column],
            {TAG_POSITION, 60 + 120 * column, 268, TAG_SIZE, 80, 160, TAG_FONT, ui_tag_ptr(menu_font_15), TAG_TEXT,
             ui_tag_ptr("No call sign"), TAG_SELECT_LINES, 1, TAG_SELECT, NO_LINE, TAG_TEXT_COLOUR, LIST_COLOUR,
             TAG_SHADOW, 1, TAG_NO_BACKGROUND, 1, TAG_IN_FRONT, 1, TAG_EVENT_ONLY, EV_MOUSE_CLICK, TAG_CALLBACK,
             ui_tag_ptr(logscrn_select_call_sign), TAG_END});
    logscrn_name_box = object_create(UI_BOX, log_screen, "Log Rename",
                                     {TAG_POSITION, 332, 59, TAG_SIZE, 296, 32, TAG_VISIBLE, 0, TAG_IN_FRONT, 1,
                                      TAG_END});
    logscrn_name_title = object_create(UI_TEXT, logscrn_name_box, "Log Rename Title",
                                       {TAG_POSITION, 44, 1, TAG_SIZE, 200, 15, TAG_FONT, ui_tag_ptr(menu_font_15),
                                        TAG_TEXT, ui_tag_ptr("Rename Pilot"), TAG_PICKABLE, 0, TAG_END});
    logscrn_name_text = object_create(UI_TEXT, logscrn_name_box, "Log Rename Text",
                                      {TAG_POSITION, 24, 14, TAG_SIZE, 200, 15, TAG_FONT, ui_tag_ptr(menu_font_15),
                                       TAG_TEXT, ui_tag_ptr("Rename Text"), TAG_EVENT_ONLY, EV_KEY, TAG_CALLBACK,
                                       ui_tag_ptr(logscrn_name_key), TAG_END});
    logscrn_headings = object_create(UI_TEXT, log_screen, "Log Detail headings",
                                     {TAG_POSITION, 335, 220, TAG_SIZE, 115, 210, TAG_FONT, ui_tag_ptr(menu_font_15),
                                      TAG_TEXT, ui_tag_ptr("No Detail..."), TAG_TEXT_COLOUR, LIST_COLOUR, TAG_SHADOW,
                                      1, TAG_NO_BACKGROUND, 1, TAG_PICKABLE, 0, TAG_END});
    logscrn_details = object_create(UI_TEXT, log_screen, "Log Detail details",
                                    {TAG_POSITION, 462, 220, TAG_SIZE, 155, 210, TAG_FONT, ui_tag_ptr(menu_font_15),
                                     TAG_TEXT, ui_tag_ptr("No Detail..."), TAG_TEXT_COLOUR, LIST_COLOUR, TAG_SHADOW,
                                     1, TAG_NO_BACKGROUND, 1, TAG_PICKABLE, 0, TAG_END});
    logscrn_create_button =
        menu_button(log_screen, "Log Create", 320, 102, 639, 133, "lg_creap.bbm", logscrn_create_pilot);
    menu_button(log_screen, "Log Delete", 320, 134, 639, 165, "lg_delep.bbm", logscrn_delete_pilot);
    menu_button(log_screen, "Log Rename", 320, 164, 639, 195, "lg_renap.bbm", logscrn_rename_pilot);
    // Only the main button gets a name and a callback here; the other entries pass null for both.
    static const bottom_button row[] = {{BOTTOM_HELP, "help", nullptr, nullptr},
                                        {BOTTOM_PREFS, "prefs", nullptr, nullptr},
                                        {BOTTOM_LOG, "main", "Small Main Button", notify_main_button},
                                        {BOTTOM_RECOG, "recog", nullptr, nullptr},
                                        {BOTTOM_BACK, "back", nullptr, nullptr},
                                        {BOTTOM_QUIT, "quit", nullptr, nullptr}};
    menu_bottom_row(log_screen, "lg", row, BOTTOM_COUNT);
    struct medal_place {
        const char *name, *picture;
        int32_t x1, y1, x2, y2;
    };
    static const medal_place medals[3] = {{"Coolie L sprite", "bstar.bbm", 591, 296, 619, 324},
                                          {"Coolie T sprite", "fcross.bbm", 590, 333, 621, 364},
                                          {"Coolie B sprite", "honor.bbm", 592, 374, 620, 415}};
    // Each medal is loaded once and starts hidden and unpickable; logscrn_show_details decides
    // which ones show.
    for (int32_t m = 0; m < 3; m++) {
        logscrn_medals[m] = object_create(UI_PICTURE, log_screen, medals[m].name,
                                          {TAG_BOUNDS, medals[m].x1, medals[m].y1, medals[m].x2, medals[m].y2,
                                           TAG_NO_BACKGROUND, 1, TAG_END});
        picture_set_file(logscrn_medals[m], menu_picture_path(medals[m].picture));
        object_set_attrs(logscrn_medals[m], {TAG_PICKABLE, 0, TAG_VISIBLE, 0, TAG_END});
    }
}
