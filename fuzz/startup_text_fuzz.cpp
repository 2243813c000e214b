// The start-up's readers of outside text: the words of the "VORNGS"
// variable (split and parsed as start-up options) and the sections of a
// campaign level text (cut within the loaded length, "::" kept as ": ").
// The first byte chooses: odd cuts the rest as a level text at one of the
// four section words, even parses the rest as the variable's value.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "library/system/memory.h"
#include "source/cmndline.h"
#include "source/control.h"
#include "source/initgame.h"
#include "source/menus/gameflow.h"

// The globals the options write, which the program's start-up module holds.
int32_t product_language = 1;
int32_t graphics_device;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    const char *text = reinterpret_cast<const char *>(data + 1);
    const int32_t length = (int32_t)(size - 1);
    if (choice & 1) {
        static const char *const words[4] = {":Description", ":Situation", ":Failure", ":Success"};
        // The text without a terminating zero, as the file layer loads it.
        char *copy = static_cast<char *>(std::malloc((size_t)length > 0 ? (size_t)length : 1));
        std::memcpy(copy, text, (size_t)length);
        char *section = gameflow_text_section(copy, length, words[(choice >> 1) & 3]);
        if (section != nullptr) {
            if ((int32_t)std::strlen(section) > length)
                std::abort();
            memory_free(section, "fuzz", __LINE__);
        }
        std::free(copy);
    } else {
        std::string value(text, (size_t)length);
        for (char &c : value)
            if (c == '\0')
                c = ' ';
        setenv("VORNGS", value.c_str(), 1);
        fuzz_guard([] { cmndline_from_env("VORNGS"); });
    }
    return 0;
}
