// The message line's typed line and its commands: the input is run once as
// a command line (a slash put before it) and once as key presses on the
// typed line (each byte a key: its low seven bits the scan code, the top bit
// Shift) ended by Enter. Nothing may crash or overrun, and afterwards every
// line is ended inside its buffer and every setting lies in its range.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "library/system/input.h"
#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/apnet/msgline.h"

namespace {

enum : int32_t { FUZZ_LINE_MAX = 200, KEYS_PER_BATCH = 100, KEY_ENTER = 28 };

void press(int32_t code)
{
    input_event down{EV_KEY, code, 0, 0, 0};
    event_post(&down);
}

void check()
{
    for (const char(&line)[MSGLINE_TEXT_SIZE] : msgline_text)
        if (std::memchr(line, 0, MSGLINE_TEXT_SIZE) == nullptr)
            std::abort();
    if (msgline_lines < 1 || msgline_lines > MSGLINE_LINES_MAX || msgline_shadow < 0 || msgline_shadow > 8 ||
        msgline_colour < 1 || msgline_colour > 255 || msgline_scroll_secs < 1 || msgline_scroll_secs > 59 ||
        msgline_blank_secs < 1 || msgline_blank_secs > 359 || msgline_typed_length < 0 ||
        msgline_typed_length > MSGLINE_TYPED_MAX || msgline_previous_length > MSGLINE_TYPED_MAX)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    bool returned = fuzz_guard([&] {
        game_mode = data != nullptr && size > 0 ? data[0] % 7 : 0;
        std::string line = "/";
        line.append(reinterpret_cast<const char *>(data), size < FUZZ_LINE_MAX ? size : FUZZ_LINE_MAX);
        msgcmd_run(line.c_str());
        check();
        input_clear();
        msgline_start_typing();
        for (size_t i = 0; i < size; i++) {
            press((data[i] & 0x7F) | ((data[i] & 0x80) ? KEY_SHIFT : 0));
            if (i % KEYS_PER_BATCH == KEYS_PER_BATCH - 1)
                msgline_input();
            msgline_typing = 1;
        }
        press(KEY_ENTER);
        msgline_input();
        check();
        msgline_add_peer(data, (int32_t)(size < FUZZ_LINE_MAX ? size : FUZZ_LINE_MAX));
        check();
    });
    if (!returned)
        std::abort();
    return 0;
}
