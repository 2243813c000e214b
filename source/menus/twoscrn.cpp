// The two-player connection screen: how the two machines are joined (a
// cable, a modem or a network channel), the port and modem set-up kept in
// the preferences, the phone book, the modem's message list, the game
// choices and "Start Game". The buttons only queue work for the modem
// worker ("Tx Rx Modem Messages"), which carries it out a step a turn.
#include <cstdio>
#include <cstring>
#include <string>

#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/graphics/text.h"
#include "library/network/netnode.h"
#include "library/system/exit.h"
#include "library/system/serial.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/ui/object.h"
#include "library/ui/uimanage.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "library/ui/utext.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/modem.h"
#include "source/apnet/netmsg.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/takeoff.h"
#include "source/menus/menus.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/network.h"
#include "source/menus/notify.h"
#include "source/menus/screens.h"
#include "source/menus/twoplayer.h"

// Built once by twoplayer_screen_build and compared with the top of the screen stack to tell
// whether the two-player screen is showing.
ui_object *twoplayer_screen;
// Each name holds up to 20 characters and a terminator. An empty name shows as "-" on its button
// and is stored in the preferences as "-".
char phone_book_names[PHONE_BOOK_ENTRIES][PHONE_BOOK_NAME_SIZE];
// Each number has passed through modem_dial_filter, so it holds at most MODEM_DIAL_MAX dialling
// characters.
char phone_book_numbers[PHONE_BOOK_ENTRIES][MODEM_DIAL_MAX + 1];
int32_t phone_book_selected;
// Filled by twoplayer_enter from net_self_name before start_network overwrites net_self_name with
// the position's name.
char twoplayer_saved_name[NET_NAME_SIZE];

