// The in-flight message panel: three lines of text in the cockpit picture.
// Any part of the flight posts a line with a priority and a lifetime; the
// panel keeps up to 16, shows the three of highest priority and ages a line
// only while it is on show. Steady warnings are pinned by pointer and
// removed by their text.
#pragma once
#include <cstdint>

enum : int32_t {
    MESSAGE_NODES = 16,
    MESSAGE_TEXT_SIZE = 32, // 31 characters and the zero
    MESSAGE_LINES = 3,
    MESSAGE_LINE_CHARS = 17
};
// Where the panel sits in the cockpit picture, its colours and line spacing.
enum : int32_t {
    MESSAGE_PANEL_X = 737,
    MESSAGE_PANEL_Y = 233,
    MESSAGE_PANEL_RIGHT = 838,
    MESSAGE_PANEL_BOTTOM = 263,
    MESSAGE_LINE_STEP = 10,
    MESSAGE_COLOUR = 222,
    MESSAGE_COLOUR_DIM = 216,
    MESSAGE_COLOUR_DARK = 210
};

struct message_node {
    message_node *next, *prev;
    char text[MESSAGE_TEXT_SIZE];
    int32_t ticks_left;       // 0 or less: free
    int32_t shown;
    int32_t pinned;
    int32_t priority;
    const char *pinned_text;  // the caller keeps it alive
};

struct message_panel_state {
    message_node *nodes;      // the 16 nodes, null while the panel does not exist
    message_node *head, *tail;
    int32_t count;
    char lines[MESSAGE_LINES][MESSAGE_LINE_CHARS + 1];
    uint32_t seed;            // the flicker's own generator
};
extern message_panel_state message_panel;

// Flight start, autoland's reset and the respawn: allocates the 16 nodes
// (once; a later call reuses them) and empties the panel.
void message_panel_init();
// Flight end: frees the nodes; later posts are ignored.
void message_panel_free();
// Posts a line (cut to 31 characters); dropped when 16 are in use.
void message_panel_print(const char *text, int32_t priority, int32_t lifetime);
// Posts a line that stays until unpinned; the caller keeps the text alive.
void message_panel_pin(const char *text, int32_t priority);
void message_panel_unpin(const char *text);
// Once per simulation step: ages the shown lines.
void message_panel_update();
// Composes the three display lines (the lines in use, or the quick-start
// score, or the waypoint and the ILS beacon).
void message_panel_compose();
// Once per frame in the cockpit view: composes and draws the lines.
void message_panel_draw();
