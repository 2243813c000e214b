// The modem dialogue (see modem.h): the reply reader, the commands and the
// hang-up, the modem types in the preferences, and the link's resets.
#include "source/apnet/modem.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/system/serial.h"
#include "library/system/thread.h"
#include "platform/host/clock.h"
#include "platform/host/runhash.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/fxgloop.h"
#include "source/menus/twoplayer.h"

int32_t link_connection_choice = 1;
int32_t com_port = 1;
int32_t irq_index;
int32_t baud_index = 5;
int32_t modem_type;
int32_t phone_type;
int32_t answer_mode;
char phone_number_text[MODEM_DIAL_MAX + 1];
char modem_command_text[MODEM_TYPED_MAX + 1];

int32_t modem_command;
int32_t modem_step;
int32_t modem_waiting;
int32_t modem_sent_at;
int32_t modem_elapsed;
int32_t modem_timeout;
int32_t modem_new_line;
int32_t modem_reply;
int32_t modem_hangup_step;
int32_t modem_hangup_retries = MODEM_HANGUP_TRIES;
int32_t modem_hangup_done;
int32_t modem_hangup_failed;
int32_t modem_auto_answer_set;
char modem_last_command[MODEM_LINE_SIZE];
char modem_reply_line[MODEM_LINE_SIZE];
char modem_commands[MODEM_TABLE_KEYS][MODEM_LINE_SIZE];
char modem_init_list[MODEM_INIT_MAX][MODEM_LINE_SIZE];
int32_t modem_init_count;
char modem_messages[MODEM_MESSAGE_LINES][MODEM_MESSAGE_SIZE];
int32_t modem_message_count;

const char *const modem_type_table[MODEM_TYPES] = {
    "Hayes Compatible|AT&FE0&C1%C0|ATS0=0|",
    "US Robotics|AT&F1E0&C1&K0|ATS0=0|",
    "Practical Peripherals|AT&F1E0&C1&K3S46=0|ATS0=0|AT%LCD=\"Z44\"|",
    "Hayes DSVD|AT&FE0&C1%C0|AT-SSE=1#VLS=5|ATS0=0|",
    "ZyXEL|AT&FE0X7&K1|ATS0=0|",
};
const char *const modem_type_names[MODEM_TYPES] = {"Hayes Compatible", "US Robotics", "Practical Peripherals",
                                                   "Hayes DSVD", "ZyXEL"};

