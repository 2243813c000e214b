// The network lobby ("DeathMatch Screen"): the rows of the players found on
// channel 0, the own name, the game options and team, the thread that keeps
// the player list alive, and the server's take-off.
#include "source/menus/network.h"

#include <cstdio>
#include <cstring>

#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/graphics/blit.h"
#include "library/graphics/loadgfx.h"
#include "library/network/netnode.h"
#include "library/system/key.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/ui/uimanage.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "library/ui/utext.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/drone/multidr.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "source/menus/screens.h"
#include "source/models/engine.h"
#include "source/models/models.h"
#include "source/weapons/apweapon.h"

// The lobby's rows, built by rows_build; netlobby_players_refresh gives row k to the k-th node in
// use and hides the rows left over.
netlobby_row netlobby_rows[NETLOBBY_ROWS];
ui_object *netlobby_screen;
ui_object *netlobby_name_toggle;
ui_object *netlobby_name_text;
ui_object *netlobby_takeoff_button;
// Kept by netlobby_keep_return; while it is null, netlobby_return does nothing.
ui_object *netlobby_return_screen;
ui_object *netlobby_return_start;
ui_object *netlobby_option_buttons[NETLOBBY_OPTION_BUTTONS];
// Headers over sprite_block, filled by netlobby_pictures_load and emptied by netlobby_reset; the
// row sprites point at these headers, not at copies.
sprite_header netlobby_sprites[NETLOBBY_SPRITES];

