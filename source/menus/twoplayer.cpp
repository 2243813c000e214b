// The two-player link test and menu exchange: over a serial cable or a
// modem the two machines exchange their game choices in a 7-byte record,
// then single bytes while player 1 clicks through the war-zone, mission
// and take-off screens, which player 2's machine repeats. The modem worker
// thread runs one state per turn (command 7).
#include "source/menus/twoplayer.h"

#include <cstdio>
#include <cstring>

#include "library/debug/fatal.h"
#include "library/ui/object.h"
#include "library/ui/utext.h"
#include "library/system/secure.h"
#include "library/system/serial.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/modem.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"
#include "source/menus/missions/mselect.h"

int32_t link_game_choice = 1;
int32_t link_position;
int32_t link_weather_choice;
int32_t link_time_choice;
int32_t link_crash_choice = 1;
int32_t link_spare_option = 3;
int32_t link_exchange_state;
int32_t link_button_pending;

// By game choice (1 head-to-head, 2 leader and wingman) and position.
const char *const position_names[2][2] = {{"Red Leader", "Blue Leader"}, {"Leader", "Wingman"}};
const char *const game_choice_names[3] = {"", "Combat", "Single Missions"};

namespace {

const char *const TWOPLAYER_PATH = "\\source\\menus\\twoplayer";

enum : int32_t {
    LINK_BYTE_ANSWER = 1,
    LINK_BYTE_START = 12,
    LINK_BYTE_ZONE_FIRST = 13,
    LINK_BYTE_ZONE_LAST = 15,
    LINK_BYTE_MISSION_LIST = 16,
    LINK_BYTE_TAKEOFF = 18,
    LINK_BYTE_LEFT_DEBRIEF = 20,
    LINK_BYTE_LINE_BASE = 50,     // mission line n - 50 (49 is line -1)
    LINK_BYTE_LINE_FIRST = 49,
    LINK_WEATHERS = 4
};

enum link_exchange_states : int32_t {
    LINK_STATE_HELLO = 0,
    LINK_STATE_MENU = 1,
    LINK_STATE_START = 2,
    LINK_STATE_ZONE = 3,
    LINK_STATE_MISSION = 4,
    LINK_STATE_TAKEOFF = 5,
    LINK_STATE_SEND = 6,
    LINK_STATE_ANSWER = 7,
    LINK_STATE_LAST_ANSWER = 8,
    LINK_STATE_IDLE = 9
};

void link_send_byte(int32_t byte)
{
    uint8_t b = static_cast<uint8_t>(byte);
    secure_send(&b, 1);
}

// One byte from the other machine: 0-255, or -1 after a failure (the link
// is then reset).
int32_t link_receive_byte()
{
    uint8_t b = 0;
    if (link_rx_result(rx_secure(&b, 1, 1)))
        return -1;
    return b;
}

// A run of stray bytes shows one line: the run ends when the exchange acts
// on a byte or starts again (a far end that answers every byte would add a
// line a byte).
int32_t link_ignoring;

void link_acted() { link_ignoring = 0; }

void link_ignored(int32_t byte)
{
    if (link_ignoring)
        return;
    link_ignoring = 1;
    char text[64];
    std::snprintf(text, sizeof text, "Ignored link byte %d in state %d", static_cast<int>(byte),
                  static_cast<int>(link_exchange_state));
    modem_message_add(text);
}

// The other machine's choices: refused (with the reason shown) when they
// name no game, position or weather, or do not fit the own.
bool link_menu_data_accept(const uint8_t other[LINK_MENU_DATA_SIZE])
{
    int32_t mode = other[1];
    int32_t position = other[2];
    int32_t weather = other[3];
    char text[96];
    if (mode < 1 || mode > 2 || position > 1 || weather >= LINK_WEATHERS) {
        modem_message_add("Error, the other machine's choices are not valid!");
        return false;
    }
    if (mode == link_game_choice && position == link_position) {
        std::snprintf(text, sizeof text, "Error, both players set to %s!",
                      position_names[link_game_choice - 1][link_position]);
        modem_message_add(text);
        return false;
    }
    if (mode != link_game_choice) {
        std::snprintf(text, sizeof text, "Error, both players must pick %s or ", game_choice_names[mode]);
        modem_message_add(text);
        std::snprintf(text, sizeof text, "%s!", game_choice_names[link_game_choice]);
        modem_message_add(text);
        return false;
    }
    if (link_game_choice == 1) {
        modem_message_add("Updating Menu Buttons");
        if (weather > link_weather_choice)
            link_weather_choice = weather;
        if (other[4] != 0)
            link_time_choice = 1;
        if (other[5] != 0)
            link_crash_choice = 1;
        if (other[6] != 0)
            link_spare_option = other[6];
    }
    return true;
}

void link_state_menu()
{
    uint8_t own[LINK_MENU_DATA_SIZE];
    link_menu_data_build(own);
    secure_send(own, LINK_MENU_DATA_SIZE);
    modem_message_add("Menu data sent");
    uint8_t other[LINK_MENU_DATA_SIZE] = {};
    if (link_rx_result(rx_secure(other, LINK_MENU_DATA_SIZE, 1)))
        return;
    modem_message_add("Received other machine's menu data");
    link_exchange_state = link_menu_data_accept(other) ? LINK_STATE_START : LINK_STATE_IDLE;
}

void link_state_start()
{
    if (link_game_choice == 1) {
        modem_command = MODEM_CMD_NONE;
        netgame_start();
        link_exchange_state = LINK_STATE_HELLO;
        return;
    }
    if (link_game_choice == 2 || link_game_choice == 3) {
        netgame_start();
        link_exchange_state = link_player_number == 2 ? LINK_STATE_ZONE : LINK_STATE_SEND;
        return;
    }
    fatal_error("unknown game mode = %d", TWOPLAYER_PATH, __LINE__, static_cast<int>(link_game_choice));
}

// Player 2 repeats player 1's presses; each byte is answered.
void link_state_follow()
{
    int32_t b = link_receive_byte();
    if (b < 0)
        return;
    link_send_byte(LINK_BYTE_ANSWER);
    if (b == 0)
        return;
    switch (link_exchange_state) {
    case LINK_STATE_ZONE:
        if (b >= LINK_BYTE_ZONE_FIRST && b <= LINK_BYTE_ZONE_LAST) {
            link_acted();
            twoplayer_press_zone(b - LINK_BYTE_ZONE_FIRST + 1);
            link_exchange_state = LINK_STATE_MISSION;
            return;
        }
        break;
    case LINK_STATE_MISSION:
        if (b == LINK_BYTE_MISSION_LIST) {
            link_acted();
            twoplayer_press_mission_list();
            link_exchange_state = LINK_STATE_TAKEOFF;
            return;
        }
        if (b >= LINK_BYTE_LINE_FIRST) {
            link_acted();
            twoplayer_click_mission(b - LINK_BYTE_LINE_BASE);
            return;
        }
        break;
    default:
        if (b == LINK_BYTE_TAKEOFF) {
            link_acted();
            twoplayer_press_takeoff();
            modem_command = MODEM_CMD_NONE;
            link_exchange_state = LINK_STATE_HELLO;
            return;
        }
        break;
    }
    link_ignored(b);
}

// The other machine's presses reach this machine's buttons as events whose
// y is -1 (replayed, not sent back).
enum : int32_t { REPLAYED_PRESS = -1 };
int32_t mission_line;   // the mission line player 1 last clicked

ui_object *find_named(ui_object *under, const char *name)
{
    for (ui_object *c = under != nullptr ? under->first_child : nullptr; c != nullptr; c = c->next) {
        if (std::strcmp(c->name, name) == 0)
            return c;
        if (ui_object *found = find_named(c, name))
            return found;
    }
    return nullptr;
}

void press(ui_object *object, int32_t type, int32_t code)
{
    if (object != nullptr)
        object_send(object, type, code, 0, REPLAYED_PRESS);
}

void link_state_idle()
{
    link_send_byte(link_button_pending);
    link_button_pending = 0;
    int32_t b = link_receive_byte();
    if (b <= 0)
        return;
    if (b == LINK_BYTE_START) {
        link_acted();
        twoplayer_press_start();
    } else if (b == LINK_BYTE_LEFT_DEBRIEF) {
        link_acted();
        twoplayer_leave_debrief();
    } else {
        link_ignored(b);
    }
}

} // namespace