namespace {

const char *const MODEM_PATH = "\\source\\apnet\\modem";

// The result words in the order they are matched; "NO ANSWER" last.
const char *const modem_words[] = {"OK",           "CONNECT",     "RING", "NO CARRIER", "ERROR",
                                   "CONNECT 1200", "NO DIALTONE", "BUSY", "NO ANSWER"};
constexpr int32_t MODEM_WORDS = sizeof modem_words / sizeof modem_words[0];

const char *const MODEM_TEXT_LINK_LOST = "Data link lost - Resetting modem";

// Texts of the reader's own codes; the others have none.
const char *modem_code_text(int32_t code)
{
    switch (code) {
    case MODEM_UNEXPECTED:
        return "Unexpected reply";
    case MODEM_PORT_ERROR:
        return "";
    case MODEM_TIMED_OUT:
        return "Unknown error!";
    default:
        return code >= MODEM_TRANSMISSION ? "Transmission error!" : nullptr;
    }
}

int32_t modem_line_length;
int32_t modem_line_cr;          // a carriage return has ended the line's text
int32_t modem_first_reply;      // the next reply is the first to a call
int32_t modem_init_next;
int32_t modem_reply_word;       // the last reply came as a word (its line is shown)
int32_t link_lost_handled;      // this flight's lost link has been dealt with
int32_t modem_clock_held;       // the worker holds the program's clock

// While the worker awaits the modem's reply the program's clock stands
// still (the reply's own wait counts the line's real time), so that a
// scripted run meets each reply at the same point of its run.
void modem_clock_hold_set(int32_t on)
{
    if (on == modem_clock_held)
        return;
    modem_clock_held = on;
    host_clock_hold(on != 0);
}

// A held wait on the program's own clock waits for the modem within the
// worker's turn: the reader rests on the port until a byte comes or the
// reply's time is up, instead of giving up the turn at every look. The
// worker so takes one turn a byte, as if each byte had been there at once,
// and the scheduler after the wait is the same however long the modem took
// to answer. On the wall clock each look is a turn.
bool modem_wait_on_port()
{
    return modem_clock_held && host_clock_is_virtual() && serial_ticks() - modem_sent_at <= modem_timeout;
}

void modem_copy(char *to, const char *from, size_t size)
{
    std::snprintf(to, size, "%s", from != nullptr ? from : "");
}

// Sends a command: kept to drop the modem's echo, written, shown, and its
// reply awaited for timeout ticks.
void modem_send(const char *text, const char *shown, int32_t timeout)
{
    modem_copy(modem_last_command, text, sizeof modem_last_command);
    serial_write_block(modem_last_command);
    modem_message_add(shown);
    modem_timeout = timeout;
    modem_sent_at = serial_ticks();
    modem_elapsed = 0;
    modem_new_line = 1;
    modem_waiting = 1;
}

// The line without leading CR and LF.
const char *modem_line_text()
{
    const char *p = modem_reply_line;
    while (*p == '\r' || *p == '\n')
        ++p;
    return p;
}

// A one- or two-digit line before its CR: the numeric code, else -1. Two
// digits read as first x 16 + second; a value with no result word (above
// NO ANSWER) is an unexpected reply.
int32_t modem_numeric(const char *text, int32_t length)
{
    if (length < 1 || length > 2)
        return -1;
    for (int32_t i = 0; i < length; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return -1;
    int32_t value = length == 1 ? text[0] - '0' : (text[0] - '0') * 16 + (text[1] - '0');
    return value > MODEM_NO_ANSWER ? MODEM_UNEXPECTED : value;
}

int32_t modem_word(const char *text)
{
    for (int32_t i = 0; i < MODEM_WORDS; ++i)
        if (std::strncmp(text, modem_words[i], std::strlen(modem_words[i])) == 0)
            return i;
    return MODEM_UNEXPECTED;
}

// The echo of the last command: the line starts with the command's text
// (without its CR).
bool modem_is_echo(const char *text)
{
    size_t n = std::strcspn(modem_last_command, "\r");
    return n > 0 && std::strncmp(text, modem_last_command, n) == 0;
}

int32_t modem_line_done(int32_t code, int32_t word)
{
    modem_new_line = 1;
    modem_reply_word = word;
    return code;
}

bool modem_failure(int32_t code)
{
    return code == MODEM_NO_CARRIER || code == MODEM_ERROR || code == MODEM_NO_DIALTONE || code == MODEM_BUSY ||
           code == MODEM_NO_ANSWER || code == MODEM_TIMED_OUT;
}

// The hang-up: "+++" after the guard time, "ATH0", and "ATS0=0" when auto
// answer was switched on. Every failed "ATH0" counts against the tries.
void modem_hangup_run()
{
    int32_t r = MODEM_NO_LINE;
    switch (modem_hangup_step) {
    case MODEM_HANGUP_ESCAPE:
        if (!modem_waiting) {
            modem_send("+++", "+++", MODEM_WAIT_HANGUP);
            return;
        }
        if (modem_elapsed <= modem_timeout) {
            // Whatever comes back is dropped until the guard time has passed.
            while (modem_read_reply(modem_reply_line) != MODEM_NO_LINE) {
            }
            return;
        }
        modem_waiting = 0;
        modem_hangup_step = MODEM_HANGUP_ATH;
        return;
    case MODEM_HANGUP_ATH:
        if (!modem_waiting) {
            modem_send("ATH0\r", "ATH0", MODEM_WAIT_HANGUP);
            return;
        }
        r = modem_read_reply(modem_reply_line);
        if (r == MODEM_NO_LINE)
            return;
        modem_reply = r;
        modem_waiting = 0;
        if (r == MODEM_OK) {
            if (modem_auto_answer_set)
                modem_hangup_step = MODEM_HANGUP_AUTO_OFF;
            else
                modem_hangup_done = 1;
            return;
        }
        modem_hangup_step = MODEM_HANGUP_ESCAPE;
        if (--modem_hangup_retries <= 0) {
            modem_hangup_failed = 1;
            modem_hangup_done = 1;
        }
        return;
    case MODEM_HANGUP_AUTO_OFF:
        if (!modem_waiting) {
            modem_send("ATS0=0\r", "ATS0=0", MODEM_WAIT_HANGUP);
            return;
        }
        r = modem_read_reply(modem_reply_line);
        if (r == MODEM_NO_LINE)
            return;
        modem_waiting = 0;
        modem_show_reply(r, 0, 1);
        if (r == MODEM_OK)
            modem_auto_answer_set = 0;
        modem_hangup_done = 1;
        return;
    default:
        modem_hangup_done = 1;
        return;
    }
}

void modem_end_command()
{
    modem_command = MODEM_CMD_NONE;
    modem_waiting = 0;
}

// The init commands of the chosen type: split at the bars, each ended by a
// CR; line ends inside a command are dropped (one command, one line).
void modem_init_list_build()
{
    modem_init_count = 0;
    if (modem_type < 0 || modem_type >= MODEM_TYPES)
        return;
    const char *p = modem_commands[modem_type];
    while (*p != 0 && modem_init_count < MODEM_INIT_MAX) {
        size_t n = std::strcspn(p, "|");
        char *out = modem_init_list[modem_init_count];
        size_t k = 0;
        for (size_t i = 0; i < n && k + 2 < MODEM_LINE_SIZE; ++i)
            if (p[i] != '\r' && p[i] != '\n')
                out[k++] = p[i];
        out[k++] = '\r';
        out[k] = 0;
        if (k > 1)
            modem_init_count += 1;
        p += n;
        if (*p == '|')
            ++p;
    }
}

void modem_reset_text(int32_t code)
{
    char text[MODEM_LINE_SIZE + 32];
    const char *why = code == MODEM_PORT_ERROR || code == MODEM_TIMED_OUT ? "Esc pressed, aborted"
                      : code <= MODEM_NO_ANSWER                           ? modem_words[code]
                                                                          : modem_code_text(code);
    std::snprintf(text, sizeof text, "%s, reset modem and retry", why != nullptr ? why : "");
    modem_message_add(text);
}

void modem_run_init()
{
    if (modem_step == MODEM_STEP_HANGUP) {
        modem_hangup_run();
        if (!modem_hangup_done)
            return;
        if (modem_hangup_failed || modem_reply == MODEM_PORT_ERROR) {
            modem_reset_text(modem_reply);
            modem_end_command();
            return;
        }
        modem_init_next = 0;
        modem_waiting = 0;
        if (modem_init_count == 0) {
            modem_end_command();
            return;
        }
        modem_step = MODEM_STEP_COMMAND;
        return;
    }
    if (!modem_waiting) {
        char shown[MODEM_LINE_SIZE];
        modem_copy(shown, modem_init_list[modem_init_next], sizeof shown);
        shown[std::strcspn(shown, "\r")] = 0;
        modem_send(modem_init_list[modem_init_next], shown, MODEM_WAIT_INIT);
        return;
    }
    int32_t r = modem_read_reply(modem_reply_line);
    if (r == MODEM_NO_LINE)
        return;
    modem_reply = r;
    modem_waiting = 0;
    modem_show_reply(r, 1, 0);
    if (++modem_init_next >= modem_init_count)
        modem_end_command();
}

// Auto answer, answer and dial share their shape: the hang-up first, then
// one call command whose replies are read until CONNECT or a failure.
struct modem_call {
    const char *message;
    int32_t timeout;
    int32_t is_auto;
    int32_t is_dial;
    int32_t first_strict;   // the first reply is shown strictly (expected OK)
};

void modem_call_failed(const modem_call &call)
{
    if (call.is_dial)
        twoplayer_dial_release();
    twoplayer_connection_buttons_show();
    answer_mode = 0;
    twoplayer_answer_show();
    modem_step = MODEM_STEP_HANGUP;
    modem_waiting = 0;
    if (call.is_auto) {
        // Only the hang-up's last step: auto answer off again.
        modem_hangup_reset(0, 1);
        modem_hangup_step = MODEM_HANGUP_AUTO_OFF;
        return;
    }
    modem_command = MODEM_CMD_NONE;
}

void modem_run_call(const modem_call &call)
{
    if (modem_step == MODEM_STEP_HANGUP) {
        modem_hangup_run();
        if (!modem_hangup_done)
            return;
        modem_waiting = 0;
        if (modem_hangup_failed) {
            if (call.is_dial)
                twoplayer_dial_release();
            twoplayer_connection_buttons_show();
            modem_command = MODEM_CMD_NONE;
            return;
        }
        modem_step = MODEM_STEP_COMMAND;
        return;
    }
    if (modem_step == MODEM_STEP_CONNECTED) {
        link_test_start();
        return;
    }
    if (!modem_waiting) {
        char text[MODEM_LINE_SIZE];
        if (call.is_dial) {
            char number[MODEM_DIAL_MAX + 1];
            modem_dial_filter(phone_number_text, number, sizeof number);
            if (number[0] == 0) {
                modem_call_failed(call);
                return;
            }
            std::snprintf(text, sizeof text, phone_type == 1 ? "ATDP %s\r" : "ATDT %s\r", number);
        } else {
            modem_copy(text, call.is_auto ? "ATS0=1\r" : "ATA\r", sizeof text);
        }
        char shown[MODEM_LINE_SIZE];
        modem_copy(shown, text, sizeof shown);
        shown[std::strcspn(shown, "\r")] = 0;
        modem_message_add(call.message);
        modem_send(text, shown, call.timeout);
        if (call.is_auto)
            modem_auto_answer_set = 1;
        modem_first_reply = 1;
        return;
    }
    int32_t r = modem_read_reply(modem_reply_line);
    if (r == MODEM_NO_LINE)
        return;
    modem_reply = r;
    modem_show_reply(r, modem_first_reply && call.first_strict, 0);
    modem_first_reply = 0;
    if (r == MODEM_CONNECT || r == MODEM_CONNECT_1200) {
        link_game = 1;
        modem_waiting = 0;
        if (call.is_dial)
            twoplayer_start_show();
        modem_step = MODEM_STEP_CONNECTED;
        return;
    }
    if (modem_failure(r))
        modem_call_failed(call);
}

// A dial's first reply is the call's outcome (CONNECT, BUSY ...), never an
// OK: it is shown as it comes.
const modem_call modem_auto_answer_call = {"Awaiting phone call", MODEM_WAIT_AUTO_ANSWER, 1, 0, 1};
const modem_call modem_answer_call = {"Answering phone call", MODEM_WAIT_CALL, 0, 0, 1};
const modem_call modem_dial_call = {"Dialing phone number", MODEM_WAIT_CALL, 0, 1, 0};

void modem_run_hangup()
{
    modem_hangup_run();
    if (!modem_hangup_done)
        return;
    modem_waiting = 0;
    twoplayer_hangup_release();
    modem_command = MODEM_CMD_NONE;
}

// The player's own command: one line, its control characters dropped so
// that it cannot end early and start another.
void modem_run_typed()
{
    if (!modem_waiting) {
        char command[MODEM_TYPED_MAX + 1];
        size_t k = 0;
        for (size_t i = 0; modem_command_text[i] != 0 && k < MODEM_TYPED_MAX; ++i)
            if (std::isprint(static_cast<unsigned char>(modem_command_text[i])))
                command[k++] = modem_command_text[i];
        command[k] = 0;
        char text[MODEM_TYPED_MAX + 2];
        std::snprintf(text, sizeof text, "%s\r", command);
        modem_send(text, command, MODEM_WAIT_CALL);
        return;
    }
    int32_t r = modem_read_reply(modem_reply_line);
    if (r == MODEM_NO_LINE)
        return;
    modem_reply = r;
    modem_show_reply(r, 0, 1);
    twoplayer_command_release();
    modem_end_command();
}

// A blank line, then a line for each event the port reported.
void modem_port_events_show(int32_t events)
{
    static const struct {
        int32_t bit;
        const char *text;
    } lines[] = {
        {SERIAL_EVENT_OVERRUN, "UART Overrun Error!"},     {SERIAL_EVENT_PARITY, "UART Parity Error!"},
        {SERIAL_EVENT_FRAMING, "UART Framing Error!"},     {SERIAL_EVENT_BREAK, "UART Break Command!"},
        {SERIAL_EVENT_TX_FULL, "Transmit Buffer Overflow!"}, {SERIAL_EVENT_RX_FULL, "Receive Buffer Overflow!"},
    };
    modem_message_add("");
    for (const auto &line : lines)
        if ((events & line.bit) != 0)
            modem_message_add(line.text);
}

} // namespace

void modem_dial_filter(const char *text, char *out, int32_t size)
{
    if (out == nullptr || size <= 0)
        return;
    int32_t k = 0;
    for (const char *p = text != nullptr ? text : ""; *p != 0 && k < size - 1 && k < MODEM_DIAL_MAX; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p)) || std::strchr("%*+,-\\", *p) != nullptr)
            out[k++] = *p;
    out[k] = 0;
}

