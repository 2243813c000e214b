// The modem dialogue: a Hayes-style modem on the link's serial port,
// driven with AT commands step by step by the background thread "Tx Rx
// Modem Messages" through one command word, every line said to or by the
// modem shown in the two-player screen's message list. The same thread runs
// the link test and menu exchange (command 7).
#pragma once
#include <cstdint>

enum : int32_t {
    MODEM_CMD_NONE = 0,
    MODEM_CMD_INIT = 1,
    MODEM_CMD_AUTO_ANSWER = 2,
    MODEM_CMD_ANSWER = 3,
    MODEM_CMD_DIAL = 4,
    MODEM_CMD_HANGUP = 5,
    MODEM_CMD_TYPED = 6,
    MODEM_CMD_EXCHANGE = 7
};

enum : int32_t { MODEM_STEP_HANGUP = 0, MODEM_STEP_COMMAND = 1, MODEM_STEP_CONNECTED = 2 };
enum : int32_t { MODEM_HANGUP_ESCAPE = 0, MODEM_HANGUP_ATH = 1, MODEM_HANGUP_AUTO_OFF = 2 };

// Result codes: the words 0-8, then the reader's own.
enum : int32_t {
    MODEM_OK = 0,
    MODEM_CONNECT = 1,
    MODEM_RING = 2,
    MODEM_NO_CARRIER = 3,
    MODEM_ERROR = 4,
    MODEM_CONNECT_1200 = 5,
    MODEM_NO_DIALTONE = 6,
    MODEM_BUSY = 7,
    MODEM_NO_ANSWER = 8,
    MODEM_UNEXPECTED = 13,
    MODEM_PORT_ERROR = 14,
    MODEM_TIMED_OUT = 16,
    MODEM_NO_LINE = 18,
    MODEM_TRANSMISSION = 20
};

enum : int32_t {
    MODEM_LINE_SIZE = 256,        // 255 characters and a zero
    MODEM_TYPES = 5,
    MODEM_TABLE_KEYS = 10,
    MODEM_INIT_MAX = 20,
    MODEM_MESSAGE_LINES = 12,
    MODEM_MESSAGE_SIZE = 64,
    MODEM_DIAL_MAX = 50,          // the phone number text's length
    MODEM_TYPED_MAX = 50,         // the modem command text's length
    MODEM_HANGUP_TRIES = 3,
    MODEM_WORKER_PERIOD = 1000,
    MODEM_WORKER_SLEEP = 100,
    MODEM_SHUTDOWN_WAIT = 2000,   // ticks
    MODEM_WORKER_STACK = 32000,
    // Reply waits, in ticks.
    MODEM_WAIT_HANGUP = 240,
    MODEM_WAIT_INIT = 2000,
    MODEM_WAIT_AUTO_ANSWER = 60000,
    MODEM_WAIT_CALL = 18000
};

// The two-player screen's choices the modem uses (kept in the preferences
// by the screen): connection 1 direct, 2 modem, 3 network; the port, IRQ
// and baud indices; the modem type 0-4; tone 0 or pulse 1; the answer mode
// 0 none, 1 auto, 2 manual, 3 dialling; the typed phone number and modem
// command.
extern int32_t link_connection_choice;
extern int32_t com_port;
extern int32_t irq_index;
extern int32_t baud_index;
extern int32_t modem_type;
extern int32_t phone_type;
extern int32_t answer_mode;
extern char phone_number_text[MODEM_DIAL_MAX + 1];
extern char modem_command_text[MODEM_TYPED_MAX + 1];

extern int32_t modem_command;
extern int32_t modem_step;
extern int32_t modem_waiting;
extern int32_t modem_sent_at;
extern int32_t modem_elapsed;
extern int32_t modem_timeout;
extern int32_t modem_new_line;
extern int32_t modem_reply;
extern int32_t modem_hangup_step;
extern int32_t modem_hangup_retries;
extern int32_t modem_hangup_done;
extern int32_t modem_hangup_failed;
extern int32_t modem_auto_answer_set;
extern char modem_last_command[MODEM_LINE_SIZE];
extern char modem_reply_line[MODEM_LINE_SIZE];
extern const char *const modem_type_table[MODEM_TYPES];
extern const char *const modem_type_names[MODEM_TYPES];
extern char modem_commands[MODEM_TABLE_KEYS][MODEM_LINE_SIZE];
extern char modem_init_list[MODEM_INIT_MAX][MODEM_LINE_SIZE];
extern int32_t modem_init_count;
extern char modem_messages[MODEM_MESSAGE_LINES][MODEM_MESSAGE_SIZE];
extern int32_t modem_message_count;

// The body of "Tx Rx Modem Messages", and one turn of it (without the
// yield or sleep that ends a turn): what the turn did, which says how the
// thread rests after it.
enum : int32_t {
    MODEM_TURN_NONE = 0,       // no command: the worker sleeps MODEM_WORKER_SLEEP
    MODEM_TURN_STEP = 1,       // a modem command's step: the worker only yields
    MODEM_TURN_EXCHANGE = 2    // a link exchange step: the worker waits a tick
};
// The link exchange goes round for as long as the machines are linked; a
// tick's rest after each round lets every thread wait, so the program's own
// clock moves between rounds (the rounds then keep the two machines' clocks
// in step, one round a tick).
enum : int32_t { LINK_EXCHANGE_REST_TICKS = 1 };
void modem_worker_thread();
int32_t modem_worker_turn();
void modem_table_load(int32_t clear);
void modem_init_start();
// The next result code of the reply awaited (one byte read a call). While
// the worker holds the program's scripted clock, a call that finds no byte
// waits on the port until one comes or the reply's time is up.
int32_t modem_read_reply(char *line);
void modem_show_reply(int32_t code, int32_t strict, int32_t quiet);
void modem_hangup_reset(int32_t message, int32_t request);
int32_t link_carrier_check();
int32_t link_rx_result(int32_t result);
void link_reset();
void modem_shutdown();
// A flight is starting: the next lost link may be dealt with again (once a
// flight, whether the flight's end or the two-player screen sees it first).
void link_lost_rearm();
void modem_message_add(const char *text);
void modem_messages_scroll();
// Keeps only what a dial string uses (digits, % * + , - \), at most
// MODEM_DIAL_MAX characters; the result is always terminated.
void modem_dial_filter(const char *text, char *out, int32_t size);