namespace {

const char *const NETLOBBY_PATH = "\\source\\menus\\network";

// The rows: y = 75 + 21 i.
enum : int32_t {
    // Worked example: row 2 starts at y = 75 + 42 = 117 and its bar covers 117 to 138, so each
    // 22-high bar overlaps the next row's top by one pixel; BAR_WIDTH 289 is 301 - 13 + 1.
    ROW_TOP = 75,
    ROW_STEP = 21,
    BAR_X1 = 13,
    BAR_X2 = 301,
    BAR_WIDTH = 289,
    BAR_HEIGHT = 22,
    // The server sprite sits 4 pixels below the row's top, the texts and the other sprites 3.
    SERVER_X = 23,
    SERVER_DY = 4,
    SERVER_OBJECT_WIDTH = 18,
    NAME_X = 125,
    STATE_X = 220,
    TEXT_DY = 3,
    TAKEN_X = 259,
    // Both flags share this x; netlobby_show_flag makes one of them visible.
    FLAG_X = 271,
    // Chosen: the name fills the row up to the state; the state runs to the
    // bar's end (the sprites draw over it).
    NAME_WIDTH = 94,
    // 220 + 80 ends the state at x 300, inside the bar's last pixel 301.
    STATE_WIDTH = 80,
    TEXT_HEIGHT = 16
};

// The four small pictures: file, size and place in the 800-byte block.
enum : int32_t { SPRITE_RED_FLAG, SPRITE_BLUE_FLAG, SPRITE_SERVER, SPRITE_TAKEN };
// Each offset lies past the end of the picture before it: the red flag's 13 x 13 = 169 bytes end
// before 170, the server's 16 x 14 = 224 bytes run from 340 to 563, and the taken mark ends at
// byte 706.
struct lobby_picture {
    const char *file;
    int32_t width, height, offset;
};
// Indexed by the SPRITE_ values, so the order here must match that enum.
const lobby_picture lobby_pictures[NETLOBBY_SPRITES] = {
    {"nw_r-flg.bbm", 13, 13, 0},
    {"nw_b-flg.bbm", 13, 13, 170},
    {"nw_serve.bbm", 16, 14, 340},
    {"nw_taken.bbm", 11, 13, 564},
};
// The team bars, blue then red, in a block of their own.
enum : int32_t { BAR_BLUE, BAR_RED, BARS };
const char *const bar_files[BARS] = {"nw_b-bar.bbm", "nw_r-bar.bbm"};
// The row bars point at one of these two headers: blue or red by the player's side.
sprite_header bar_sprites[BARS];
// Null until netlobby_pictures_load; a non-null sprite_block is what makes a second load return at
// once.
uint8_t *sprite_block;
uint8_t *bar_block;

enum : int32_t {
    // The period goes to thread_set_period, the sleep to thread_sleep, and the silent limit to
    // net_drop_silent, all in ticks.
    FIND_PLAYERS_PERIOD = 10000,
    FIND_PLAYERS_SLEEP_TICKS = 200,
    NODE_SILENT_TICKS = 1000,
    // netlobby_enter ends the session when it counts more than 16 other players on channel 0.
    OTHERS_MAX = 16,
    // slot_takes_part counts a player whose slot field is below this even when its node is not in
    // use.
    SLOT_TAKES_PART_BELOW = 0x80,
    // The characters netlobby_name_key acts on besides printable ones.
    KEY_CHAR_BACKSPACE = 8,
    KEY_CHAR_ENTER = 10,
    KEY_CHAR_ESCAPE = 27
};
// Bit 17 of a player's flags: in flight.
constexpr uint32_t NET_FLAG_IN_FLIGHT = NET_FLAG_SERVER_READY;
// A player not listed in the lobby has row -1.
constexpr uint32_t ROW_NONE = 0xFF;

// The state column's texts; an empty text shows neither.
const char *const READY_TEXT = "Ready.";
const char *const IN_FLIGHT_TEXT = "In Flight";

// Set once netlobby_build has started the find-players thread, cleared by netlobby_reset.
int32_t find_players_started;

// ---- Small helpers on objects that may not be built ----

void visible(ui_object *o, int32_t on)
{
    // The lobby's objects may be null before netlobby_build, so every helper here checks first.
    if (o != nullptr)
        object_set_visible(o, on);
}

void pickable(ui_object *o, int32_t on)
{
    if (o != nullptr)
        object_set_attrs(o, {TAG_PICKABLE, on, TAG_END});
}

// Writes the state only when it differs, so calls on every refresh cost nothing when nothing
// changed.
void set_state(ui_object *o, int32_t state)
{
    if (o != nullptr && o->state != state)
        object_set_attrs(o, {TAG_STATE, state, TAG_END});
}

// A missing object reads as off.
int32_t state_of(ui_object *o) { return o != nullptr && object_get_state(o) != 0 ? 1 : 0; }

// Texts change only when they differ: the rows are redrawn at every hello.
void text(ui_object *o, const char *t)
{
    if (o == nullptr)
        return;
    const char *now = object_get_text(o);
    if (now == nullptr || std::strcmp(now, t) != 0)
        object_set_text(o, t);
}

// Like set_state: the picture is replaced only when it is a different header.
void picture(ui_object *o, const sprite_header *sprite)
{
    if (o != nullptr && o->picture != sprite)
        object_set_attrs(o, {TAG_PICTURE, ui_tag_ptr(sprite), TAG_END});
}

// A picture of exactly its size into its place of a block; any other size
// is fatal, so that no picture runs past its place.
void lobby_picture_load(const char *file, int32_t width, int32_t height, uint8_t *into)
{
    // A first load reports the file's width and height; only when both match the expected size is
    // the picture read into its place.
    const char *path = menu_picture_path(file);
    int32_t w = 0, h = 0;
    uint8_t *none = into;
    picture_load(path, &none, &w, &h, 0, nullptr);
    if (w != width || h != height) {
        fatal_error("%s is not a usable lobby picture (%d x %d, not %d x %d).", NETLOBBY_PATH, __LINE__, file,
                    static_cast<int>(w), static_cast<int>(h), static_cast<int>(width), static_cast<int>(height));
        // After the fatal error nothing is read into the block.
        return;
    }
    picture_load_into(path, into, width, height, 0, nullptr);
}

} // namespace

// Runs once: later calls return while sprite_block is held. The zeroed block leaves the gaps
// between pictures at 0.
void netlobby_pictures_load()
{
    if (sprite_block != nullptr)
        return;
    sprite_block = static_cast<uint8_t *>(memory_alloc(NETLOBBY_SPRITE_BYTES, NETLOBBY_PATH, __LINE__));
    std::memset(sprite_block, 0, NETLOBBY_SPRITE_BYTES);
    for (int32_t i = 0; i < NETLOBBY_SPRITES; i++) {
        const lobby_picture &p = lobby_pictures[i];
        lobby_picture_load(p.file, p.width, p.height, sprite_block + p.offset);
        netlobby_sprites[i] = {p.width, p.height, 0, 0, sprite_block + p.offset};
    }
    // 289 x 22 = 6358 bytes per bar, so the red bar starts 6358 bytes into bar_block.
    const int32_t bar_bytes = BAR_WIDTH * BAR_HEIGHT;
    bar_block = static_cast<uint8_t *>(memory_alloc(bar_bytes * BARS, NETLOBBY_PATH, __LINE__));
    for (int32_t i = 0; i < BARS; i++) {
        lobby_picture_load(bar_files[i], BAR_WIDTH, BAR_HEIGHT, bar_block + bar_bytes * i);
        bar_sprites[i] = {BAR_WIDTH, BAR_HEIGHT, 0, 0, bar_block + bar_bytes * i};
    }
}

