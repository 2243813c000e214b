// The message line: the lines in the top left corner of the flight's view
// and the line the player types. Times are in game_time ticks (200 a
// second). Runs on the flight thread only (the network's receive hook that
// adds lines runs inside the frame on the same thread).
#include "source/apnet/msgline.h"

#include <cstdio>
#include <cstring>

#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/system/input.h"
#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/fxgloop.h"

char msgline_text[MSGLINE_LINES_MAX][MSGLINE_TEXT_SIZE];
int32_t msgline_lines = 5;
int32_t msgline_scroll_secs = 5;
int32_t msgline_blank_secs = 30;
int32_t msgline_colour = 1;
int32_t msgline_shadow = 1;
int32_t msgline_hidden;
int32_t msgline_last_message, msgline_last_scroll;
int32_t msgline_typing;
char msgline_typed[MSGLINE_TEXT_SIZE];
int32_t msgline_typed_length;
char msgline_previous[MSGLINE_TEXT_SIZE];
int32_t msgline_previous_length;
int32_t msgline_link_chat;
int32_t msgline_info_on;

namespace {

enum : int32_t {
    TICKS_PER_SECOND = 200,
    LINE_PITCH = 10,     // pixels between the shown lines
    TYPED_GAP = 5,       // the typed line's distance under the shown lines
    BLANK_FILL = 78,     // blanks of a wiped line and of a fresh typed line
    SCREEN_WIDTH = 640,  // the message line draws on the whole 640 x 480 frame
    SCREEN_HEIGHT = 480,
    COLOUR_OUTLINE = 0,  // outline, shadow and the cursor's shade
    COLOUR_TYPED = 1,    // the typed line and its cursor
    CURSOR_X = 20,       // the cursor's distance after the typed characters
    CHAR_FIRST = 32,     // the characters a player may type
    CHAR_LAST = 126,
    OUTLINE_LEVELS = 8
};

// The key codes' low bytes that edit the typed line.
enum : int32_t {
    KEYCODE_ESCAPE = 1,
    KEYCODE_BACKSPACE = 14,
    KEYCODE_ENTER = 28,
    KEYCODE_UP = 72,
    KEYCODE_DELETE = 83,
    KEYCODE_LOW_BYTE = 0xFF
};

// The keys whose held state typing leaves behind: the up arrow (the nose
// down key) and the held Space (the gun).
enum : int32_t { HELD_UP = 0x48, HELD_SPACE = 0x20039 & 0x7F };

// The outline copies of a shown line, level 8 first: level n draws the last
// n of them (dx, dy from the line's corner).
struct outline_offset {
    int32_t dx, dy;
};
constexpr outline_offset OUTLINE[OUTLINE_LEVELS] = {
    {2, 0}, {0, 0}, {1, -1}, {1, 1}, {0, 1}, {2, -1}, {0, -1}, {2, 1},
};
// The typed line's outline, all eight copies.
constexpr outline_offset TYPED_OUTLINE[8] = {
    {0, 0}, {2, 0}, {1, 1}, {1, -1}, {0, -1}, {0, 1}, {2, 1}, {2, -1},
};

void text_at(int32_t x, int32_t y, const char *text, int32_t colour)
{
    const int32_t advance = font_large.cell_width + 1;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++, x += advance)
        glyph_draw_5x9(*p, x, y, colour);
}

void line_set(char *line, const char *text, size_t length)
{
    const size_t n = length < MSGLINE_TEXT_SIZE - 1 ? length : MSGLINE_TEXT_SIZE - 1;
    std::memcpy(line, text, n);
    line[n] = 0;
}

void line_blanks(char *line)
{
    std::memset(line, ' ', BLANK_FILL);
    line[BLANK_FILL] = 0;
}

int32_t shown_lines()
{
    return msgline_lines < 1 ? 1 : msgline_lines > MSGLINE_LINES_MAX ? MSGLINE_LINES_MAX : msgline_lines;
}

// Lines 0 .. shown - 2 each take the line under them.
void lines_move_up()
{
    const int32_t n = shown_lines();
    for (int32_t i = 0; i + 1 < n; i++)
        std::memcpy(msgline_text[i], msgline_text[i + 1], MSGLINE_TEXT_SIZE);
}

void msgline_scroll()
{
    lines_move_up();
    std::snprintf(msgline_text[shown_lines() - 1], MSGLINE_TEXT_SIZE, "> ");
}

void msgline_blank()
{
    for (int32_t i = 0; i + 1 < shown_lines(); i++)
        line_blanks(msgline_text[i]);
}

void msgline_draw_cursor(int32_t y)
{
    const int32_t x = msgline_typed_length * (font_large.cell_width + 1) + CURSOR_X;
    glyph_draw_5x9('_', x, y + 3, COLOUR_TYPED);
    glyph_draw_5x9('_', x + 1, y + 4, COLOUR_OUTLINE);
}

void msgline_draw_typing()
{
    const int32_t y = shown_lines() * LINE_PITCH + TYPED_GAP;
    char text[MSGLINE_TEXT_SIZE + 4];
    std::snprintf(text, sizeof text, ":- %.*s", MSGLINE_TEXT_SIZE - 1, msgline_typed);
    msgline_draw_cursor(y);
    for (const outline_offset &o : TYPED_OUTLINE)
        text_at(o.dx, y + o.dy, text, COLOUR_OUTLINE);
    text_at(1, y, text, COLOUR_TYPED);
}

void typed_clear_held()
{
    key_held_clear(HELD_UP);
    key_held_clear(HELD_SPACE);
}