int32_t modem_read_reply(char *line)
{
    if (line != modem_reply_line)
        line = modem_reply_line;
    if (modem_elapsed > modem_timeout)
        return MODEM_TIMED_OUT;
    int32_t b = serial_read_byte();
    while (b == SERIAL_NO_BYTE && modem_wait_on_port()) {
        serial_wait_byte(1);
        b = serial_read_byte();
    }
    if (b == SERIAL_NO_BYTE)
        return MODEM_NO_LINE;
    if (modem_new_line) {
        modem_new_line = 0;
        modem_line_length = 0;
        modem_line_cr = 0;
        line[0] = 0;
    }
    if (int32_t events = serial_events(); events != 0) {
        modem_port_events_show(events);
        serial_flush();
        return modem_line_done(MODEM_PORT_ERROR, 0);
    }
    line[modem_line_length++] = static_cast<char>(b);
    line[modem_line_length] = 0;
    if (b == '\r' && !modem_line_cr) {
        modem_line_cr = 1;
        const char *text = modem_line_text();
        int32_t code = modem_numeric(text, static_cast<int32_t>(std::strcspn(text, "\r")));
        if (code >= 0)
            return modem_line_done(code, 0);
        if (modem_is_echo(text)) {
            modem_new_line = 1;
            return MODEM_NO_LINE;
        }
    } else if (b == '\n' && modem_line_cr) {
        const char *text = modem_line_text();
        if (*text == 0) {   // a blank line (the CR LF before a word)
            modem_new_line = 1;
            return MODEM_NO_LINE;
        }
        return modem_line_done(modem_word(text), 1);
    }
    if (modem_line_length >= MODEM_LINE_SIZE - 1)
        return modem_line_done(MODEM_UNEXPECTED, 0);
    return MODEM_NO_LINE;
}