namespace {

// Passed to fatal_error with __LINE__ to place the error.
const char *const TWOSCRN_PATH = "\\source\\menus\\twoscrn";

// Key codes arrive in an EV_KEY event's x. A code with the TEXT_KEY_RELEASED bit set is a key
// being let go, and every key handler here skips it.
enum : int32_t { TEXT_KEY_BACKSPACE = 8, TEXT_KEY_ENTER = 10, TEXT_KEY_ESCAPE = 27, TEXT_KEY_RELEASED = 0x80 };
enum : int32_t {
    // entry_key drops a typed character if it would make the text this many pixels wide or wider.
    ENTRY_TEXT_WIDTH = 214,      // the number and command texts' pixels
    BOOK_NAME_WIDTH = 87,
    // entry_start moves the number or command button to x 103 while its text is typed, and
    // entry_end moves it back to 133.
    ENTRY_X_EDITING = 103,       // the number and command buttons while typed in
    ENTRY_X_RESTING = 133,
    // Message line i lies at y = 4 + 11 * i inside the message box.
    MESSAGE_LINE_STEP = 11,
    MESSAGE_LINE_WIDTH = 284,
    MESSAGE_LINE_HEIGHT = 15,
    // channel_step clamps the network channel to the range 1 to 10, and the build clamps a stored
    // channel to the same range.
    CHANNEL_FIRST = 1,
    CHANNEL_LAST = 10,
    // Last valid indexes. The IRQ and baud tables have one more entry than their last index.
    PORT_LAST = 3,
    IRQ_LAST = 5,
    BAUD_LAST = 7,
    WEATHER_COUNT = 4,
    // A wait in ticks of ticks_now, spent yielding to the modem worker.
    START_WAIT_TICKS = 2000,     // "Start Game" waits this long for the exchange to take its byte
    REMOTE_PRESS = -1            // an event's y (or the game event's code) from the other machine
};
// ANSWER_DIALLING is set by dial_press. From any mode but auto, answer_toggle moves on to auto
// answer.
enum : int32_t { ANSWER_NONE = 0, ANSWER_AUTO = 1, ANSWER_MANUAL = 2, ANSWER_DIALLING = 3, ANSWER_MODES = 4 };
// The answer row by answer mode: empty while the modem neither waits for a
// call nor answers one (none, or dialling out).
const char *const answer_texts[ANSWER_MODES] = {"", "Auto Answer", "Manual Answer", ""};
// Menu event sub-codes the choices send to the other machine.
enum : int32_t {
    // Sub-codes 1 to 11 are the screen's own choices, and netmenu_accepts takes them only while
    // this screen is on top. Codes 12, 13 to 15 and 18 have the same values as the link exchange's
    // start, war-zone and take-off bytes.
    MENU_GAME_MODE = 1,
    // Weather w is sent as 2 + w, so codes 2 to 5 cover the four weathers.
    MENU_WEATHER_FIRST = 2,
    MENU_TIME_DAY = 6,
    MENU_TIME_NIGHT = 7,
    MENU_NO_CRASHING = 8,
    MENU_CRASHING = 9,
    // Position p is sent as 10 + p, giving 10 or 11.
    MENU_POSITION_FIRST = 10,
    MENU_START = 12,
    MENU_ZONE_FIRST = 13,
    MENU_MISSION_CLICK = 16,
    MENU_MISSION_CHOICE = 17,
    MENU_TAKEOFF = 18
};

// Indexed by link_weather_choice & 3, so an out-of-range value still names one of the four.
const char *const weather_names[WEATHER_COUNT] = {"Clear", "Overcast", "Light Fog", "Thick Fog"};
// Maps irq_index to the IRQ number shown. For example, index 2 shows "IRQ 4".
const int32_t irq_numbers[IRQ_LAST + 1] = {2, 3, 4, 5, 7, 9};
// Maps baud_index to the rate shown. port_prefs_load's default index 5 gives 38400.
const int32_t baud_rates[BAUD_LAST + 1] = {2400, 9600, 14400, 19200, 28800, 38400, 57600, 115200};
// The IRQ index each COM port takes: COM 1 and 3 IRQ 4, COM 2 and 4 IRQ 3.
const int32_t port_irq_index[PORT_LAST + 1] = {2, 1, 2, 1};

// The areas of the screen (screen coordinates) and their pictures.
enum : int32_t { AREA_COMBAT, AREA_DIRECT, AREA_MODEM, AREA_CHANNEL, AREA_BOOK, AREA_SET, AREA_COUNT };
// A box of the screen, given by its corner coordinates, with a picture stretched over it.
struct area_place {
    const char *name;
    int32_t x1, y1, x2, y2;
    const char *picture;
};
// Indexed by the AREA_ enum, so the rows must stay in that order. The direct and modem areas
// overlap, and areas_for shows only one of them at a time.
const area_place area_places[AREA_COUNT] = {
    {"Combat game buttons area", 320, 127, 639, 226, "2p_comba.bbm"},
    {"Direct connect buttons area", 320, 227, 639, 356, "2p_direa.bbm"},
    {"Modem buttons area", 320, 227, 639, 391, "2p_modea.bbm"},
    {"Network channels area", 0, 160, 319, 191, "2p_chana.bbm"},
    {"Phone book area", 0, 360, 319, 439, "2p_booka.bbm"},
    {"Phone book set button area", 320, 395, 431, 426, "2p_setof.bbm"},
};
// Filled in enum order by twoplayer_screen_build. The choice rows and the modem controls use these
// boxes as their parents, so the boxes must exist before those controls are built.
ui_object *areas[AREA_COUNT];

// The choice texts.
enum : int32_t { CHOICE_GAME, CHOICE_POSITION, CHOICE_CHANNEL, CHOICE_WEATHER, CHOICE_TIME, CHOICE_CRASH,
                 // CHOICE_ANSWER's text is also written by twoplayer_answer_show, which the modem
                 // side can call.
                 CHOICE_PORT, CHOICE_IRQ, CHOICE_BAUD, CHOICE_MODEM_TYPE, CHOICE_PHONE_TYPE, CHOICE_ANSWER,
                 CHOICE_COUNT };
// Filled by choice_rows_build through each row's choice field.
ui_object *choice_texts[CHOICE_COUNT];

// connect_buttons[i] is the Direct, Modem or Network button, and start_link matches index i with
// connection choice i + 1.
ui_object *connect_box, *connect_buttons[3];
ui_object *dial_button, *hangup_button;
ui_object *number_button, *number_text;
ui_object *command_button, *command_text;
ui_object *book_buttons[PHONE_BOOK_ENTRIES];
ui_object *book_set_button, *book_name_text;
ui_object *message_lines[MODEM_MESSAGE_LINES];
ui_object *start_button;
// refresh_texts places the baud text at x = 103 + step * index. Index 5 gives x 203 as loaded, and
// x 178 once baud_step has changed the step to 15.
int32_t baud_text_step = 20;   // the baud text's x step: 20 as loaded, 15 after a change
// Set by book_press when naming starts. book_name_end sets it back to -1 before anything else, so
// a second call does nothing.
int32_t book_editing = -1;     // the phone book entry being named, -1 none

intptr_t font_tag() { return ui_tag_ptr(menu_font_15); }
// Chosen: the message list is set in the built-in 5x9 letters. Its twelve
// lines lie 11 pixels apart to fill the list's 141 pixels; the 15-pixel menu
// letters ran into the line below.
intptr_t message_font_tag() { return ui_tag_ptr(&font_large); }

// Each of these helpers does nothing when given null, so they may be called before the screen is
// built.
void set_text(ui_object *o, const char *text)
{
    if (o != nullptr)
        object_set_text(o, text);
}
void set_state(ui_object *o, int32_t state)
{
    if (o != nullptr)
        object_set_attrs(o, {TAG_STATE, state, TAG_END});
}
void set_visible(ui_object *o, int32_t visible)
{
    if (o != nullptr)
        object_set_visible(o, visible);
}
void set_pickable(ui_object *o)
{
    if (o != nullptr)
        object_set_attrs(o, {TAG_PICKABLE, 1, TAG_END});
}
// Moves only x. The object's current y inside its parent is passed back unchanged.
void set_x(ui_object *o, int32_t x)
{
    if (o != nullptr)
        object_set_attrs(o, {TAG_POSITION, x, object_y_in_parent(o), TAG_END});
}

// A 16-pixel-high shadowed label that cannot be picked, so clicks fall through to the minus and
// plus buttons beside it.
ui_object *choice_text(ui_object *parent, const char *name, int32_t x, int32_t y, int32_t width)
{
    return object_create(UI_TEXT, parent, name,
                         {TAG_POSITION, x, y, TAG_SIZE, width, 16, TAG_FONT, font_tag(), TAG_SHADOW, 1,
                          TAG_NO_BACKGROUND, 1, TAG_PICKABLE, 0, TAG_END});
}

// Reacts only to EV_SELECT events and calls action with them.
ui_object *picture_button(ui_object *parent, const char *name, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          const char *picture, ui_callback action)
{
    return object_create(UI_PICTURE_BUTTON, parent, name,
                         {TAG_BOUNDS, x1, y1, x2, y2, TAG_NO_BACKGROUND, 1, TAG_EVENT_ONLY, EV_SELECT,
                          TAG_PICTURE_FILE, ui_tag_ptr(menu_picture_path(picture)), TAG_CALLBACK,
                          ui_tag_ptr(action), TAG_END});
}

// A y of -1 marks a press replayed from the other machine. netmenu_deliver and
// twoplayer_press_start set it, and it matches REPLAYED_PRESS in the exchange code.
bool remote(const input_event *event) { return event != nullptr && event->y == REMOTE_PRESS; }

// A choice pressed here goes to the other machine.
void send_menu_event(int32_t sub_code, input_event *event)
{
    // A replayed press is not sent back; otherwise each press would bounce between the two
    // machines.
    if (remote(event))
        return;
    // Without an event, a plain select event with zero fields is sent.
    input_event pass = event != nullptr ? *event : input_event{EV_SELECT, 0, 0, 0, 0};
    links_frontend_event(sub_code, &pass);
}

void store(const char *key, int32_t value) { prefs_set_int(key, value); }

// While the modem is being set up or hung up, answer_toggle and dial_press refuse to queue new
// work.
bool modem_busy() { return modem_command == MODEM_CMD_INIT || modem_command == MODEM_CMD_HANGUP; }
// True only when one of the three typed texts holds the keyboard.
bool typing() { return ui_focus != nullptr && (ui_focus == number_text || ui_focus == command_text ||
                                                ui_focus == book_name_text); }

// ---- The texts of the choices ----

void refresh_texts()
{
    // Holds "COM n", "IRQ n" or a baud rate, all well under 32 characters.
    char text[32];
    // Any game choice other than 2 is shown as "Combat".
    set_text(choice_texts[CHOICE_GAME], game_choice_names[link_game_choice == 2 ? 2 : 1]);
    // The position's name in the chosen game, as the exchange's refusal
    // names it ("Error, both players set to %s!").
    set_text(choice_texts[CHOICE_POSITION],
             position_names[link_game_choice == 2 ? 1 : 0][link_position != 0 ? 1 : 0]);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(net_channel));
    set_text(choice_texts[CHOICE_CHANNEL], text);
    // The channel number moves along its strip. For example, channel 3 sits at x 89 + 42 = 131.
    set_x(choice_texts[CHOICE_CHANNEL], 89 + 14 * net_channel);
    set_text(choice_texts[CHOICE_WEATHER], weather_names[link_weather_choice & 3]);
    set_text(choice_texts[CHOICE_TIME], link_time_choice == 0 ? "Day" : "Night");
    set_text(choice_texts[CHOICE_CRASH], link_crash_choice != 0 ? "Crashing Enabled" : "No Crashing");
    // com_port counts from 0, so index 0 shows "COM 1". Its text sits at x = 103 + 35 * port.
    std::snprintf(text, sizeof text, "COM %d", static_cast<int>(com_port + 1));
    set_text(choice_texts[CHOICE_PORT], text);
    set_x(choice_texts[CHOICE_PORT], 103 + 35 * com_port);
    // irq_index can come straight from the preferences, and this check turns an out-of-range index
    // into a fatal error before the table is read.
    if (irq_index < 0 || irq_index > IRQ_LAST)
        fatal_error("Illegal port IRQ - %d", TWOSCRN_PATH, __LINE__, static_cast<int>(irq_index));
    std::snprintf(text, sizeof text, "IRQ %d", static_cast<int>(irq_numbers[irq_index]));
    set_text(choice_texts[CHOICE_IRQ], text);
    set_x(choice_texts[CHOICE_IRQ], 103 + 25 * irq_index);
    // baud_index, like irq_index, is loaded from the preferences without a range check, so it is
    // checked here before the table is read.
    if (baud_index < 0 || baud_index > BAUD_LAST)
        fatal_error("Illegal baud rate - %d", TWOSCRN_PATH, __LINE__, static_cast<int>(baud_index));
    std::snprintf(text, sizeof text, "%d", static_cast<int>(baud_rates[baud_index]));
    set_text(choice_texts[CHOICE_BAUD], text);
    set_x(choice_texts[CHOICE_BAUD], 103 + baud_text_step * baud_index);
    if (modem_type < 0 || modem_type >= MODEM_TYPES)
        fatal_error("Illegal modem type - %d", TWOSCRN_PATH, __LINE__, static_cast<int>(modem_type));
    set_text(choice_texts[CHOICE_MODEM_TYPE], modem_type_names[modem_type]);
    // Phone type 1 is pulse dialling; any other value is shown as tone.
    set_text(choice_texts[CHOICE_PHONE_TYPE], phone_type == 1 ? "Pulse Dial" : "Tone Dial");
    twoplayer_answer_show();
    // The weather, time and crash controls belong to head-to-head games, so their area shows only
    // for game 1.
    set_visible(areas[AREA_COMBAT], link_game_choice == 1 ? 1 : 0);
}