void link_menu_data_build(uint8_t data[LINK_MENU_DATA_SIZE])
{
    data[0] = 0;
    data[1] = static_cast<uint8_t>(link_game_choice);
    data[2] = static_cast<uint8_t>(link_position);
    data[3] = static_cast<uint8_t>(link_weather_choice);
    data[4] = static_cast<uint8_t>(link_time_choice);
    data[5] = static_cast<uint8_t>(link_crash_choice);
    data[6] = static_cast<uint8_t>(link_spare_option);
}

void link_button_set(int32_t byte) { link_button_pending = byte; }

int32_t link_exchange_idle() { return link_exchange_state == LINK_STATE_HELLO ? 1 : 0; }

void link_resync_start()
{
    link_acted();
    link_exchange_state = LINK_STATE_IDLE;
    modem_command = MODEM_CMD_EXCHANGE;
}

void link_test_start()
{
    if (link_connection_choice == CONNECTION_SERIAL) {
        serial_open(com_port, baud_index, SERIAL_DIRECT, irq_index);
        modem_messages_clear();
    } else if (link_connection_choice == CONNECTION_MODEM) {
        serial_flush();
    } else {
        fatal_error("Connection type not allowed - %d", TWOPLAYER_PATH, __LINE__,
                    static_cast<int>(link_connection_choice));
        return;
    }
    modem_message_add("Testing Link");
    link_acted();
    modem_command = MODEM_CMD_EXCHANGE;
    link_exchange_state = LINK_STATE_HELLO;
    secure_reset();
    serial_timeout_long();
}