void modem_show_reply(int32_t code, int32_t strict, int32_t quiet)
{
    if (code == MODEM_NO_LINE)
        return;
    if (code > MODEM_NO_ANSWER) {
        const char *text = modem_code_text(code);
        if (text != nullptr && !quiet)
            modem_message_add(text);
        return;
    }
    if (code < 0)
        return;
    if (modem_reply_word) {
        char text[MODEM_LINE_SIZE];
        modem_copy(text, modem_line_text(), sizeof text);
        text[std::strcspn(text, "\r\n")] = 0;
        modem_message_add(text);
    } else {
        modem_message_add(modem_words[code]);
    }
    if (strict && code != MODEM_OK && !quiet)
        modem_message_add("Checksum Error!");
}

void modem_message_add(const char *text)
{
    if (modem_message_count >= MODEM_MESSAGE_LINES) {
        modem_messages_scroll();
        modem_message_count = MODEM_MESSAGE_LINES - 1;
    }
    modem_copy(modem_messages[modem_message_count], text, MODEM_MESSAGE_SIZE);
    // A hashed run reports the screen's lines as they come, so that the
    // runs of two linked machines can be compared line by line.
    run_hash_say("modem message: %s", modem_messages[modem_message_count]);
    modem_message_count += 1;
    twoplayer_messages_changed();
}