// ---- The choices' buttons ----

void game_mode_toggle(ui_object *, input_event *event)
{
    // On a press from the other machine, code -1 and x carry the sender's choice before its
    // toggle. Setting that first makes both machines agree. For example, if the sender goes from 1
    // to 2 and sends x 1, the receiver sets 1 and then toggles to 2, whatever it showed before.
    if (event != nullptr && event->code == REMOTE_PRESS && (event->x == 1 || event->x == 2))
        link_game_choice = event->x;
    int32_t previous = link_game_choice;
    link_game_choice = link_game_choice == 1 ? 2 : 1;
    if (!remote(event)) {
        // Sends code -1 with the previous choice in x, the form that the check above reads on the
        // other machine.
        input_event pass = {EV_SELECT, REMOTE_PRESS, previous, 0, event != nullptr ? event->time : 0};
        links_frontend_event(MENU_GAME_MODE, &pass);
    }
    refresh_texts();
}

void position_toggle(ui_object *, input_event *event)
{
    // Position 1 makes this machine player 2, the one that repeats player 1's presses on the menu
    // screens.
    link_position = 1 - link_position;
    link_player_number = link_position == 1 ? 2 : 1;
    send_menu_event(MENU_POSITION_FIRST + link_position, event);
    refresh_texts();
}

void channel_step(int32_t step)
{
    // Each step closes and reopens the network on the new channel, even when the clamp leaves the
    // channel unchanged.
    int32_t channel = net_channel + step;
    net_channel = channel < CHANNEL_FIRST ? CHANNEL_FIRST : channel > CHANNEL_LAST ? CHANNEL_LAST : channel;
    twoplayer_network_connect();
    refresh_texts();
}
void channel_minus(ui_object *, input_event *) { channel_step(-1); }
void channel_plus(ui_object *, input_event *) { channel_step(1); }

void weather_step(int32_t step, input_event *event)
{
    // Wraps both ways. From Clear (0), a step of -1 gives (0 - 1 + 4) % 4 = 3, Thick Fog.
    link_weather_choice = (link_weather_choice + step + WEATHER_COUNT) % WEATHER_COUNT;
    send_menu_event(MENU_WEATHER_FIRST + link_weather_choice, event);
    refresh_texts();
}
void weather_minus(ui_object *, input_event *event) { weather_step(-1, event); }
void weather_plus(ui_object *, input_event *event) { weather_step(1, event); }

void time_toggle(ui_object *, input_event *event)
{
    // Treats any nonzero value as night before flipping, so the result is always 0 or 1.
    link_time_choice = 1 - (link_time_choice != 0 ? 1 : 0);
    send_menu_event(link_time_choice == 0 ? MENU_TIME_DAY : MENU_TIME_NIGHT, event);
    refresh_texts();
}

void crash_toggle(ui_object *, input_event *event)
{
    link_crash_choice = link_crash_choice != 0 ? 0 : 1;
    send_menu_event(link_crash_choice != 0 ? MENU_CRASHING : MENU_NO_CRASHING, event);
    refresh_texts();
}

void port_step(int32_t step)
{
    // Clamped to 0 to 3. The IRQ index is reset to the port's usual one: COM 1 (index 0) takes
    // index 2, IRQ 4. Both values are stored.
    int32_t port = com_port + step;
    com_port = port < 0 ? 0 : port > PORT_LAST ? PORT_LAST : port;
    irq_index = port_irq_index[com_port];
    store("COM_PORT", com_port);
    store("IRQ_NUMBER", irq_index);
    refresh_texts();
}
void port_minus(ui_object *, input_event *) { port_step(-1); }
void port_plus(ui_object *, input_event *) { port_step(1); }

void irq_step(int32_t step)
{
    int32_t irq = irq_index + step;
    irq_index = irq < 0 ? 0 : irq > IRQ_LAST ? IRQ_LAST : irq;
    store("IRQ_NUMBER", irq_index);
    refresh_texts();
}
void irq_minus(ui_object *, input_event *) { irq_step(-1); }
void irq_plus(ui_object *, input_event *) { irq_step(1); }

void baud_step(int32_t step)
{
    // Any baud change switches the text's x step from 20 to 15 until port_prefs_load runs again.
    int32_t baud = baud_index + step;
    baud_index = baud < 0 ? 0 : baud > BAUD_LAST ? BAUD_LAST : baud;
    baud_text_step = 15;
    store("BAUD_RATE", baud_index);
    refresh_texts();
}
void baud_minus(ui_object *, input_event *) { baud_step(-1); }
void baud_plus(ui_object *, input_event *) { baud_step(1); }

void modem_type_step(int32_t step)
{
    // Wraps over the MODEM_TYPES entries in both directions.
    modem_type = (modem_type + step + MODEM_TYPES) % MODEM_TYPES;
    store("MODEM_TYPE", modem_type);
    refresh_texts();
}
void modem_type_minus(ui_object *, input_event *) { modem_type_step(-1); }
void modem_type_plus(ui_object *, input_event *) { modem_type_step(1); }

void phone_type_toggle(ui_object *, input_event *)
{
    phone_type = phone_type == 1 ? 0 : 1;
    store("PHONE_TYPE", phone_type);
    refresh_texts();
}

// No answer mode or manual: auto answer; auto: manual answer. Either way
// the modem is hung up first (the command's own first step).
void answer_toggle(ui_object *, input_event *)
{
    // Nothing is queued while the modem is being set up or hung up.
    if (modem_busy())
        return;
    // Only auto answer moves to manual; none, manual and dialling all move to auto.
    int32_t next = answer_mode == ANSWER_AUTO ? ANSWER_MANUAL : ANSWER_AUTO;
    // The first argument is 1 whenever some answer mode or dialling was in force. The command
    // begins at its hang-up step.
    modem_hangup_reset(answer_mode != ANSWER_NONE ? 1 : 0, 0);
    modem_step = MODEM_STEP_HANGUP;
    modem_command = next == ANSWER_AUTO ? MODEM_CMD_AUTO_ANSWER : MODEM_CMD_ANSWER;
    answer_mode = next;
    refresh_texts();
}

