// The message line: a small window of text lines in the top left corner of
// the flight's view (chat, announcements, the answers of the slash
// commands), and the line the player types after Shift+M. A typed line that
// begins with '/' is a command (msgcmd_execute); any other line is chat.
#pragma once
#include <cstdint>

struct key_handler;

enum : int32_t {
    MSGLINE_LINES_MAX = 24,  // lines held; /lines sets how many show
    MSGLINE_TEXT_SIZE = 100, // bytes of a line: 99 characters and a zero
    MSGLINE_TYPED_MAX = 80,  // characters the player may type
    MSGLINE_LINK_CHAT_SIZE = 90, // bytes of a chat line after a link packet
    MSGLINE_KEY = 0x4032     // Shift+M starts typing
};

// The lines (line 0 at the top) and the settings, kept from flight to
// flight until the program ends.
extern char msgline_text[MSGLINE_LINES_MAX][MSGLINE_TEXT_SIZE];
extern int32_t msgline_lines;       // lines shown, 1-24 (5)
extern int32_t msgline_scroll_secs; // seconds between scroll steps (5)
extern int32_t msgline_blank_secs;  // seconds without a message before the wipe (30)
extern int32_t msgline_colour;      // palette index of the text (1)
extern int32_t msgline_shadow;      // outline level 0-8 (1)
// Set when a flight's frame loop starts; the first message clears it.
extern int32_t msgline_hidden;
// game_time of the last message and of the last scroll step.
extern int32_t msgline_last_message, msgline_last_scroll;
// The player is typing; the line typed (at most 80 characters, ended and
// zero-padded once entered) and its length; the last line entered.
extern int32_t msgline_typing;
extern char msgline_typed[MSGLINE_TEXT_SIZE];
extern int32_t msgline_typed_length;
extern char msgline_previous[MSGLINE_TEXT_SIZE];
extern int32_t msgline_previous_length;
// A chat line (msgline_typed) waits for the next two-player link packet.
extern int32_t msgline_link_chat;
// Extra lines such as the network game's obituaries are shown ("/quack").
extern int32_t msgline_info_on;

// The frame loop's start: nothing shows until the flight's first message,
// and every line is blank, so that the last flight's lines do not come
// back above it.
void msgline_flight_start();
// Adds a line at the bottom: at most 99 characters of the text are kept.
void msgline_add(const char *text);
// Adds a line a peer sent in a field of size bytes, ended or not; only its
// characters 32-126 are kept.
void msgline_add_peer(const void *bytes, int32_t size);
// Every frame after the 3D frame: scrolls, wipes and draws the lines (and
// the typed line while typing) on the board's frame buffer.
void msgline_draw();
// The scroll and wipe of one frame: 1 when the lines are to be drawn.
int32_t msgline_update();
// Draws the shown lines and, while typing, the typed line into the current
// drawing target (the board's frame buffer while gfx_glide_mode is set).
void msgline_paint();
// Every frame while typing: takes the pending input events.
void msgline_input();
// In-flight key registration: Shift+M starts typing.
void msgline_register_key();
// Fills the typed line with blanks and starts typing (also Shift+M's key
// handler).
int32_t msgline_start_typing(int32_t code = 0, key_handler *node = nullptr);
// Sends or shows an entered chat line by game mode and connection.
void msgline_chat(const char *text);

// The slash commands: runs the command in the typed line.
void msgcmd_execute();
// Runs a command line (with its slash) typed on this machine.
void msgcmd_run(const char *line);
// The language name that "/version" reports for a product language.
const char *msgcmd_language_name(int32_t language);
// The server retry time of the client/server start, seconds ("/retry").
extern int32_t net_retry_count;