// Frees both picture blocks and empties their headers, then ends the network session and returns
// every game-mode setting to none, so a later netlobby_pictures_load loads afresh.
void netlobby_reset()
{
    memory_free(sprite_block, NETLOBBY_PATH, __LINE__);
    memory_free(bar_block, NETLOBBY_PATH, __LINE__);
    sprite_block = bar_block = nullptr;
    for (sprite_header &s : netlobby_sprites)
        s = sprite_header{};
    for (sprite_header &s : bar_sprites)
        s = sprite_header{};
    // The session ends (its quit goes out) and the transport closes.
    net_session_end();
    net_type = NET_TYPE_NONE;
    net_active = 0;
    net_player_count = 0;
    link_game = 0;
    game_mode = 0;
    control_mode = CONTROL_PILOT;
    link_player_number = 0;
    gameflow_set(GAMEFLOW_NONE);
    find_players_started = 0;
}

namespace {

// ---- The own side ----

bool own_side_blue()
{
    // With no own entry in the table, the own side counts as blue.
    return net_self_index < 0 || (net_player_table[net_self_index].flags & NET_FLAG_SIDE) != 0;
}

// Does nothing without an own entry; else sets or clears the side bit, set meaning blue.
void own_side_set(bool blue)
{
    if (net_self_index < 0)
        return;
    uint32_t &flags = net_player_table[net_self_index].flags;
    flags = blue ? flags | NET_FLAG_SIDE : flags & ~NET_FLAG_SIDE;
}

// Exactly one team button is lit, matching the own side bit.
void team_buttons_show()
{
    const bool blue = own_side_blue();
    set_state(netlobby_option_buttons[NETLOBBY_BLUE_TEAM], blue ? 1 : 0);
    set_state(netlobby_option_buttons[NETLOBBY_RED_TEAM], blue ? 0 : 1);
}

// Keeps game_mode and link_game_choice equal.
void game_modes_set(int32_t mode)
{
    game_mode = mode;
    link_game_choice = mode;
}

// A pair of buttons for a 0/1 option: the "on" one lit when the word is 1.
void option_pair_show(int32_t off_button, int32_t on_button, int32_t on)
{
    // Exactly one button of the pair is lit.
    set_state(netlobby_option_buttons[on_button], on ? 1 : 0);
    set_state(netlobby_option_buttons[off_button], on ? 0 : 1);
}

// ---- Building ----

struct option_button {
    int32_t slot;
    const char *name;
    int32_t x1, x2;
    const char *file;
};
// Both buttons of an area share one callback, which reads the state of one button of the pair to
// learn the choice.
struct option_area {
    const char *name;
    int32_t x1, y1, x2, y2;
    ui_callback action;
    option_button buttons[2];
};
// Five areas of two buttons: weapons, fuel, collisions, game type and team.
const option_area option_areas[] = {
    {"weapons area", 463, 67, 600, 85, netlobby_weapons_button,
     {{NETLOBBY_WEAPONS_LIMITED, "limited weapons button", 0, 54, "nw_weapl.bbm"},
      {NETLOBBY_WEAPONS_UNLIMITED, "Unlimited weapons button", 83, 137, "nw_weapi.bbm"}}},
    {"fuel area", 463, 100, 600, 119, netlobby_fuel_button,
     {{NETLOBBY_FUEL_INFINITE, "Infinite fuel button", 83, 137, "nw_fueli.bbm"},
      {NETLOBBY_FUEL_LIMITED, "limited fuel button", 0, 54, "nw_fuell.bbm"}}},
    {"collision area", 480, 133, 590, 152, netlobby_collision_button,
     {{NETLOBBY_COLLISION_OFF, "No Collision button", 81, 110, "nw_colof.bbm"},
      {NETLOBBY_COLLISION_ON, "Collision button", 0, 29, "nw_colon.bbm"}}},
    {"Game type", 367, 167, 613, 186, netlobby_game_type_button,
     {{NETLOBBY_DEATH_MATCH_BUTTON, "deathmatch button", 0, 84, "nw_death.bbm"},
      {NETLOBBY_CAPTURE_FLAG_BUTTON, "capture flag button", 122, 246, "nw_captu.bbm"}}},
    {"Team", 372, 201, 600, 220, netlobby_team_button,
     {{NETLOBBY_BLUE_TEAM, "blue team button", 0, 79, "nw_bluet.bbm"},
      {NETLOBBY_RED_TEAM, "red team button", 149, 228, "nw_redt.bbm"}}},
};
// Every option button is 19 pixels high.
enum : int32_t { OPTION_BUTTON_Y2 = 19 };

// The buttons are children of their area, so their bounds run from the area's corner, 0 to 19
// high; only select events reach the callback.
void option_areas_build()
{
    for (const option_area &a : option_areas) {
        ui_object *area = object_create(UI_BOX, netlobby_screen, a.name,
                                        {TAG_BOUNDS, a.x1, a.y1, a.x2, a.y2, TAG_NO_BACKGROUND, 1, TAG_END});
        for (const option_button &b : a.buttons)
            netlobby_option_buttons[b.slot] = object_create(
                UI_PICTURE_BUTTON, area, b.name,
                {TAG_BOUNDS, b.x1, 0, b.x2, OPTION_BUTTON_Y2, TAG_NO_BACKGROUND, 1, TAG_EVENT_ONLY, EV_SELECT,
                 TAG_PICTURE_FILE, ui_tag_ptr(menu_picture_path(b.file)), TAG_CALLBACK, ui_tag_ptr(a.action),
                 TAG_END});
    }
}

// Created hidden and not pickable; its height is read from the sprite header, so the pictures must
// be loaded before any row is built.
ui_object *row_sprite(const char *name, int32_t x, int32_t y, int32_t width, const sprite_header *sprite)
{
    return object_create(UI_BITMAP_BUTTON, netlobby_screen, name,
                         {TAG_POSITION, x, y, TAG_SIZE, width, sprite->height, TAG_PICTURE, ui_tag_ptr(sprite),
                          TAG_PICKABLE, 0, TAG_VISIBLE, 0, TAG_END});
}

// A shadowed, unpickable text in the 15-point menu font, 16 pixels high.
ui_object *row_text(const char *name, int32_t x, int32_t y, int32_t width)
{
    return object_create(UI_TEXT, netlobby_screen, name,
                         {TAG_POSITION, x, y, TAG_SIZE, width, TEXT_HEIGHT, TAG_FONT, ui_tag_ptr(menu_font_15),
                          TAG_FIRST_LINE, 0, TAG_SHADOW, 1, TAG_NO_BACKGROUND, 1, TAG_PICKABLE, 0, TAG_END});
}

// Each row gets its bar (at the back, blue picture at first), server sprite, name and state texts,
// taken mark and both flags, all hidden until a refresh.
void rows_build()
{
    for (int32_t i = 0; i < NETLOBBY_ROWS; i++) {
        const int32_t y = ROW_TOP + ROW_STEP * i;
        netlobby_row &r = netlobby_rows[i];
        r.bar = object_create(UI_BITMAP_BUTTON, netlobby_screen, "network graphic",
                              {TAG_BOUNDS, BAR_X1, y, BAR_X2, y + BAR_HEIGHT - 1, TAG_PICTURE,
                               ui_tag_ptr(&bar_sprites[BAR_BLUE]), TAG_PICKABLE, 0, TAG_AT_BACK, 1, TAG_VISIBLE, 0,
                               TAG_END});
        r.server = row_sprite("server sprite", SERVER_X, y + SERVER_DY, SERVER_OBJECT_WIDTH,
                              &netlobby_sprites[SPRITE_SERVER]);
        r.name = row_text("Names of logged-in players", NAME_X, y + TEXT_DY, NAME_WIDTH);
        r.state = row_text("network scores", STATE_X, y + TEXT_DY, STATE_WIDTH);
        r.taken = row_sprite("taken off sprite", TAKEN_X, y + TEXT_DY, lobby_pictures[SPRITE_TAKEN].width,
                             &netlobby_sprites[SPRITE_TAKEN]);
        r.flags[0] = row_sprite("red flag sprite", FLAG_X, y + TEXT_DY, lobby_pictures[SPRITE_RED_FLAG].width,
                                &netlobby_sprites[SPRITE_RED_FLAG]);
        r.flags[1] = row_sprite("blue flag sprite", FLAG_X, y + TEXT_DY, lobby_pictures[SPRITE_BLUE_FLAG].width,
                                &netlobby_sprites[SPRITE_BLUE_FLAG]);
    }
}

// Emptying the texts goes through text(), so rows already empty are not set again.
void row_hide(netlobby_row &r)
{
    visible(r.bar, 0);
    visible(r.server, 0);
    visible(r.taken, 0);
    for (ui_object *flag : r.flags)
        visible(flag, 0);
    text(r.name, "");
    text(r.state, "");
}

// Never returns; a step runs only while the network is active and no flight is running, then the
// thread sleeps 200 ticks.
void find_players_thread()
{
    thread_set_period(FIND_PLAYERS_PERIOD);
    for (;;) {
        if (net_active && !flight_running)
            netlobby_find_players_step();
        thread_sleep(FIND_PLAYERS_SLEEP_TICKS);
    }
}

// ---- Name entry ----

bool name_char(int32_t c) { return c >= NETLOBBY_NAME_FIRST && c <= NETLOBBY_NAME_LAST; }

// Unlights the name toggle and removes the cursor; the focus is dropped only when the name text
// holds it.
void name_entry_end()
{
    set_state(netlobby_name_toggle, 0);
    text_cursor_set(nullptr);
    if (ui_focus == netlobby_name_text)
        ui_focus = nullptr;
}

// ---- Take-off ----

bool slot_takes_part(int32_t i)
{
    // Example: a slot field of 0x80 or more takes part only while its node is in use; one below
    // 0x80 takes part either way.
    const uint32_t slot = (net_player_table[i].flags & NET_PLAYER_INDEX_MASK) >> NET_PLAYER_INDEX_SHIFT;
    return net_node_in_use(i) || slot < SLOT_TAKES_PART_BELOW;
}

// A side bit set counts as blue, clear as red; both must appear among the players taking part.
bool both_teams_present()
{
    bool blue = false, red = false;
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
        if (slot_takes_part(i)) {
            if (net_player_table[i].flags & NET_FLAG_SIDE)
                blue = true;
            else
                red = true;
        }
    return blue && red;
}

// A player taking part blocks take-off unless its node is in use, has a name, and that name
// matches the table's name in the first NET_NAME_SIZE characters.
bool every_player_named()
{
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        if (!slot_takes_part(i))
            continue;
        if (!net_node_in_use(i) || !net_node_has_name(i))
            return false;
        if (std::strncmp(net_node_text(i), net_player_table[i].name, NET_NAME_SIZE) != 0)
            return false;
    }
    return true;
}

