// The quick-start score tables: ten rows each for air combat and ground
// attack, kept in the preferences. A scored flight's score enters the table
// of its kind, and the player types a name for the new row on the "Quick
// Start Screen".
#include "source/menus/topten.h"

#include <cstdio>
#include <cstring>

#include "library/config/prefs.h"
#include "library/graphics/text.h"
#include "library/ui/uimanage.h"
#include "library/ui/uoaccess.h"
#include "library/ui/utext.h"
#include "source/menus/gameflow.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/menus.h"

topten_entry topten_ground[TOPTEN_ROWS];
topten_entry topten_air[TOPTEN_ROWS];
// Both the key handler and the drawing test this index; TOPTEN_NO_ROW stops typing.
int32_t topten_edit_row = TOPTEN_NO_ROW;
// Zeroed by topten_load, topten_reset and topten_clear_entry.
int32_t quickstart_score;

namespace {

// The score column's right edge is ten digits right of this.
enum : int32_t { SCORE_X = 285, SCORE_DIGITS = 10, SCORE_HEIGHT = 18, SCORE_PAD = 3, ROW_Y = 90, ROW_STEP = 20 };
// The text cursor sits this far right of the name; off, it is out of sight.
enum : int32_t { CURSOR_GAP = 4, CURSOR_OFF_X = -100, CURSOR_OFF_Y = 100 };
// The characters a name keeps.
enum : int32_t { NAME_FIRST_CHAR = 32, NAME_LAST_CHAR = 126 };
// Codes as they arrive in an input event's x; the KEY_RELEASE bit marks a key going up.
enum : int32_t { KEY_BACKSPACE = 8, KEY_ENTER = 10, KEY_ESCAPE = 27, KEY_RELEASE = 0x80 };

// Ground only for QUICKSTART_GROUND; any other quick-start type uses the air table.
topten_entry *current_table() { return quickstart_type == QUICKSTART_GROUND ? topten_ground : topten_air; }

// Printable ASCII, 32 to 126.
bool name_char(int32_t c) { return c >= NAME_FIRST_CHAR && c <= NAME_LAST_CHAR; }

// Copies at most limit characters of the text that a name may hold.
void name_copy(char *name, const char *text, int32_t limit)
{
    int32_t n = 0;
    // A null text gives an empty name. Rejected characters are skipped without counting, so name
    // must hold limit + 1 bytes.
    for (const char *c = text; c != nullptr && *c != '\0' && n < limit; c++)
        if (name_char((uint8_t)*c))
            name[n++] = *c;
    name[n] = '\0';
}

void row_keys(char *score_key, char *name_key, size_t size, const char *kind, int32_t row)
{
    // Rows are numbered from 1 in the keys, e.g. row 0 of the ground table is "Quick Start Score
    // (Ground) 1".
    std::snprintf(score_key, size, "Quick Start Score (%s) %d", kind, row + 1);
    std::snprintf(name_key, size, "Quick Start Name (%s) %d", kind, row + 1);
}

void table_load(topten_entry *table, const char *kind)
{
    for (int32_t row = 0; row < TOPTEN_ROWS; row++) {
        char score_key[48], name_key[48];
        row_keys(score_key, name_key, sizeof score_key, kind, row);
        prefs_get_int(score_key, &table[row].score);
        char value[TOPTEN_NAME_SIZE];
        // A loaded name is cut to 30 characters, even when the stored one was longer.
        if (prefs_get_string(name_key, value, sizeof value))
            name_copy(table[row].name, value, TOPTEN_NAME_TYPED);
        else
            std::strcpy(table[row].name, "Blank");
    }
}

void table_save(const topten_entry *table, const char *kind)
{
    for (int32_t row = 0; row < TOPTEN_ROWS; row++) {
        char score_key[48], name_key[48];
        row_keys(score_key, name_key, sizeof score_key, kind, row);
        prefs_set_int(score_key, table[row].score);
        prefs_set_string(name_key, table[row].name);
    }
}

void last_score_show(int32_t score)
{
    // The label exists only once the screen has been built.
    if (topten_last_score == nullptr)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", score);
    object_set_text(topten_last_score, text);
    object_set_visible(topten_last_score, 1);
}

void cursor_off() { text_cursor_place(CURSOR_OFF_X, CURSOR_OFF_Y, 0); }

void edited_name_set(const char *text)
{
    if (topten_edit_row >= 0 && topten_edit_row < TOPTEN_ROWS)
        name_copy(current_table()[topten_edit_row].name, text, TOPTEN_NAME_TYPED);
}

} // namespace

void topten_load()
{
    table_load(topten_ground, "Ground");
    table_load(topten_air, "Air");
    quickstart_score = 0;
}

void topten_reset()
{
    // Value-initialised rows: score 0 and an empty name, not "Blank".
    for (topten_entry &e : topten_ground)
        e = topten_entry{};
    for (topten_entry &e : topten_air)
        e = topten_entry{};
    topten_edit_row = TOPTEN_NO_ROW;
    quickstart_score = 0;
}

void topten_save()
{
    table_save(topten_ground, "Ground");
    table_save(topten_air, "Air");
}

void topten_clear_entry() { quickstart_score = 0; }