void modem_messages_scroll()
{
    std::memmove(modem_messages[0], modem_messages[1], sizeof modem_messages - sizeof modem_messages[0]);
    modem_messages[MODEM_MESSAGE_LINES - 1][0] = 0;
}

void modem_messages_clear()
{
    std::memset(modem_messages, 0, sizeof modem_messages);
    modem_message_count = 0;
    twoplayer_messages_changed();
}

void modem_hangup_reset(int32_t message, int32_t request)
{
    answer_mode = 0;
    twoplayer_answer_show();
    if (link_game && link_connection_choice == CONNECTION_MODEM)
        twoplayer_connection_buttons_show();
    serial_flush();
    link_game = 0;
    modem_hangup_retries = MODEM_HANGUP_TRIES;
    modem_hangup_step = MODEM_HANGUP_ESCAPE;
    modem_hangup_done = 0;
    modem_hangup_failed = 0;
    modem_waiting = 0;
    if (message)
        modem_message_add("Hangup Phone");
    if (request)
        modem_command = MODEM_CMD_HANGUP;
}

void modem_init_start()
{
    if (serial_is_open())
        serial_close();
    serial_open(com_port, baud_index, SERIAL_MODEM, irq_index);
    modem_init_list_build();
    modem_message_add("Initialise Modem");
    modem_hangup_reset(0, 0);
    modem_step = MODEM_STEP_HANGUP;
    modem_command = MODEM_CMD_INIT;
}