// One choice line: its text, its parent area and its minus and plus buttons.
struct choice_row {
    int32_t choice;
    // Rows with area -1 are placed on the screen and get their buttons at x 579; rows in an area
    // get them at x 260.
    int32_t area;      // -1: on the screen
    const char *name;
    int32_t x, y, width;
    // Row r takes the pictures "2p_r<r>mi.bbm" and "2p_r<r>pl.bbm". For example, row 4 gives
    // "2p_r4mi.bbm".
    int32_t row;       // the minus and plus pictures' row (0: none, plain buttons)
    int32_t button_y;  // the buttons' y in the same parent
    ui_callback minus, plus;
};
// Rows are matched to texts through their choice field. For the two-way choices, both buttons call
// the same toggle.
const choice_row choice_rows[CHOICE_COUNT] = {
    {CHOICE_GAME, -1, "Game mode text area", 453, 67, 150, 1, 65, game_mode_toggle, game_mode_toggle},
    {CHOICE_POSITION, -1, "Position text area", 453, 101, 120, 2, 99, position_toggle, position_toggle},
    {CHOICE_CHANNEL, AREA_CHANNEL, "Network channel text area", 103, 7, 40, 3, 7, channel_minus, channel_plus},
    {CHOICE_WEATHER, AREA_COMBAT, "Weather text area", 133, 7, 120, 4, 7, weather_minus, weather_plus},
    {CHOICE_TIME, AREA_COMBAT, "Start time text area", 133, 41, 120, 5, 41, time_toggle, time_toggle},
    {CHOICE_CRASH, AREA_COMBAT, "Difficulty text area", 133, 75, 120, 6, 75, crash_toggle, crash_toggle},
    {CHOICE_PORT, AREA_DIRECT, "Com port text area", 103, 7, 60, 7, 7, port_minus, port_plus},
    {CHOICE_IRQ, AREA_DIRECT, "IRQ text area", 103, 41, 60, 8, 41, irq_minus, irq_plus},
    {CHOICE_BAUD, AREA_DIRECT, "Baud rate text area", 103, 75, 60, 9, 75, baud_minus, baud_plus},
    {CHOICE_MODEM_TYPE, AREA_DIRECT, "Modem type text area", 124, 109, 130, 0, 106, modem_type_minus,
     modem_type_plus},
    {CHOICE_PHONE_TYPE, AREA_MODEM, "phone type text area", 133, 41, 120, 8, 41, phone_type_toggle,
     phone_type_toggle},
    {CHOICE_ANSWER, AREA_MODEM, "modem answer text area", 133, 75, 120, 9, 75, answer_toggle, answer_toggle},
};

// Each button is 25 by 21 pixels, and the plus button starts 25 pixels after the minus, so the two
// touch.
enum : int32_t { ROW_BUTTON_WIDTH = 25, ROW_BUTTON_HEIGHT = 21, ROW_BUTTON_STEP = 25 };

void row_sign_button(ui_object *parent, const char *name, int32_t x, int32_t y, const char *sign, ui_callback action)
{
    object_create(UI_PUSH_BUTTON, parent, name,
                  {TAG_BOUNDS, x, y, x + ROW_BUTTON_WIDTH - 1, y + ROW_BUTTON_HEIGHT - 1, TAG_FONT, font_tag(), TAG_TEXT,
                   ui_tag_ptr(sign), TAG_EVENT_ONLY, EV_SELECT, TAG_CALLBACK, ui_tag_ptr(action), TAG_END});
}

void choice_rows_build()
{
    for (const choice_row &r : choice_rows) {
        ui_object *parent = r.area < 0 ? twoplayer_screen : areas[r.area];
        choice_texts[r.choice] = choice_text(parent, r.name, r.x, r.y, r.width);
        const int32_t x = r.area < 0 ? 579 : 260;
        char minus_name[UI_NAME_SIZE], plus_name[UI_NAME_SIZE], minus_picture[16], plus_picture[16];
        // The row name is cut to 25 characters before " minus" or " plus" is added.
        // twoplayer_game_mode_reset finds the game-mode buttons by these names.
        std::snprintf(minus_name, sizeof minus_name, "%.25s minus", r.name);
        std::snprintf(plus_name, sizeof plus_name, "%.25s plus", r.name);
        std::snprintf(minus_picture, sizeof minus_picture, "2p_r%dmi.bbm", static_cast<int>(r.row));
        std::snprintf(plus_picture, sizeof plus_picture, "2p_r%dpl.bbm", static_cast<int>(r.row));
        // The modem-type row has no pictures of its own.
        if (r.row == 0) {
            // No picture of its own: a plain button with the sign.
            row_sign_button(parent, minus_name, x, r.button_y, "-", r.minus);
            row_sign_button(parent, plus_name, x + ROW_BUTTON_STEP, r.button_y, "+", r.plus);
            continue;
        }
        menu_button(parent, minus_name, x, r.button_y, x + ROW_BUTTON_WIDTH - 1, r.button_y + ROW_BUTTON_HEIGHT - 1,
                    minus_picture, r.minus);
        menu_button(parent, plus_name, x + ROW_BUTTON_STEP, r.button_y, x + ROW_BUTTON_STEP + ROW_BUTTON_WIDTH - 1,
                    r.button_y + ROW_BUTTON_HEIGHT - 1, plus_picture, r.plus);
    }
}

// ---- Typed texts: the phone number, the modem command, a book name ----

void entry_end(ui_object *button)
{
    // Focus is dropped only when one of the typed texts holds it, so focus held elsewhere is left
    // alone.
    if (typing())
        ui_focus = nullptr;
    text_cursor_place(0, 0, 0);
    set_x(button, ENTRY_X_RESTING);
    set_state(button, 0);
}

void entry_start(ui_object *button, ui_object *text)
{
    // Another typed text has the keyboard, so this press is refused and its button let go.
    if (typing() && ui_focus != text) {   // another text has the keyboard
        set_state(button, 0);
        return;
    }
    set_x(button, ENTRY_X_EDITING);
    ui_focus = text;
    text_cursor_set(text);
}

bool dial_character(int32_t c) { return (c >= '0' && c <= '9') || std::strchr("%*+,-\\", c) != nullptr; }

// One key into a typed text: Backspace, Escape clears, printable characters
// (those the filter lets through) while the text stays under its limits.
// Returns 1 on Enter.
int32_t entry_key(char *buffer, size_t size, int32_t width, int32_t c, bool dial)
{
    // Backspace removes the last character and Escape clears the whole text. Enter returns 1 and
    // leaves the text as typed.
    size_t n = std::strlen(buffer);
    switch (c) {
    case TEXT_KEY_BACKSPACE:
        if (n > 0)
            buffer[n - 1] = 0;
        return 0;
    case TEXT_KEY_ESCAPE:
        buffer[0] = 0;
        return 0;
    case TEXT_KEY_ENTER:
        return 1;
    default:
        break;
    }
    // Non-printable keys and, for numbers, non-dialling keys are dropped. The n + 1 >= size test
    // keeps room for the terminator: for a size of 21, typing stops at 20 characters.
    if (c < ' ' || c > '~' || (dial && !dial_character(c)) || n + 1 >= size)
        return 0;
    buffer[n] = static_cast<char>(c);
    buffer[n + 1] = 0;
    // The character is added first and then measured in the menu font. If the text reaches the
    // width limit, the character is taken back off.
    font_select(menu_font_15);
    if (font_string_width(buffer) >= width)
        buffer[n] = 0;
    return 0;
}

void number_key(ui_object *object, input_event *event)
{
    // The key code is the event's x. A zero code or a key release is skipped.
    int32_t c = event->x;
    if (c == 0 || (c & TEXT_KEY_RELEASED) != 0)
        return;
    int32_t enter = entry_key(phone_number_text, sizeof phone_number_text, ENTRY_TEXT_WIDTH, c, true);
    set_text(object, phone_number_text);
    // After Enter the entry ends; otherwise the cursor moves to the new end of the text.
    if (enter)
        entry_end(number_button);
    else
        text_cursor_set(object);
}

void number_press(ui_object *, input_event *)
{
    // A second press on the button while its text is being typed ends the entry.
    if (ui_focus == number_text) {
        entry_end(number_button);
        return;
    }
    entry_start(number_button, number_text);
}