// Only the server may take off: a negative own index or one other than the server index refuses;
// capture the flag also needs both teams.
bool takeoff_allowed()
{
    if (net_self_index < 0 || net_self_index != net_server_index)
        return false;
    if (game_mode == GAME_CAPTURE_FLAG && !both_teams_present())
        return false;
    return every_player_named();
}

} // namespace

// Loads the pictures before building the rows, whose sprites need their heights; clears the return
// screen until netlobby_enter keeps one; starts the find-players thread only once.
void netlobby_build()
{
    netlobby_pictures_load();
    netlobby_keep_return(nullptr, nullptr);
    netlobby_screen = menu_screen("DeathMatch Screen", "net_off.lbm", nullptr);
    rows_build();
    netlobby_name_toggle = object_create(UI_TOGGLE, netlobby_screen, "Enter name button",
                                         {TAG_BOUNDS, 447, 354, 577, 372, TAG_NO_BACKGROUND, 1, TAG_STATE, 0,
                                          TAG_EVENT_ONLY, EV_SELECT, TAG_PICTURE_FILE,
                                          ui_tag_ptr(menu_picture_path("dummy.bbm")), TAG_CALLBACK,
                                          ui_tag_ptr(netlobby_name_button), TAG_END});
    netlobby_name_text = object_create(UI_TEXT, netlobby_name_toggle, "player name text",
                                       {TAG_BOUNDS, 4, 1, 126, 17, TAG_FONT, ui_tag_ptr(menu_font_15),
                                        TAG_FIRST_LINE, 0, TAG_SHADOW, 1, TAG_NO_BACKGROUND, 1, TAG_PICKABLE, 0,
                                        TAG_EVENT_ONLY, EV_KEY, TAG_CALLBACK, ui_tag_ptr(netlobby_name_key),
                                        TAG_END});
    option_areas_build();
    menu_bottom_row_with_back(netlobby_screen, "nw");
    netlobby_takeoff_button =
        menu_button(netlobby_screen, "Take-off button", 528, 395, 639, 426, "nw_commi.bbm", netlobby_takeoff);
    if (!find_players_started) {
        thread_create("Network find players", find_players_thread, 0, 0);
        find_players_started = 1;
    }
}

