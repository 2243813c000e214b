// The message panel.
#include "source/avionics/msgpanel.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/system/memory.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/ils.h"
#include "source/avionics/view.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/keypoll.h"
#include "source/menus/gameflow.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/winfo.h"

// Nodes are linked by priority, and the composed display lines are kept here. Every node stays in
// the list: the active ones (ticks_left above 0) come first in non-increasing priority, and free
// ones follow.
message_panel_state message_panel;

namespace {

// Passed with the line number to the allocator and to fatal_error.
const char MSGPANEL_PATH[] = "\\source\\avionics\\msgpanel";

// Divisors from waypoint units to knots and feet.
enum : int32_t { KNOT_UNITS = 432, FOOT_UNITS = 256 };

message_panel_state &mp = message_panel;

// Pads each line with spaces to its full width and ends it with a terminator.
void blank_lines()
{
    for (auto &line : mp.lines) {
        std::memset(line, ' ', MESSAGE_LINE_CHARS);
        line[MESSAGE_LINE_CHARS] = '\0';
    }
}

void unlink(message_node *n)
{
    (n->prev ? n->prev->next : mp.head) = n->next;
    (n->next ? n->next->prev : mp.tail) = n->prev;
    n->next = n->prev = nullptr;
}

// The at node must be in the list; n takes its place and at follows it.
void insert_before(message_node *n, message_node *at)
{
    n->next = at;
    n->prev = at->prev;
    (at->prev ? at->prev->next : mp.head) = n;
    at->prev = n;
}

void append(message_node *n)
{
    n->prev = mp.tail;
    n->next = nullptr;
    (mp.tail ? mp.tail->next : mp.head) = n;
    mp.tail = n;
}

// Walk from the head to the first node of lower priority and move the node
// just before it; reaching the node itself leaves it in place.
void resort(message_node *n)
{
    // A lone message is already in place.
    if (mp.count <= 1)
        return;
    for (message_node *at = mp.head; at != nullptr; at = at->next) {
        if (at == n)
            return;
        // The move goes before the first lower priority, so a message follows the older ones of
        // equal priority.
        if (at->priority < n->priority) {
            unlink(n);
            insert_before(n, at);
            return;
        }
    }
}

// Free nodes follow the active ones, so this is the first node after them.
message_node *first_free()
{
    for (message_node *n = mp.head; n != nullptr; n = n->next)
        if (n->ticks_left <= 0)
            return n;
    return nullptr;
}

// A released node is reset and moved to the tail, which keeps the free nodes behind the active
// ones.
void release(message_node *n)
{
    n->ticks_left = 0;
    n->shown = 0;
    n->pinned = 0;
    n->pinned_text = nullptr;
    n->priority = 0;
    unlink(n);
    append(n);
    mp.count--;
}

// A display line, cut to its 17 characters.
void line_set(int32_t index, const char *text)
{
    // Text is cut at the line width; a null text gives an empty line.
    size_t n = text != nullptr ? strnlen(text, MESSAGE_LINE_CHARS) : 0;
    std::memcpy(mp.lines[index], text, n);
    mp.lines[index][n] = '\0';
}

void compose_quick_start()
{
    char text[64];
    line_set(0, " --QUICKSTART--");
    // "SCORE:" plus 11 right-aligned digits fills 6 + 11 = 17 characters. "WPN:%13s" likewise
    // gives 4 + 13.
    std::snprintf(text, sizeof text, "SCORE:%11d", quickstart_score);
    line_set(1, text);
    const char *name = nullptr;
    // Only types 1 to one below WEAPON_TYPE_COUNT have a name shown.
    if (weapon_current_type > 0 && weapon_current_type < WEAPON_TYPE_COUNT)
        name = weapon_names[weapon_current_type];
    std::snprintf(text, sizeof text, "WPN:%13s", name != nullptr ? name : "");
    line_set(2, text);
}

void compose_navigation()
{
    char text[96];
    const waypoint *wp = selected_waypoint;
    if (wp != nullptr) {
        // A speed of 216000 shows as 500 Kt and an altitude of 256000 as 1000 Ft.
        std::snprintf(text, sizeof text, " %c:%4dKt:%5dFt", wp->letter != 0 ? wp->letter : ' ',
                      wp->speed / KNOT_UNITS, wp->altitude / FOOT_UNITS);
        line_set(0, text);
    } else {
        line_set(0, "");
    }
    char name[ILS_TEXT_SIZE], frequency[ILS_TEXT_SIZE], runway[ILS_TEXT_SIZE];
    ils_name_text(name);
    ils_frequency_text(frequency);
    ils_runway_text(runway);
    std::snprintf(text, sizeof text, "%s %s %s", name, frequency, runway);
    line_set(1, text);
    line_set(2, "");
}

// Without power the text flickers: 0-2 normal, 3 dim, 4 dark.
int32_t panel_colour()
{
    // With no electric failure the colour is steady.
    if ((failure_flags[FAILURE_ELECTRIC_BYTE] & FAILURE_ELECTRIC_BIT) == 0)
        return MESSAGE_COLOUR;
    int64_t since = (int64_t)game_time - electric_fail_time[0];
    // Between these two tick counts after the failure the text is also steady.
    if (since >= ELECTRIC_DEAD_TICKS && since <= ELECTRIC_RESERVE_TICKS)
        return MESSAGE_COLOUR;
    // A linear congruential step on the panel's own seed. Bits 16-30 are taken modulo 5, so 3 of
    // the 5 results keep the normal colour.
    mp.seed = mp.seed * 1103515245u + 12345u;
    int32_t r = (int32_t)((mp.seed >> 16) & 0x7fff) % 5;
    return r <= 2 ? MESSAGE_COLOUR : r == 3 ? MESSAGE_COLOUR_DIM : MESSAGE_COLOUR_DARK;
}

} // namespace