// While a command waits for the modem's reply, the program's clock holds
// (the link's exchange holds the clock in its own waits).
static void modem_clock_hold_after_turn()
{
    modem_clock_hold_set(modem_waiting && modem_command != MODEM_CMD_NONE && modem_command != MODEM_CMD_EXCHANGE
                             ? 1
                             : 0);
}

int32_t modem_worker_turn()
{
    if (modem_command == MODEM_CMD_NONE) {
        modem_clock_hold_set(0);
        return MODEM_TURN_NONE;
    }
    if (modem_waiting)
        modem_elapsed = serial_ticks() - modem_sent_at;
    switch (modem_command) {
    case MODEM_CMD_INIT:
        modem_run_init();
        break;
    case MODEM_CMD_AUTO_ANSWER:
        modem_run_call(modem_auto_answer_call);
        break;
    case MODEM_CMD_ANSWER:
        modem_run_call(modem_answer_call);
        break;
    case MODEM_CMD_DIAL:
        modem_run_call(modem_dial_call);
        break;
    case MODEM_CMD_HANGUP:
        modem_run_hangup();
        break;
    case MODEM_CMD_TYPED:
        modem_run_typed();
        break;
    case MODEM_CMD_EXCHANGE:
        link_exchange_step();
        modem_clock_hold_after_turn();
        return MODEM_TURN_EXCHANGE;
    default:
        fatal_error("Invalid Modem Message Type", MODEM_PATH, __LINE__);
        break;
    }
    modem_clock_hold_after_turn();
    return MODEM_TURN_STEP;
}

void modem_worker_thread()
{
    thread_set_period(MODEM_WORKER_PERIOD);
    for (;;) {
        switch (modem_worker_turn()) {
        case MODEM_TURN_STEP:
            thread_yield();
            break;
        case MODEM_TURN_EXCHANGE:
            thread_sleep(LINK_EXCHANGE_REST_TICKS);
            break;
        default:
            thread_sleep(MODEM_WORKER_SLEEP);
            break;
        }
    }
}