// Sets up a death match on channel 0, opens the transport when none is open, and moves to channel
// 0 when another is in use; with no transport it leaves net_active at 0 and stays on the current
// screen.
void netlobby_enter(ui_object *, input_event *)
{
    netlobby_options_show();
    net_active = 1;
    game_modes_set(GAME_DEATH_MATCH);
    control_mode = CONTROL_BOTH;
    link_player_number = 1;
    gameflow_set(GAMEFLOW_MULTIPLAYER);
    net_player_count = 0;
    netlobby_options_enable(1);
    if (net_type == NET_TYPE_NONE) {
        net_set_channel(0);
        // Only when net_open returns nonzero are the drones cleared and the session started and
        // announced.
        if (net_open()) {
            multidr_clear();
            net_session_start();
            net_send_hello();
        }
    }
    // Leaving another channel: the old channel's socket closes and the transport reopens at the
    // base socket, the one for channel 0.
    if (net_type != NET_TYPE_NONE && net_channel != 0) {
        net_session_end();
        net_close_transport(NET_SOCKET_BASE + net_channel);
        net_channel = 0;
        net_set_channel(0);
        net_reopen(NET_SOCKET_BASE);
        net_active = 1;
        net_send_hello();
        net_player_count = net_count_others();
        if (net_player_count > OTHERS_MAX)
            net_session_end();
    }
    netlobby_marks_hide();
    if (net_type == NET_TYPE_NONE) {
        // No transport: no session is left half started.
        net_active = 0;
        return;
    }
    // The session's start set the game type word afresh: the buttons and
    // the game mode show the word the lobby now has.
    netlobby_options_show();
    if (netlobby_screen != nullptr) {
        netlobby_keep_return(netlobby_screen, netlobby_takeoff_button);
        screen_stack_goto(netlobby_screen);
    }
}