void message_panel_init()
{
    // The nodes are allocated once; a later init reuses them.
    if (mp.nodes == nullptr)
        mp.nodes = static_cast<message_node *>(
            memory_alloc(sizeof(message_node) * MESSAGE_NODES, MSGPANEL_PATH, __LINE__));
    // Zeroing leaves every node free with priority 0, and all are then linked in index order.
    std::memset(mp.nodes, 0, sizeof(message_node) * MESSAGE_NODES);
    mp.head = mp.tail = nullptr;
    for (int32_t i = 0; i < MESSAGE_NODES; i++)
        append(&mp.nodes[i]);
    mp.count = 0;
    blank_lines();
}

void message_panel_free()
{
    if (mp.nodes != nullptr)
        memory_free(mp.nodes, MSGPANEL_PATH, __LINE__);
    mp.nodes = nullptr;
    mp.head = mp.tail = nullptr;
    mp.count = 0;
}

void message_panel_print(const char *text, int32_t priority, int32_t lifetime)
{
    // When the panel is not set up or every node is in use, the message is dropped.
    if (mp.nodes == nullptr || mp.count >= MESSAGE_NODES)
        return;
    message_node *n = first_free();
    if (n == nullptr)
        return;
    n->shown = 0;
    n->pinned = 0;
    n->pinned_text = nullptr;
    n->ticks_left = lifetime;
    n->priority = priority;
    std::snprintf(n->text, sizeof n->text, "%s", text != nullptr ? text : "");
    mp.count++;
    resort(n);
}

void message_panel_pin(const char *text, int32_t priority)
{
    if (mp.nodes == nullptr || mp.count >= MESSAGE_NODES || text == nullptr)
        return;
    message_node *n = mp.head;
    // The search ends at the first free node. The same pinned text, compared by contents, is not
    // pinned twice.
    for (; n != nullptr && n->ticks_left > 0; n = n->next)
        if (n->pinned && std::strcmp(n->pinned_text, text) == 0)
            return;
    if (n == nullptr)
        return;
    n->shown = 0;
    n->pinned = 1;
    // The pointer is kept rather than the text, so the string must outlive the pin.
    n->pinned_text = text;
    // One tick marks the node active; update never counts pinned nodes down, so it stays until
    // unpinned.
    n->ticks_left = 1;
    n->priority = priority;
    n->text[0] = '\0';
    mp.count++;
    resort(n);
}

void message_panel_unpin(const char *text)
{
    if (mp.nodes == nullptr || text == nullptr)
        return;
    for (message_node *n = mp.head; n != nullptr && n->ticks_left > 0; n = n->next) {
        if (n->pinned && std::strcmp(n->pinned_text, text) == 0) {
            release(n);
            return;
        }
    }
}

void message_panel_update()
{
    if (mp.nodes == nullptr || mp.count == 0)
        return;
    // A frame always counts at least one tick.
    int32_t ticks = frame_ticks < 1 ? 1 : frame_ticks;
    message_node *n = mp.head;
    while (n != nullptr && n->ticks_left > 0) {
        // Only messages that compose put on a line count down; those waiting below them keep their
        // time.
        if (n->shown && !n->pinned) {
            n->ticks_left -= ticks;
            if (n->ticks_left <= 0) {
                release(n);
                // The release moved the node to the tail, so the walk restarts from the head.
                n = mp.head;
                continue;
            }
        }
        n = n->next;
    }
}

void message_panel_compose()
{
    if (mp.nodes == nullptr)
        return;
    blank_lines();
    if (mp.count > 0) {
        int32_t line = 0;
        // The highest-priority active messages fill the lines and are marked shown; the rest are
        // unmarked.
        for (message_node *n = mp.head; n != nullptr && n->ticks_left > 0; n = n->next) {
            if (line < MESSAGE_LINES) {
                line_set(line++, n->pinned ? n->pinned_text : n->text);
                n->shown = 1;
            } else {
                n->shown = 0;
            }
        }
    } else if (gameflow_get() == GAMEFLOW_QUICK_START) {
        compose_quick_start();
    } else {
        compose_navigation();
    }
    // Every line is shown in upper case.
    for (auto &line : mp.lines)
        for (char *c = line; *c != '\0'; c++)
            *c = (char)std::toupper((unsigned char)*c);
}

void message_panel_draw()
{
    message_panel_compose();
    // Any view other than the cockpit is fatal, after the lines are composed.
    if (view_mode != VIEW_COCKPIT)
        fatal_error("Unknown view mode.", MSGPANEL_PATH, __LINE__);
    // The bounds are inclusive, hence the +1. The cockpit background under the panel is restored
    // before drawing.
    cockpit_restore_area(MESSAGE_PANEL_X, MESSAGE_PANEL_Y, MESSAGE_PANEL_RIGHT - MESSAGE_PANEL_X + 1,
                         MESSAGE_PANEL_BOTTOM - MESSAGE_PANEL_Y + 1);
    screen_set_clip(MESSAGE_PANEL_X, MESSAGE_PANEL_Y, MESSAGE_PANEL_RIGHT, MESSAGE_PANEL_BOTTOM);
    font_select(&font_small);
    // One colour for every line of this draw; it is reset to normal afterwards.
    text_colour = panel_colour();
    for (int32_t i = 0; i < MESSAGE_LINES; i++) {
        text_cursor.x = MESSAGE_PANEL_X;
        text_cursor.y = MESSAGE_PANEL_Y + i * MESSAGE_LINE_STEP;
        font_draw_string(mp.lines[i]);
    }
    text_colour = MESSAGE_COLOUR;
    screen_clip_full();
}