void topten_insert_score(int32_t score)
{
    topten_entry *table = current_table();
    last_score_show(score);
    // A score enters when it is positive and at least the bottom row's, so a tie with the bottom
    // row still enters. The score is shown as the last score either way.
    if (score <= 0 || score < table[TOPTEN_ROWS - 1].score) {
        topten_edit_row = TOPTEN_NO_ROW;
        return;
    }
    int32_t row = 0;
    // Rows move down from the bottom, so the old bottom row drops out. The loop stops at the first
    // row above whose score is at least the new one, so equal scores stay above it. E.g. scores
    // 1000, 900 … 100 and 850: rows 2-8 move to 3-9 and 850 goes in row 2. With no stop, the score
    // lands in row 0.
    for (int32_t k = TOPTEN_ROWS - 1; k >= 1; k--) {
        if (table[k - 1].score >= score) {
            row = k;
            break;
        }
        table[k] = table[k - 1];
    }
    table[row].score = score;
    topten_store_name(row);
}

void topten_store_name(int32_t row)
{
    if (row < 0 || row >= TOPTEN_ROWS)
        return;
    // May be null when the screen's objects have not been made.
    ui_focus = topten_name_texts[row];
    topten_edit_row = row;
    const char *call_sign = current_pilot != nullptr ? log_get_call_sign(current_pilot) : nullptr;
    // The call sign may fill 31 characters, one more than typing allows; with no pilot the name
    // starts empty.
    name_copy(current_table()[row].name, call_sign, TOPTEN_NAME_SIZE - 1);
}

void topten_draw()
{
    // Without the front end (a flight run on its own) only the tables are kept.
    if (menu_font_19 == nullptr) {
        topten_save();
        return;
    }
    font_select(menu_font_19);
    // Every digit is taken as wide as '0', and the score is right-aligned. E.g. w = 10 and 850 (3
    // digits): x = 285 + 100 - 30 = 355, width 33, right edge at 385.
    const int32_t w = font_char_width('0');
    const topten_entry *table = current_table();
    for (int32_t row = 0; row < TOPTEN_ROWS; row++) {
        const int32_t y = ROW_Y + ROW_STEP * row;
        char text[16];
        const int32_t length = std::snprintf(text, sizeof text, "%d", table[row].score);
        if (ui_object *score = topten_score_texts[row]) {
            object_set_text(score, text);
            object_set_attrs(score, {TAG_POSITION, SCORE_X + SCORE_DIGITS * w - w * length, y, TAG_SIZE,
                                     w * length + SCORE_PAD, SCORE_HEIGHT, TAG_END});
        }
        if (ui_object *name = topten_name_texts[row]) {
            object_set_text(name, table[row].name);
            object_set_attrs(name, {TAG_SELECT, row == topten_edit_row ? 0 : -1, TAG_END});
        }
    }
    // The cursor follows the focused text's width. After Enter the row stays set but focus is
    // null, so neither branch runs and the cursor stays off.
    if (topten_edit_row >= 0 && ui_focus != nullptr) {
        font_select(object_get_font(ui_focus));
        const char *text = object_get_text(ui_focus);
        const int32_t width = text != nullptr ? font_string_width(text) : 0;
        text_cursor_place(object_x_in_parent(ui_focus) + width + CURSOR_GAP, object_y_in_parent(ui_focus), 1);
    } else if (topten_edit_row < 0) {
        cursor_off();
    }
    // Saved on every redraw, so each typed key reaches the preferences.
    topten_save();
}

void topten_key_handler(ui_object *object, input_event *event)
{
    const int32_t c = event->x;
    // A release, or no row being named: nothing changes.
    if (c == 0 || (c & KEY_RELEASE) != 0 || topten_edit_row < 0)
        return;
    const char *old = object_get_text(object);
    char text[TOPTEN_NAME_SIZE];
    // Editing starts from the object's shown text, filtered and cut to 30 characters.
    name_copy(text, old, TOPTEN_NAME_TYPED);
    size_t length = std::strlen(text);
    switch (c) {
    case KEY_BACKSPACE:
        if (length > 0)
            text[length - 1] = '\0';
        break;
    // Enter keeps the name and drops focus; topten_edit_row is left as it is.
    case KEY_ENTER:
        edited_name_set(text);
        cursor_off();
        ui_focus = nullptr;
        topten_draw();
        return;
    // Escape empties both the shown text and the table's name.
    case KEY_ESCAPE:
        object_set_text(object, "");
        edited_name_set("");
        topten_draw();
        return;
    default:
        // Non-printing keys, and any key once 30 characters are typed, change nothing.
        if (!name_char(c) || length >= TOPTEN_NAME_TYPED)
            return;
        text[length] = (char)c;
        text[length + 1] = '\0';
        break;
    }
    object_set_text(object, text);
    edited_name_set(text);
    topten_draw();
}

void topten_screen_display(ui_object *, input_event *event)
{
    // A non-zero code puts the focus and text cursor back on the row being named; zero hides the
    // cursor and drops focus.
    if (event->code != 0) {
        if (topten_edit_row >= 0 && topten_edit_row < TOPTEN_ROWS) {
            ui_focus = topten_name_texts[topten_edit_row];
            text_cursor_set(ui_focus);
        }
    } else {
        cursor_off();
        ui_focus = nullptr;
    }
}