// A null screen disables netlobby_return.
void netlobby_keep_return(ui_object *screen, ui_object *start_button)
{
    netlobby_return_screen = screen;
    netlobby_return_start = start_button;
}

// Sets the kept start button back to state 0 before returning to the kept screen.
void netlobby_return()
{
    if (netlobby_return_screen == nullptr)
        return;
    if (netlobby_return_start != nullptr) {
        object_set_attrs(netlobby_return_start, {TAG_STATE, 0, TAG_END});
        // A button whose face is a painted picture keeps its painted label:
        // a text would be drawn over it.
        const char *label = object_get_text(netlobby_return_start);
        if (label != nullptr && label[0] != 0)
            object_set_text(netlobby_return_start, "Start Game");
    }
    screen_stack_goto(netlobby_return_screen);
}

// Gives each node in use the next row, stores that row in its flags (ROW_NONE for nodes not in
// use) and hides the rows past the last used one.
void netlobby_players_refresh()
{
    int32_t k = 0;
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        net_player &p = net_player_table[i];
        if (!net_node_in_use(i)) {
            p.flags = (p.flags & ~NET_FLAG_LOBBY_ROW) | ROW_NONE;
            continue;
        }
        netlobby_row &r = netlobby_rows[k];
        picture(r.bar, &bar_sprites[(p.flags & NET_FLAG_SIDE) ? BAR_BLUE : BAR_RED]);
        visible(r.bar, 1);
        p.flags = (p.flags & ~NET_FLAG_LOBBY_ROW) | static_cast<uint32_t>(k);
        char name[NET_NAME_SIZE];
        // At most eight characters, the node's own name before the table's.
        std::snprintf(name, sizeof name, "%.8s", net_node_has_name(i) ? net_node_text(i) : p.name);
        text(r.name, name);
        // The ready flag is consumed here: "Ready." shows until a refresh finds the flag unset.
        if (p.flags & NET_FLAG_READY) {
            text(r.state, READY_TEXT);
            p.flags &= ~NET_FLAG_READY;
        } else if (p.flags & NET_FLAG_IN_FLIGHT) {
            text(r.state, IN_FLIGHT_TEXT);
        } else {
            text(r.state, "");
            // The int8_t cast turns a slot field of 0xFF into -1 before it is compared with the
            // server index; the server mark changes only for a player neither ready nor in flight.
            const int8_t slot = static_cast<int8_t>((p.flags & NET_PLAYER_INDEX_MASK) >> NET_PLAYER_INDEX_SHIFT);
            visible(r.server, slot == net_server_index ? 1 : 0);
        }
        k++;
    }
    for (; k < NETLOBBY_ROWS; k++)
        row_hide(netlobby_rows[k]);
}