void typed_enter()
{
    msgline_typing = 0;
    const int32_t n = msgline_typed_length;
    std::memset(msgline_typed + n, 0, MSGLINE_TEXT_SIZE - (size_t)n);
    std::memcpy(msgline_previous, msgline_typed, MSGLINE_TEXT_SIZE);
    msgline_previous_length = n;
    msgline_typed_length = 0;
    typed_clear_held();
    if (msgline_typed[0] == '/')
        msgcmd_execute();
    else
        msgline_chat(msgline_typed);
}

void typed_key(int32_t code)
{
    switch (code & KEYCODE_LOW_BYTE) {
    case KEYCODE_ESCAPE:
        msgline_typed_length = 0;
        msgline_typing = 0;
        typed_clear_held();
        return;
    case KEYCODE_ENTER:
        typed_enter();
        return;
    case KEYCODE_BACKSPACE:
    case KEYCODE_DELETE:
        if (msgline_typed_length > 0)
            msgline_typed[--msgline_typed_length] = ' ';
        return;
    case KEYCODE_UP:
        std::memcpy(msgline_typed, msgline_previous, MSGLINE_TEXT_SIZE);
        msgline_typed_length = msgline_previous_length;
        break;
    default:
        break;
    }
    const int32_t c = key_to_char(code);
    if (msgline_typed_length < MSGLINE_TYPED_MAX && c >= CHAR_FIRST && c <= CHAR_LAST)
        msgline_typed[msgline_typed_length++] = (char)c;
}

} // namespace

void msgline_flight_start()
{
    msgline_hidden = 1;
    for (char *line : msgline_text)
        line_blanks(line);
}

void msgline_add(const char *text)
{
    if (text == nullptr)
        text = "";
    lines_move_up();
    line_set(msgline_text[shown_lines() - 1], text, std::strlen(text));
    msgline_hidden = 0;
    msgline_last_message = msgline_last_scroll = game_time;
}

void msgline_add_peer(const void *bytes, int32_t size)
{
    if (bytes == nullptr || size <= 0)
        return;
    // Only the characters a line can be typed with (32-126) are kept.
    const char *text = static_cast<const char *>(bytes);
    char line[MSGLINE_TEXT_SIZE];
    size_t kept = 0;
    for (int32_t i = 0; i < size && text[i] != 0 && kept < MSGLINE_TEXT_SIZE - 1; i++)
        if (text[i] >= ' ' && text[i] <= '~')
            line[kept++] = text[i];
    line[kept] = 0;
    msgline_add(line);
}

int32_t msgline_update()
{
    if (msgline_hidden || game_time - msgline_last_message > msgline_blank_secs * TICKS_PER_SECOND) {
        msgline_blank();
        return 0;
    }
    if (game_time - msgline_last_scroll > msgline_scroll_secs * TICKS_PER_SECOND) {
        msgline_scroll();
        msgline_last_scroll = game_time;
    }
    return 1;
}

void msgline_paint_lines()
{
    const int32_t level = msgline_shadow < 0 ? 0 : msgline_shadow > OUTLINE_LEVELS ? OUTLINE_LEVELS : msgline_shadow;
    for (int32_t i = 0; i < shown_lines(); i++) {
        const int32_t y = LINE_PITCH * i;
        const char *text = msgline_text[i];
        for (int32_t k = OUTLINE_LEVELS - level; k < OUTLINE_LEVELS; k++)
            text_at(OUTLINE[k].dx, y + OUTLINE[k].dy, text, COLOUR_OUTLINE);
        text_at(2, y + 1, text, COLOUR_OUTLINE);
        text_at(1, y, text, msgline_colour);
    }
}

void msgline_paint()
{
    if (msgline_typing)
        msgline_draw_typing();
    if (msgline_update())
        msgline_paint_lines();
}

void msgline_draw()
{
    if (!back_buffer_lock()) {
        msgline_update();
        return;
    }
    const clip_rect clip = clip_window;
    const int32_t glide = gfx_glide_mode;
    gfx_glide_mode = 1;
    clip_window = {0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    msgline_paint();
    clip_window = clip;
    gfx_glide_mode = glide;
    back_buffer_unlock();
}

void msgline_input()
{
    // Every pending event is taken: keys after Enter or Escape in the same
    // frame reach no flight key.
    input_event event;
    while (event_get(&event))
        if (msgline_typing && event.type == EV_KEY)
            typed_key(event.code);
}

int32_t msgline_start_typing(int32_t, key_handler *)
{
    line_blanks(msgline_typed);
    std::memset(msgline_typed + BLANK_FILL, 0, MSGLINE_TEXT_SIZE - BLANK_FILL);
    msgline_typed_length = 0;
    msgline_typing = 1;
    return 1;
}

void msgline_register_key() { key_add_handler(MSGLINE_KEY, msgline_start_typing); }

void msgline_chat(const char *text)
{
    const bool link_mode =
        game_mode == GAME_HEAD_TO_HEAD || game_mode == GAME_LEADER_WINGMAN || game_mode == GAME_LINK_LEADER_WINGMAN;
    if (link_game && link_mode) {
        msgline_link_chat = 1;
        return;
    }
    // Pilot and gunner on a cable or a modem: no link receiver takes a chat
    // line, so it shows here only.
    if (link_game && game_mode == GAME_PILOT_GUNNER && connection_type != CONNECTION_NETWORK) {
        char line[MSGLINE_TEXT_SIZE];
        std::snprintf(line, sizeof line, "> %.*s: %s", NET_NAME_SIZE - 1, net_self_name, text);
        msgline_add(line);
        return;
    }
    net_send_chat(text);
}