void command_key(ui_object *object, input_event *event)
{
    int32_t c = event->x;
    if (c == 0 || (c & TEXT_KEY_RELEASED) != 0)
        return;
    int32_t enter = entry_key(modem_command_text, sizeof modem_command_text, ENTRY_TEXT_WIDTH, c, false);
    set_text(object, modem_command_text);
    // Until Enter is pressed, the command is only being typed and nothing is sent.
    if (!enter) {
        text_cursor_set(object);
        return;
    }
    entry_end(command_button);
    modem_message_add("Sending modem command");
    // Clears the modem's waiting flag and queues the typed command for the worker.
    modem_waiting = 0;
    modem_command = MODEM_CMD_TYPED;
    // The button stays pressed until twoplayer_command_release is called.
    set_state(command_button, 1);   // let go when the modem has answered
}

void command_press(ui_object *, input_event *)
{
    if (ui_focus == command_text) {
        entry_end(command_button);
        return;
    }
    entry_start(command_button, command_text);
}

// ---- The phone book ----

void book_key_name(int32_t entry, char *key, size_t size)
{
    // For example, entry 2 is stored under "PHONE_BOOK_NAME2" and "PHONE_BOOK_NUMBER2".
    std::snprintf(key, size, "PHONE_BOOK_NAME%d", static_cast<int>(entry));
}
void book_key_number(int32_t entry, char *key, size_t size)
{
    std::snprintf(key, size, "PHONE_BOOK_NUMBER%d", static_cast<int>(entry));
}

void book_show(int32_t entry)
{
    set_text(book_buttons[entry], phone_book_names[entry][0] != 0 ? phone_book_names[entry] : "-");
}

// The name being typed. It is copied into the book only when Enter stores it.
char book_name_buffer[PHONE_BOOK_NAME_SIZE];

void book_name_end(int32_t store)
{
    if (book_editing < 0)
        return;
    const int32_t entry = book_editing;
    book_editing = -1;
    if (ui_focus == book_name_text)
        ui_focus = nullptr;
    text_cursor_place(0, 0, 0);
    set_visible(book_name_text, 0);
    // Only Enter stores. The book entry then takes the number currently in the phone-number text,
    // filtered for dialling.
    if (store) {
        char key[32];
        std::snprintf(phone_book_names[entry], PHONE_BOOK_NAME_SIZE, "%s", book_name_buffer);
        modem_dial_filter(phone_number_text, phone_book_numbers[entry], MODEM_DIAL_MAX + 1);
        book_key_name(entry, key, sizeof key);
        // An empty name is stored as "-", which phonebook_load reads back as empty.
        prefs_set_string(key, phone_book_names[entry][0] != 0 ? phone_book_names[entry] : "-");
        book_key_number(entry, key, sizeof key);
        prefs_set_string(key, phone_book_numbers[entry]);
        book_show(entry);
    }
    // Both the entry and the Set button are let go whether or not the name was stored.
    set_state(book_buttons[entry], 0);
    set_state(book_set_button, 0);
}

void book_name_key(ui_object *object, input_event *event)
{
    int32_t c = event->x;
    if (c == 0 || (c & TEXT_KEY_RELEASED) != 0)
        return;
    if (entry_key(book_name_buffer, sizeof book_name_buffer, BOOK_NAME_WIDTH, c, false)) {
        book_name_end(1);
        return;
    }
    set_text(object, book_name_buffer);
    text_cursor_set(object);
}

void book_press(ui_object *object, input_event *)
{
    // The entry index is the TAG_VALUE given to each book button when it was built.
    const int32_t entry = object_get_value(object);
    if (entry < 0 || entry >= PHONE_BOOK_ENTRIES)
        return;
    phone_book_selected = entry;
    // With Set not pressed, or while another text is being typed, a press picks the entry and
    // copies its number into the phone number text.
    if (object_get_state(book_set_button) == 0 || typing()) {
        std::snprintf(phone_number_text, sizeof phone_number_text, "%s", phone_book_numbers[entry]);
        set_text(number_text, phone_number_text);
        set_state(object, 0);
        return;
    }
    book_editing = entry;
    std::snprintf(book_name_buffer, sizeof book_name_buffer, "%s", phone_book_names[entry]);
    // The name text is laid over the pressed entry with the same 96-by-16 bounds as the button.
    object_set_attrs(book_name_text, {TAG_BOUNDS, object_x_in_parent(object), object_y_in_parent(object),
                                      object_x_in_parent(object) + 95, object_y_in_parent(object) + 15, TAG_END});
    set_text(book_name_text, book_name_buffer);
    set_visible(book_name_text, 1);
    ui_focus = book_name_text;
    text_cursor_set(book_name_text);
}

void book_set_press(ui_object *, input_event *)
{
    // Pressing Set again during naming ends the naming without storing. Otherwise the button's
    // pressed state is what book_press reads.
    if (book_editing >= 0)
        book_name_end(0);
}

void phonebook_load()
{
    for (int32_t i = 0; i < PHONE_BOOK_ENTRIES; ++i) {
        char key[32], value[MODEM_LINE_SIZE];
        book_key_name(i, key, sizeof key);
        phone_book_names[i][0] = 0;
        // A missing key or a stored "-" leaves the name empty. Longer stored names are cut to 20
        // characters.
        if (prefs_get_string(key, value, sizeof value) && std::strcmp(value, "-") != 0)
            std::snprintf(phone_book_names[i], PHONE_BOOK_NAME_SIZE, "%.20s", value);
        book_key_number(i, key, sizeof key);
        phone_book_numbers[i][0] = 0;
        if (prefs_get_string(key, value, sizeof value))
            modem_dial_filter(value, phone_book_numbers[i], MODEM_DIAL_MAX + 1);
        book_show(i);
    }
}

// ---- Dial, hang up ----

void dial_press(ui_object *, input_event *)
{
    char number[MODEM_DIAL_MAX + 1];
    // The typed number is filtered first, so a number with no dialling characters counts as empty.
    modem_dial_filter(phone_number_text, number, sizeof number);
    if (number[0] == 0 || modem_busy()) {
        set_state(dial_button, 0);
        return;
    }
    // A press during a dial already under way is ignored, and the button stays pressed.
    if (answer_mode == ANSWER_DIALLING && modem_command == MODEM_CMD_DIAL)
        return;
    twoplayer_connection_buttons_show();
    // The modem is hung up first, and dialling mode empties the answer row.
    modem_hangup_reset(answer_mode != ANSWER_NONE ? 1 : 0, 0);
    answer_mode = ANSWER_DIALLING;
    modem_step = MODEM_STEP_HANGUP;
    modem_command = MODEM_CMD_DIAL;
    refresh_texts();
}

void hangup_press(ui_object *, input_event *)
{
    // During modem set-up a hang-up is refused and the button let go.
    if (modem_command == MODEM_CMD_INIT) {
        set_state(hangup_button, 0);
        return;
    }
    twoplayer_connection_buttons_show();
    set_state(dial_button, 0);
    if (modem_command == MODEM_CMD_HANGUP)
        return;   // the button stays pressed until the hang-up is done
    // Queues a hang-up with both arguments set. The button is let go later through
    // twoplayer_hangup_release.
    modem_hangup_reset(1, 1);
    refresh_texts();
}

// ---- The connection kinds ----

void network_close()
{
    if (net_type != NET_TYPE_NONE)
        net_close();
    net_active = 0;
}