// Hides every flag of every row; netlobby_show_flag then lights the ones needed.
void netlobby_marks_hide()
{
    for (netlobby_row &r : netlobby_rows)
        for (ui_object *flag : r.flags)
            visible(flag, 0);
}

// Rows outside the list, such as the ROW_NONE of an unlisted player, are ignored; a nonzero
// first_table lights the red flag, zero the blue.
void netlobby_show_flag(int32_t row, int32_t first_table)
{
    if (row < 0 || row >= NETLOBBY_ROWS)
        return;
    visible(netlobby_rows[row].flags[first_table ? 0 : 1], 1);
}

// Turns the option words into the buttons and the flight globals; any game type word other than
// capture the flag means death match, which sets the own side blue and hides the team buttons.
void netlobby_options_show()
{
    const int32_t unlimited = netlobby_options[NETLOBBY_WEAPONS_WORD] != 0 ? 1 : 0;
    option_pair_show(NETLOBBY_WEAPONS_LIMITED, NETLOBBY_WEAPONS_UNLIMITED, unlimited);
    weapons_unlimited = unlimited;
    const int32_t infinite = netlobby_options[NETLOBBY_FUEL_WORD] != 0 ? 1 : 0;
    option_pair_show(NETLOBBY_FUEL_LIMITED, NETLOBBY_FUEL_INFINITE, infinite);
    infinite_fuel = infinite;
    const int32_t collisions = netlobby_options[NETLOBBY_COLLISIONS_WORD] != 0 ? 1 : 0;
    option_pair_show(NETLOBBY_COLLISION_OFF, NETLOBBY_COLLISION_ON, collisions);
    no_crash = collisions ? 0 : 1;
    const int32_t death_match = netlobby_options[NETLOBBY_GAME_TYPE_WORD] != NETLOBBY_CAPTURE_FLAG ? 1 : 0;
    option_pair_show(NETLOBBY_CAPTURE_FLAG_BUTTON, NETLOBBY_DEATH_MATCH_BUTTON, death_match);
    if (death_match) {
        gameflow_set(GAMEFLOW_MULTIPLAYER);
        game_modes_set(GAME_DEATH_MATCH);
        own_side_set(true);
    } else {
        gameflow_set(GAMEFLOW_CAPTURE_FLAG);
        game_modes_set(GAME_CAPTURE_FLAG);
    }
    visible(netlobby_option_buttons[NETLOBBY_BLUE_TEAM], death_match ? 0 : 1);
    visible(netlobby_option_buttons[NETLOBBY_RED_TEAM], death_match ? 0 : 1);
    team_buttons_show();
}

// Acts on the option buttons whose slots lie from NETLOBBY_FUEL_LIMITED to NETLOBBY_COLLISION_OFF
// in their enum order.
void netlobby_options_enable(int32_t on)
{
    for (int32_t b = NETLOBBY_FUEL_LIMITED; b <= NETLOBBY_COLLISION_OFF; b++)
        pickable(netlobby_option_buttons[b], on ? 1 : 0);
}

// Nothing is sent while the network is inactive.
void net_frontend_state_sync()
{
    if (net_active)
        net_send_frontend_state();
}

void netlobby_fuel_button(ui_object *, input_event *)
{
    // Reads the infinite button whichever of the pair was clicked, stores the word, the global and
    // the preference, then sends the lobby state.
    const int32_t on = state_of(netlobby_option_buttons[NETLOBBY_FUEL_INFINITE]);
    netlobby_options[NETLOBBY_FUEL_WORD] = on;
    infinite_fuel = on;
    prefs_set_int("Network infinite_fuel", on);
    net_frontend_state_sync();
}

void netlobby_weapons_button(ui_object *, input_event *)
{
    // Same pattern as the fuel pair: the unlimited button's state decides.
    const int32_t on = state_of(netlobby_option_buttons[NETLOBBY_WEAPONS_UNLIMITED]);
    netlobby_options[NETLOBBY_WEAPONS_WORD] = on;
    weapons_unlimited = on;
    prefs_set_int("Network unlimited_weapons", on);
    net_frontend_state_sync();
}

void netlobby_collision_button(ui_object *, input_event *)
{
    // Collisions on clears no_crash; off sets it.
    const int32_t on = state_of(netlobby_option_buttons[NETLOBBY_COLLISION_ON]);
    netlobby_options[NETLOBBY_COLLISIONS_WORD] = on;
    no_crash = on ? 0 : 1;
    prefs_set_int("Network collisions", on);
    net_frontend_state_sync();
}