void link_exchange_step()
{
    switch (link_exchange_state) {
    case LINK_STATE_HELLO:
        link_send_byte(LINK_BYTE_ANSWER);
        if (link_receive_byte() < 0)
            return;
        modem_message_add("Machines Linked");
        link_exchange_state = LINK_STATE_MENU;
        return;
    case LINK_STATE_MENU:
        link_state_menu();
        return;
    case LINK_STATE_START:
        link_state_start();
        return;
    case LINK_STATE_ZONE:
    case LINK_STATE_MISSION:
    case LINK_STATE_TAKEOFF:
        link_state_follow();
        return;
    case LINK_STATE_SEND: {
        int32_t sent = link_button_pending;
        link_send_byte(sent);
        link_button_pending = 0;
        link_exchange_state = sent == LINK_BYTE_TAKEOFF ? LINK_STATE_LAST_ANSWER : LINK_STATE_ANSWER;
        return;
    }
    case LINK_STATE_ANSWER:
        if (link_receive_byte() >= 0)
            link_exchange_state = LINK_STATE_SEND;
        return;
    case LINK_STATE_LAST_ANSWER:
        if (link_receive_byte() < 0)
            return;
        modem_command = MODEM_CMD_NONE;
        link_exchange_state = LINK_STATE_HELLO;
        return;
    case LINK_STATE_IDLE:
        link_state_idle();
        return;
    default:
        fatal_error("Data sequencer not recognised", TWOPLAYER_PATH, __LINE__);
        return;
    }
}

void twoplayer_press_zone(int32_t zone)
{
    static const char *const zone_buttons[3] = {"Europe Map", "Korea Map", "Cyprus Map"};
    if (zone >= 1 && zone <= 3)
        press(find_named(warzone_screen, zone_buttons[zone - 1]), EV_SELECT, 0);
}

void twoplayer_press_mission_list()
{
    input_event pass = {EV_SELECT, mission_line, 0, REPLAYED_PRESS, 0};
    if (mselect_load_button != nullptr)
        mission_select_load(mselect_load_button, &pass);
}

void twoplayer_click_mission(int32_t line)
{
    // The list's own handler selects the line on player 2's machine.
    mission_line = line;
    input_event pass = {EV_SELECT, line, line, REPLAYED_PRESS, 0};
    if (mselect_list != nullptr)
        mission_select_click(mselect_list, &pass);
}

void twoplayer_press_takeoff() { press(map_takeoff_button, EV_SELECT, 0); }
void twoplayer_leave_debrief() { press(debrief_exit_button, EV_SELECT, 0); }

void twoplayer_game_mode_reset()
{
    // The control is the choice's text with its minus and plus buttons:
    // the buttons let go, the text shows the choice the game was played with.
    static const char *const parts[] = {"Game mode text area minus", "Game mode text area plus"};
    for (const char *name : parts)
        if (ui_object *button = find_named(twoplayer_screen, name))
            object_set_attrs(button, {TAG_STATE, 0, TAG_END});
    if (ui_object *text = find_named(twoplayer_screen, "Game mode text area"))
        object_set_text(text, game_choice_names[link_game_choice == 2 ? 2 : 1]);
}