void areas_for(int32_t connection)
{
    // Shows only the controls of the given connection. The dial and hang-up box is found as the
    // dial button's parent.
    set_visible(areas[AREA_DIRECT], connection == CONNECTION_SERIAL ? 1 : 0);
    set_visible(areas[AREA_MODEM], connection == CONNECTION_MODEM ? 1 : 0);
    set_visible(areas[AREA_BOOK], connection == CONNECTION_MODEM ? 1 : 0);
    set_visible(areas[AREA_SET], connection == CONNECTION_MODEM ? 1 : 0);
    set_visible(areas[AREA_CHANNEL], connection == CONNECTION_NETWORK ? 1 : 0);
    set_visible(number_button, connection == CONNECTION_MODEM ? 1 : 0);
    set_visible(dial_button != nullptr ? dial_button->parent : nullptr, connection == CONNECTION_MODEM ? 1 : 0);
}

// A modem link being given up for another kind: hung up.
void modem_leave()
{
    // Only an open port in modem mode is hung up.
    if (link_connection_choice == CONNECTION_MODEM && serial_is_open())
        modem_hangup_reset(1, 1);
}

void direct_press(ui_object *, input_event *)
{
    areas_for(CONNECTION_SERIAL);
    network_close();
    // The areas switch and the network closes even when the choice itself is refused, which
    // happens while a modem command runs or a text is being typed.
    if (modem_command != MODEM_CMD_NONE || typing())
        return;
    modem_leave();
    link_connection_choice = CONNECTION_SERIAL;
    twoplayer_connection_buttons_show();
}

void modem_press(ui_object *, input_event *)
{
    areas_for(CONNECTION_MODEM);
    // Unlike the other kinds, a modem choice is never refused. It clears the message list and
    // starts the modem's set-up at once.
    network_close();
    link_connection_choice = CONNECTION_MODEM;
    modem_messages_clear();
    modem_init_start();
}

void network_press(ui_object *, input_event *)
{
    areas_for(CONNECTION_NETWORK);
    network_close();
    if (modem_command != MODEM_CMD_NONE || typing())
        return;
    // Every network choice starts again on channel 1, and the modem is hung up only after the
    // network is connected.
    net_channel = CHANNEL_FIRST;
    twoplayer_network_connect();
    modem_message_add("Select network channel number");
    modem_leave();
    link_connection_choice = CONNECTION_NETWORK;
    refresh_texts();
}

// ---- Start Game ----

// Over the network: both players logged in on the channel, the settings
// sent, and the game started.
void start_network(input_event *event)
{
    if (net_self_index == -1) {
        modem_message_add("Not Connected to Network. Try another channel");
        set_state(start_button, 0);
        return;
    }
    int32_t others = 0;
    // Each other node in use must have a name that matches a non-empty name in the player table,
    // compared over NET_NAME_SIZE - 1 characters.
    for (int32_t i = 0; i < NET_NODES_MAX; ++i) {
        const net_node &node = net_nodes[i];
        if (!node.in_use || node.self)
            continue;
        others += 1;
        bool known = false;
        for (const net_player &p : net_player_table)
            if (node.name != nullptr && p.name[0] != 0 && std::strncmp(node.name, p.name, NET_NAME_SIZE - 1) == 0)
                known = true;
        // A node without a name reads as a missing player, and a name not in the table as a failed
        // log-in. Either way the press is refused.
        if (node.name == nullptr || !known) {
            modem_message_add(node.name == nullptr ? "You must have another player"
                                                   : "Not logged in properly. Try another channel");
            set_state(start_button, 0);
            return;
        }
    }
    if (others == 0) {
        modem_message_add("You must have another player");
        set_state(start_button, 0);
        return;
    }
    // Only the machine where Start was pressed sends the settings.
    if (!remote(event))
        net_send_menu_settings(link_game_choice, link_position, link_weather_choice, link_time_choice,
                               link_crash_choice);
    // The name depends on the game and position. For example, game 2 with position 1 gives
    // "Wingman".
    const char *name = link_game_choice == 1 ? (link_position == 0 ? "Red" : "Blue")
                                             : (link_position == 0 ? "Leader" : "Wingman");
    std::snprintf(net_self_name, sizeof net_self_name, "%s", name);
    set_state(start_button, 0);
    // Stops the modem worker's command, tells the other machine, polls the network once and then
    // starts the game.
    modem_command = MODEM_CMD_NONE;
    modem_message_add("Taking off");
    send_menu_event(MENU_START, event);
    net_poll(1);
    netgame_start();
}

// Over a cable or modem: the link test, or on linked machines the start
// byte handed to the exchange (pressed here) and the exchange begun again.
void start_link(input_event *event)
{
    // The machines are already linked and the exchange is running. The start byte goes to the
    // worker, and this machine waits up to 2000 ticks for link_state_idle to send it, which clears
    // link_button_pending.
    if (link_game && modem_command == MODEM_CMD_EXCHANGE) {
        if (!remote(event)) {
            link_button_set(MENU_START);
            const int32_t start = ticks_now();
            while (link_button_pending != 0 && ticks_now() - start < START_WAIT_TICKS)
                thread_yield();
        }
        // State 0 is the hello state, so the exchange starts over with the hello, the menu data
        // and the start of the game.
        link_exchange_state = 0;
    } else {
        // Not yet linked: the link test opens the port and starts the exchange.
        link_test_start();
    }
    set_state(start_button, 0);
    // From now on, a Start press while the exchange runs takes the branch above.
    link_game = 1;
    // Leaves shown only the connect button of the chosen connection.
    for (int32_t i = 0; i < 3; ++i)
        set_visible(connect_buttons[i], i + 1 == link_connection_choice ? 1 : 0);
}

void start_press(ui_object *, input_event *event)
{
    if (link_connection_choice == CONNECTION_NETWORK)
        start_network(event);
    else
        start_link(event);
}

// Any event of the screen: a link lost in the last flight resets the
// modem link, once for that flight.
void screen_event(ui_object *, input_event *) { link_lost_reset(); }

void port_prefs_load()
{
    int32_t value = 0;
    // A missing or out-of-range port falls back to index 1, COM 2.
    com_port = prefs_get_int("COM_PORT", &value) && value >= 0 && value <= PORT_LAST ? value : 1;
    // The port's usual IRQ index is used unless the preferences hold one, and a stored value is
    // taken without a range check.
    irq_index = port_irq_index[com_port];
    if (prefs_get_int("IRQ_NUMBER", &value))
        irq_index = value;
    // Defaults to index 5, 38400 baud, when no rate is stored.
    baud_index = 5;
    if (prefs_get_int("BAUD_RATE", &value))
        baud_index = value;
    // Any stored value other than 0 or 1 gives tone dialling.
    phone_type = prefs_get_int("PHONE_TYPE", &value) && (value == 0 || value == 1) ? value : 0;
    baud_text_step = 20;
}

void messages_build()
{
    // The box is 295 by 141 pixels, filled by the MODEM_MESSAGE_LINES lines at steps of 11 pixels.
    ui_object *box = object_create(UI_BOX, twoplayer_screen, "Modem Messages",
                                   {TAG_BOUNDS, 10, 202, 304, 342, TAG_PICKABLE, 0, TAG_NO_BACKGROUND, 1, TAG_END});
    for (int32_t i = 0; i < MODEM_MESSAGE_LINES; ++i)
        message_lines[i] = object_create(UI_TEXT, box, "Modem Message Line",
                                         {TAG_POSITION, 4, 4 + MESSAGE_LINE_STEP * i, TAG_SIZE, MESSAGE_LINE_WIDTH,
                                          MESSAGE_LINE_HEIGHT, TAG_FONT, message_font_tag(), TAG_NO_BACKGROUND, 1,
                                          TAG_PICKABLE, 0, TAG_TEXT, ui_tag_ptr(""), TAG_END});
}