int32_t link_carrier_check()
{
    if (serial_carrier())
        return 1;
    modem_message_add("NO CARRIER");
    modem_message_add(MODEM_TEXT_LINK_LOST);
    link_reset();
    return 0;
}

int32_t link_rx_result(int32_t result)
{
    if (result == 256)
        return 0;
    twoplayer_screens_close(3);
    if (result == 257)
        modem_message_add("No response - Timed out");
    else if (result == 258)
        modem_message_add("NO CARRIER");
    else
        fatal_error("rx_secure returned an unknown value!", MODEM_PATH, __LINE__);
    modem_message_add(MODEM_TEXT_LINK_LOST);
    link_reset();
    return 1;
}

void link_reset()
{
    if (link_connection_choice != CONNECTION_MODEM) {
        // A direct link: nothing to hang up or set up, the link only ends.
        link_game = 0;
        modem_command = MODEM_CMD_NONE;
        modem_waiting = 0;
        connection_type = CONNECTION_NONE;
        return;
    }
    link_game = 0;
    twoplayer_connection_buttons_show();
    // A dialled call is over: its button comes up with the hang-up.
    twoplayer_dial_release();
    modem_hangup_reset(1, 0);
    link_game = 0;
    modem_step = MODEM_STEP_HANGUP;
    modem_command = MODEM_CMD_INIT;
    connection_type = CONNECTION_NONE;
}

void link_lost_rearm() { link_lost_handled = 0; }

void link_lost_reset()
{
    int32_t reason = flight_end_reason;
    if (link_lost_handled)
        return;
    if (reason == FLIGHT_END_LINK_FAILED || reason == FLIGHT_END_PEER_LINK_FAILED)
        modem_message_add("");
    else if (reason == FLIGHT_END_LINK_RECEIVE)
        modem_message_add("NO CARRIER");
    else
        return;
    link_lost_handled = 1;
    modem_message_add(MODEM_TEXT_LINK_LOST);
    link_reset();
}

void modem_shutdown()
{
    if (link_game && link_connection_choice == CONNECTION_MODEM) {
        modem_hangup_reset(1, 1);
        int32_t start = serial_ticks();
        while (modem_command == MODEM_CMD_HANGUP && serial_ticks() - start < MODEM_SHUTDOWN_WAIT)
            thread_yield();
    }
    if (serial_is_open())
        serial_close();
}

void modem_table_load(int32_t clear)
{
    if (clear)
        std::memset(modem_commands, 0, sizeof modem_commands);
    for (int32_t i = 0; i < MODEM_TABLE_KEYS; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "MODEM%d", static_cast<int>(i));
        char value[MODEM_LINE_SIZE];
        modem_commands[i][0] = 0;
        if (prefs_get_string(key, value, sizeof value)) {
            if (i < 2 && std::strchr(value, '-') != nullptr) {
                modem_copy(value, modem_type_table[i], sizeof value);
                prefs_set_string(key, value);
                char connection_key[32];
                std::snprintf(connection_key, sizeof connection_key, "MODEM_CONNECTION%d", static_cast<int>(i));
                prefs_set_string(connection_key, "");
            }
            const char *bar = std::strchr(value, '|');
            if (bar != nullptr)
                modem_copy(modem_commands[i], bar + 1, MODEM_LINE_SIZE);
            continue;
        }
        if (i >= MODEM_TYPES)
            continue;
        const char *bar = std::strchr(modem_type_table[i], '|');
        if (bar == nullptr) {
            fatal_error("No '|' delimiter in string", MODEM_PATH, __LINE__);
            return;
        }
        prefs_set_string(key, modem_type_table[i]);
        modem_copy(modem_commands[i], bar + 1, MODEM_LINE_SIZE);
    }
    int32_t type = 0;
    prefs_get_int("MODEM_TYPE", &type);
    if (type < 0 || type >= MODEM_TYPES) {
        fatal_error("Illegal modem type - %d", MODEM_PATH, __LINE__, static_cast<int>(type));
        type = 0;
    }
    modem_type = type;
}
