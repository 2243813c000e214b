/*
 * Sets up and drives the message-line tests. SetUp records every global integer the commands and
 * message line touch, then gives each a known start value; TearDown writes the recorded values
 * back. The `__wrap_`/`__real_` pairs follow the GNU linker's `--wrap` naming, so calls to
 * `net_send_chat` and `msgline_add` reach the wrappers here, which record the text in `sent_chat`
 * and `answers`. `enter` uses the real input path: it opens typing, posts a key-down and key-up
 * event for each character and for Enter, then lets `msgline_input` take the queued events.
 */
#include "msgline_fixture.h"

#include <cstring>

#include "library/system/input.h"
#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/intro.h"
#include "source/menus/debrief/judge.h"
#include "source/menus/speech.h"
#include "source/radar/mfd.h"
#include "source/radar/radar.h"
#include "source/sound/soundev.h"

// `net_send_chat` is replaced outright: its wrapper only records the text and never calls a real
// sender, so no chat leaves the test.
std::vector<std::string> sent_chat;

std::vector<std::string> answers;

// The real `msgline_add(const char*)` under its mangled name, which the wrapper below passes each
// line on to.
extern "C" void __real__Z11msgline_addPKc(const char *text);
extern "C" {
void __wrap__Z13net_send_chatPKc(const char *text) { sent_chat.emplace_back(text); }
void __wrap__Z11msgline_addPKc(const char *text)
{
    // The text is recorded before the real add runs, so `answers` keeps it whole even where the
    // message line shows it cut (300 characters show as 99).
    answers.emplace_back(text);
    __real__Z11msgline_addPKc(text);
}
}

void MsglineTest::SetUp()
{
    // `link_game` is left out of this list and is zeroed in both SetUp and TearDown instead;
    // `route_case` sets it from a `uint8_t`, so it does not fit this array of `int32_t` pointers.
    int32_t *const settings[] = {&msgline_lines,         &msgline_scroll_secs,      &msgline_blank_secs,
                                 &msgline_colour,        &msgline_shadow,           &msgline_info_on,
                                 &outside_view_close_zoom, &radar_name_ground_targets, &mfd_map_players,
                                 &net_retry_count,       &speech_sample_rate,       &threat_tone_volume,
                                 &threat_tone_delay,     &goodbye_picture,          &debrief_force_success,
                                 &debrief_force_outstanding, &product_language,     &game_mode,
                                 &connection_type,       &net_active,               &game_time};
    // Entries are appended in array order; TearDown walks them in reverse.
    for (int32_t *s : settings)
        saved.push_back({s, *s});
    // The refused cases in the command tests expect exactly these start values back (5 lines, 30
    // blank seconds, 22000 speech rate, 60 retry seconds).
    msgline_lines = 5;
    msgline_scroll_secs = 5;
    msgline_blank_secs = 30;
    msgline_colour = 1;
    msgline_shadow = 1;
    msgline_info_on = 0;
    outside_view_close_zoom = 0;
    radar_name_ground_targets = 0;
    mfd_map_players = 0;
    net_retry_count = 60;
    speech_sample_rate = 22000;
    threat_tone_volume = 100;
    threat_tone_delay = 2;
    goodbye_picture = 0;
    debrief_force_success = debrief_force_outstanding = 0;
    product_language = LANGUAGE_ENGLISH;
    game_mode = GAME_SINGLE;
    connection_type = CONNECTION_NONE;
    net_active = 0;
    // The scroll and blank clocks start from time 0, so a test that sets `game_time` measures from
    // here.
    game_time = 0;
    link_game = 0;
    // Emptied so that `shown()` and the typed-line checks see only what the test itself adds or
    // types.
    std::memset(msgline_text, 0, sizeof msgline_text);
    std::memset(msgline_typed, 0, sizeof msgline_typed);
    std::memset(msgline_previous, 0, sizeof msgline_previous);
    msgline_typed_length = msgline_previous_length = 0;
    msgline_typing = 0;
    msgline_link_chat = 0;
    msgline_hidden = 0;
    msgline_last_message = msgline_last_scroll = 0;
    mfd_credits_reset();
    // Chat shown locally is prefixed with this name, as in "> ME: over here".
    std::snprintf(net_self_name, sizeof net_self_name, "ME");
    sent_chat.clear();
    // Drops key events left queued by an earlier test so they cannot reach the next typed line.
    input_clear();
    answers.clear();
}

void MsglineTest::TearDown()
{
    // When SetUp runs twice without a TearDown between them, as in the command loop, the
    // first-saved (oldest) values are written last, so they are the ones left in place; `saved`
    // then ends empty.
    for (auto s = saved.rbegin(); s != saved.rend(); ++s)
        *s->address = s->value;
    saved.clear();
    // Globals that are not in `saved` are zeroed here rather than restored.
    link_game = 0;
    msgline_typing = 0;
    msgline_link_chat = 0;
    mfd_credits_reset();
    net_self_name[0] = 0;
    input_clear();
}

// Reads the first `msgline_lines` rows of `msgline_text`, so a `/lines` command changes how many
// rows come back.
std::vector<std::string> MsglineTest::shown()
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < msgline_lines; i++)
        lines.emplace_back(msgline_text[i]);
    return lines;
}

void MsglineTest::press(int32_t code)
{
    // A release is the same code with `KEY_RELEASE` set; each press posts both events, down first.
    input_event down{EV_KEY, code, 0, 0, 0};
    input_event up{EV_KEY, code | KEY_RELEASE, 0, 0, 0};
    event_post(&down);
    event_post(&up);
}

void MsglineTest::type(const std::string &text)
{
    // For each character, scan codes 0 to 127 are tried in order, each plain and then shifted, and
    // the first one that produces the character is used. 'H' has no plain code, so `scan |
    // KEY_SHIFT` is posted for it.
    for (char c : text) {
        int32_t code = -1;
        for (int32_t scan = 0; scan < 128 && code < 0; scan++)
            if (key_to_char(scan) == c)
                code = scan;
            else if (key_to_char(scan | KEY_SHIFT) == c)
                code = scan | KEY_SHIFT;
        // This `ASSERT` returns only from `type`: the remaining characters are skipped, but
        // `enter` still presses Enter and runs the input.
        ASSERT_GE(code, 0) << "no key types '" << c << "'";
        press(code);
    }
}

// Nothing is consumed until `msgline_input`, so the typed keys and Enter are all queued first and
// then handled in one call.
void MsglineTest::enter(const std::string &line)
{
    // Typing is opened before any key is posted, so the keys go to the typed line.
    msgline_start_typing();
    type(line);
    press(KEY_ENTER);
    msgline_input();
}