ui_object *entry_text(ui_object *button, const char *name, int32_t width, ui_callback on_key)
{
    // A child of its button that takes only EV_KEY events. It cannot be picked, so clicks go to
    // the button.
    return object_create(UI_TEXT, button, name,
                         {TAG_POSITION, 2, 0, TAG_SIZE, width, 16, TAG_FONT, font_tag(), TAG_TEXT, ui_tag_ptr(""),
                          TAG_NO_BACKGROUND, 1, TAG_PICKABLE, 0, TAG_EVENT_ONLY, EV_KEY, TAG_CALLBACK,
                          ui_tag_ptr(on_key), TAG_END});
}

void modem_area_build()
{
    ui_object *modem = areas[AREA_MODEM];
    number_button = object_create(UI_PUSH_BUTTON, modem, "Phone number button",
                                  {TAG_POSITION, ENTRY_X_RESTING, 7, TAG_SIZE, 150, 16, TAG_NO_BACKGROUND, 1,
                                   TAG_EVENT_ONLY, EV_SELECT, TAG_CALLBACK, ui_tag_ptr(number_press), TAG_END});
    number_text = entry_text(number_button, "Phone number text", ENTRY_TEXT_WIDTH, number_key);
    command_button = object_create(UI_PUSH_BUTTON, modem, "Modem command button",
                                   {TAG_POSITION, ENTRY_X_EDITING, 143, TAG_SIZE, 150, 16, TAG_NO_BACKGROUND, 1,
                                    TAG_EVENT_ONLY, EV_SELECT, TAG_CALLBACK, ui_tag_ptr(command_press), TAG_END});
    command_text = entry_text(command_button, "Modem command text", ENTRY_TEXT_WIDTH, command_key);
    ui_object *book = areas[AREA_BOOK];
    // Entries 0 to 2 lie in a column at x 43 and entries 3 to 5 in one at x 178, on rows y 16, 32
    // and 48. For example, entry 4 sits at x 178, y 32.
    for (int32_t i = 0; i < PHONE_BOOK_ENTRIES; ++i) {
        const int32_t x = i < 3 ? 43 : 178, y = 16 + 16 * (i % 3);
        book_buttons[i] = object_create(UI_PUSH_BUTTON, book, "Phone Book Button",
                                        {TAG_BOUNDS, x, y, x + 95, y + 15, TAG_NO_BACKGROUND, 1, TAG_FONT,
                                         font_tag(), TAG_TEXT, ui_tag_ptr("-"), TAG_VALUE, i, TAG_EVENT_ONLY,
                                         EV_SELECT, TAG_CALLBACK, ui_tag_ptr(book_press), TAG_END});
    }
    // Hidden until book_press lays it over an entry, and kept in front of the book buttons.
    book_name_text = object_create(UI_TEXT, book, "Phone Book Name Entry Text",
                                   {TAG_BOUNDS, 43, 16, 138, 31, TAG_FONT, font_tag(), TAG_TEXT, ui_tag_ptr(""),
                                    TAG_VISIBLE, 0, TAG_IN_FRONT, 1, TAG_EVENT_ONLY, EV_KEY, TAG_CALLBACK,
                                    ui_tag_ptr(book_name_key), TAG_END});
    book_set_button = picture_button(areas[AREA_SET], "Phone Book Set Button", 0, 0, 111, 31, "2p_seton.bbm",
                                     book_set_press);
    // This box lies on the screen rather than in the modem area, so areas_for shows and hides it
    // through the dial button's parent.
    ui_object *dial_box = object_create(UI_BOX, twoplayer_screen, "Dial/Hang up area",
                                        {TAG_BOUNDS, 10, 80, 309, 103, TAG_PICKABLE, 0, TAG_NO_BACKGROUND, 1,
                                         TAG_END});
    dial_button = picture_button(dial_box, "Dial number button", 0, 0, 140, 23, "2p_dialn.bbm", dial_press);
    hangup_button = picture_button(dial_box, "Hang up phone button", 150, 0, 299, 23, "2p_hangu.bbm", hangup_press);
}

} // namespace

void twoplayer_screen_build()
{
    twoplayer_screen = menu_screen("Two Player Screen", "2ply_off.lbm", screen_event);
    // The area boxes must exist before choice_rows_build and modem_area_build, which place
    // controls in them.
    for (int32_t i = 0; i < AREA_COUNT; ++i) {
        const area_place &a = area_places[i];
        // A box holding the area's picture and controls (the controls keep
        // their places on the screen's picture).
        areas[i] = object_create(UI_BOX, twoplayer_screen, a.name,
                                 {TAG_BOUNDS, a.x1, a.y1, a.x2, a.y2, TAG_PICKABLE, 0, TAG_NO_BACKGROUND, 1, TAG_END});
        // Each area's picture fills its box and sits behind the area's controls.
        object_create(UI_PICTURE, areas[i], "",
                      {TAG_FILL_PARENT, TAG_PICTURE_FILE, ui_tag_ptr(menu_picture_path(a.picture)), TAG_PICKABLE, 0,
                       TAG_AT_BACK, 1, TAG_END});
    }
    choice_rows_build();
    modem_area_build();
    connect_box = object_create(UI_BOX, twoplayer_screen, "Connect Type",
                                {TAG_BOUNDS, 10, 40, 309, 63, TAG_PICKABLE, 0, TAG_NO_BACKGROUND, 1, TAG_END});
    connect_buttons[0] = picture_button(connect_box, "Direct", 0, 0, 90, 23, "2p_direc.bbm", direct_press);
    connect_buttons[1] = picture_button(connect_box, "Modem", 100, 0, 190, 23, "2p_modem.bbm", modem_press);
    connect_buttons[2] = picture_button(connect_box, "Network", 200, 0, 299, 23, "2p_netwo.bbm", network_press);
    messages_build();
    ui_object *start_box = object_create(UI_BOX, twoplayer_screen, "Start Game Box",
                                         {TAG_BOUNDS, 528, 395, 639, 426, TAG_PICKABLE, 0, TAG_NO_BACKGROUND, 1,
                                          TAG_END});
    start_button = picture_button(start_box, "Start Game", 0, 0, 111, 31, "2p_commi.bbm", start_press);
    menu_bottom_row_with_back(twoplayer_screen, "2p");

    modem_table_load(1);
    phonebook_load();
    port_prefs_load();
    if (net_channel < CHANNEL_FIRST || net_channel > CHANNEL_LAST)
        net_channel = CHANNEL_FIRST;
    // The worker thread is started once the screen's objects exist, since the twoplayer_ functions
    // it calls act on them.
    thread_create("Tx Rx Modem Messages", modem_worker_thread, MODEM_WORKER_STACK, 0);
    // Registers modem_shutdown to run at program exit.
    exit_register(modem_shutdown);
    // Shows the current connection's button pressed. For example, connection choice 2 presses the
    // Modem button.
    set_state(connect_buttons[link_connection_choice - 1 < 3 ? link_connection_choice - 1 : 0], 1);
    areas_for(link_connection_choice);
    refresh_texts();
    twoplayer_messages_changed();
}