void netlobby_game_type_button(ui_object *, input_event *)
{
    // The death match button's state picks the game type; death match also makes the own side blue
    // and hides the team buttons.
    const int32_t death_match = state_of(netlobby_option_buttons[NETLOBBY_DEATH_MATCH_BUTTON]);
    netlobby_options[NETLOBBY_GAME_TYPE_WORD] = death_match ? NETLOBBY_DEATH_MATCH : NETLOBBY_CAPTURE_FLAG;
    if (death_match) {
        own_side_set(true);
        game_modes_set(GAME_DEATH_MATCH);
    } else {
        game_modes_set(GAME_CAPTURE_FLAG);
    }
    visible(netlobby_option_buttons[NETLOBBY_BLUE_TEAM], death_match ? 0 : 1);
    visible(netlobby_option_buttons[NETLOBBY_RED_TEAM], death_match ? 0 : 1);
    team_buttons_show();
    prefs_set_int("Network deathmatch", death_match);
    net_frontend_state_sync();
}

void netlobby_team_button(ui_object *, input_event *)
{
    // Sent with the next hello.
    own_side_set(state_of(netlobby_option_buttons[NETLOBBY_BLUE_TEAM]) != 0);
}

// Lighting the toggle starts typing into the name text; unlighting it ends typing without setting
// a name.
void netlobby_name_button(ui_object *object, input_event *event)
{
    if (event->type != EV_SELECT)
        return;
    if (state_of(object)) {
        ui_focus = netlobby_name_text;
        text_cursor_set(netlobby_name_text);
    } else {
        name_entry_end();
    }
}

void netlobby_name_key(ui_object *object, input_event *event)
{
    if (event->type != EV_KEY)
        return;
    // The character arrives in the event's x; releases and zero characters are ignored.
    const int32_t c = event->x;
    if ((event->code & KEY_RELEASE) != 0 || c == 0)
        return;
    // The text as shown, printable characters only.
    char name[NETLOBBY_NAME_TYPED + 1] = {};
    size_t length = 0;
    if (const char *now = object_get_text(object))
        for (; *now != '\0' && length < NETLOBBY_NAME_TYPED; now++)
            if (name_char(static_cast<uint8_t>(*now)))
                name[length++] = *now;
    // Example: shown "AB" and 'C' typed gives "ABC" when under NETLOBBY_NAME_TYPED characters;
    // Backspace gives "A"; Escape empties the text.
    switch (c) {
    case KEY_CHAR_BACKSPACE:
        if (length > 0)
            name[--length] = '\0';
        break;
    case KEY_CHAR_ENTER:
        name_entry_end();
        // An empty name is no name: the session names it "NO NAME".
        net_set_name(length > 0 ? name : nullptr);
        return;
    case KEY_CHAR_ESCAPE:
        name[0] = '\0';
        break;
    default:
        // Control codes (Ctrl+M among them) and characters beyond 126 never
        // reach the name every machine shows.
        if (!name_char(c) || length >= NETLOBBY_NAME_TYPED)
            return;
        name[length] = static_cast<char>(c);
        break;
    }
    object_set_text(object, name);
    text_cursor_set(object);
}

// Runs on the find-players thread. While the lobby or the two-player screen is shown, players in
// flight get a fresh receive time so net_drop_silent keeps them; then a hello goes out and the
// others are counted again.
void netlobby_find_players_step()
{
    const bool shown = (netlobby_screen != nullptr && netlobby_screen->shown.load() != 0) || twoplayer_screen_shown();
    if (shown) {
        const int32_t now = ticks_now();
        for (int32_t i = 0; i < NET_NODES_MAX; i++)
            if (net_node_in_use(i) && (net_player_table[i].flags & NET_FLAG_IN_FLIGHT) != 0)
                net_nodes[i].last_receive = now;
        net_drop_silent(NODE_SILENT_TICKS);
    }
    if (net_active) {
        net_send_hello();
        net_player_count = net_count_others();
    }
}

void netlobby_takeoff(ui_object *, input_event *event)
{
    // A null event is accepted, so code can take off without a click.
    if (event != nullptr && event->type != EV_SELECT)
        return;
    if (!takeoff_allowed())
        return;
    // The lobby state and the messages go out and incoming ones are delivered before netgame_start
    // reads the game mode.
    net_frontend_state_sync();
    net_send_37();
    net_send_ready_reset();
    net_poll();
    net_deliver();
    netgame_start();
}