void twoplayer_enter(ui_object *, input_event *)
{
    // Position 1 makes this machine player 2.
    link_player_number = link_position == 1 ? 2 : 1;
    // Only the two link games are chosen here; the lobby's games are not.
    if (link_game_choice != 1 && link_game_choice != 2)
        link_game_choice = 1;
    std::snprintf(twoplayer_saved_name, sizeof twoplayer_saved_name, "%s", net_self_name);
    refresh_texts();
    // Hands the screen and its Start button to netlobby_keep_return before the screen is pushed.
    netlobby_keep_return(twoplayer_screen, start_button);
    screen_stack_goto(twoplayer_screen);
    set_pickable(start_button);
    // Clears the network's player records each time the screen is entered.
    net_reset_players();
}

void twoplayer_connection_buttons_show()
{
    for (ui_object *b : connect_buttons)
        set_visible(b, 1);
}

void twoplayer_dial_release() { set_state(dial_button, 0); }
void twoplayer_answer_show()
{
    // An answer mode outside the table shows an empty row.
    const bool known = answer_mode >= 0 && answer_mode < ANSWER_MODES;
    set_text(choice_texts[CHOICE_ANSWER], known ? answer_texts[answer_mode] : "");
}
void twoplayer_hangup_release() { set_state(hangup_button, 0); }
void twoplayer_command_release() { set_state(command_button, 0); }

void twoplayer_start_show()
{
    set_visible(start_button, 1);
    set_pickable(start_button);
}

void twoplayer_screens_close(int32_t count)
{
    // Pops at most count screens, and only mission select, war zone and map screens. It stops at
    // the two-player screen or any other screen. For example, with the two-player, war-zone and
    // mission screens on top and a count of 3, two screens are popped.
    for (int32_t i = 0; i < count && screen_stack_count > 0; ++i) {
        if (screen_stack[screen_stack_count - 1] == twoplayer_screen)
            return;
        if (screen_stack[screen_stack_count - 1] != mselect_screen && screen_stack[screen_stack_count - 1] != warzone_screen &&
            screen_stack[screen_stack_count - 1] != map_screen)
            return;
        screen_stack_pop();
    }
}

void twoplayer_messages_changed()
{
    // Line i shows message i, and lines beyond the message count are blanked.
    for (int32_t i = 0; i < MODEM_MESSAGE_LINES; ++i)
        set_text(message_lines[i], i < modem_message_count ? modem_messages[i] : "");
}

void twoplayer_press_start()
{
    // Called when the link exchange receives the start byte, which can come before the screen has
    // been built.
    if (start_button == nullptr)   // the screen is not built
        return;
    // The y of -1 marks the press as remote, so start_link does not hand the byte back and
    // start_network does not resend the settings.
    input_event pass = {EV_SELECT, 0, 0, REMOTE_PRESS, 0};
    start_press(start_button, &pass);
}

void twoplayer_network_connect()
{
    // The network is marked active before it is opened, and any earlier connection is closed
    // first.
    net_active = 1;
    if (net_type != NET_TYPE_NONE)
        net_close();
    net_set_channel(net_channel);
    char text[64];
    // Only a successful open resets the players, starts a session, applies the game mode and sends
    // the hello.
    if (net_open()) {
        net_reset_players();
        net_session_start();
        net_apply_game_mode();
        net_send_hello();
        std::snprintf(text, sizeof text, "Network installed on channel %d", static_cast<int>(net_channel));
        modem_message_add(text);
    } else {
        modem_message_add("No Network");
    }
}

void twoplayer_connection_screen_show()
{
    // The screen is pushed only when it is not already on top, so it never sits on the stack twice
    // in a row.
    if (screen_stack_count == 0 || screen_stack[screen_stack_count - 1] != twoplayer_screen)
        screen_stack_goto(twoplayer_screen);
}

void twoplayer_connection_screen_ready()
{
    twoplayer_connection_buttons_show();
    set_state(start_button, 0);
    set_pickable(start_button);
    refresh_texts();
}

int32_t twoplayer_screen_shown()
{
    return screen_stack_count > 0 && screen_stack[screen_stack_count - 1] == twoplayer_screen ? 1 : 0;
}

const char *twoplayer_message_current()
{
    // Returns the most recent message, or null when the list is empty.
    return modem_message_count > 0 ? modem_messages[modem_message_count - 1] : nullptr;
}

void twoplayer_message_add(const char *text) { modem_message_add(text); }

// The event goes through unchanged, so its y decides whether the press counts as remote.
void twoplayer_start_from_peer(input_event *event) { start_press(start_button, event); }

namespace {

bool screen_on_top(const ui_object *screen)
{
    return screen != nullptr && screen_stack_count > 0 && screen_stack[screen_stack_count - 1] == screen;
}

} // namespace

int32_t netmenu_accepts(int32_t sub_code)
{
    // The screen's own choices, codes 1 to 11, are taken on either machine, but only while the
    // two-player screen is on top.
    if (sub_code >= MENU_GAME_MODE && sub_code < MENU_START)
        return twoplayer_screen_shown();
    // The rest follow player 1's presses, on player 2's machine.
    if (link_player_number != 2)
        return 0;
    const int32_t flow = gameflow_get();
    switch (sub_code) {
    case MENU_ZONE_FIRST:
    case MENU_ZONE_FIRST + 1:
    // The war-zone codes 13 to 15 are taken when the war-zone screen is on top in the quick-start,
    // single or campaign flow.
    case MENU_ZONE_FIRST + 2:
        // The war-zone screen of a game flow that has one.
        return screen_on_top(warzone_screen) &&
               (flow == GAMEFLOW_QUICK_START || flow == GAMEFLOW_SINGLE || flow == GAMEFLOW_CAMPAIGN);
    case MENU_MISSION_CLICK:
    case MENU_MISSION_CHOICE:
        return screen_on_top(mselect_screen);
    // Take-off needs the map screen on top, a player drone with a task, and no flight thread
    // pending.
    case MENU_TAKEOFF:
        // A mission loaded on the map screen, no flight on its way.
        return screen_on_top(map_screen) && user_drone != nullptr && user_drone->task_of != nullptr &&
               !flight_thread_pending();
    default:
        return 0;
    }
}

void netmenu_deliver(const char *control, int32_t sub_code, input_event *event)
{
    input_event pass = *event;
    // Marking the copy with y -1 makes the handlers treat the press as remote, so nothing is sent
    // back.
    pass.y = REMOTE_PRESS;
    if (std::strcmp(control, "War zone button") == 0) {
        // For example, sub-code 13 minus 12 gives zone 1, the "Europe Map" button.
        twoplayer_press_zone(sub_code - MENU_START);
        return;
    }
    if (std::strcmp(control, "Mission list") == 0) {
        // The mission line arrives in the event's x.
        twoplayer_click_mission(pass.x);
        return;
    }
    if (std::strcmp(control, "Take off button") == 0) {
        twoplayer_press_takeoff();
        return;
    }
    // The game mode and position are toggled, weather steps forward by one, and the time and crash
    // choices are set directly from the sub-code.
    if (std::strcmp(control, "Game mode plus button") == 0)
        game_mode_toggle(nullptr, &pass);
    else if (std::strcmp(control, "Position plus button") == 0)
        position_toggle(nullptr, &pass);
    else if (std::strcmp(control, "Weather plus button") == 0)
        weather_step(1, &pass);
    else if (std::strcmp(control, "Start time plus button") == 0)
        link_time_choice = sub_code == MENU_TIME_NIGHT ? 1 : 0;
    else if (std::strcmp(control, "Difficulty plus button") == 0)
        link_crash_choice = sub_code == MENU_CRASHING ? 1 : 0;
    // Runs after any of the choices above; the war-zone, mission and take-off presses return
    // before reaching it.
    refresh_texts();
}
