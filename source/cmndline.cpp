// Start-up options from the environment and the command line.
#include "source/cmndline.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "library/config/prefs.h"
#include "library/graphics/screen.h"
#include "library/system/joystick.h"
#include "library/system/memory.h"
#include "source/control.h"
#include "source/initgame.h"

// Set by -Q and the "Throttle reversal" preference.
int32_t throttle_reversal;

namespace {

const char *const SOURCE_PATH = "\\source\\cmndline";

// Only the first character counts, so "-C2x" gives 2; an empty value or any other character leaves
// graphics_device as it was.
void option_display_kind(const char *value)
{
    if (value[0] >= '0' && value[0] <= '3')
        graphics_device = value[0] - '0';
}

void option_joystick_cap(const char *value)
{
    int32_t n;
    if (!cmndline_number(value, &n))
        return;
    // Multiplied in 64 bits so the hundredfold cannot overflow: -J30000000 gives 3000000000, which
    // is out of range and ignored. A value with no digits reads as 0 and sets the cap to 0.
    const int64_t cap = (int64_t)n * 100;
    if (cap > INT32_MAX || cap < INT32_MIN)
        return;
    joy_raw_limit = (int32_t)cap;
}

void option_language(const char *value)
{
    switch (std::toupper((unsigned char)value[0])) {
    case 'A':
        product_language = LANGUAGE_AMERICAN;
        break;
    case 'E':
        product_language = LANGUAGE_ENGLISH;
        break;
    case 'F':
        product_language = LANGUAGE_FRENCH;
        break;
    case 'G':
        product_language = LANGUAGE_GERMAN;
        break;
    case 'I':
        product_language = LANGUAGE_ITALIAN;
        break;
    default:
        break;
    }
    // Written even when the letter is not one of the five, so the preference then gets the
    // language already in place.
    prefs_set_int("Product Language", product_language);
}

void option_throttle_reversal(const char *value)
{
    int32_t n;
    // The remainder keeps the number's sign, so -Q-3 stores -1, which still counts as non-zero.
    if (cmndline_number(value, &n))
        throttle_reversal = n % 2;
}

void option_page_flip(const char *value)
{
    if (value[0] == '1')
        page_flip = 0;
    else if (value[0] == '2')
        page_flip = 1;
}

void parse_word(const char *word)
{
    // A bare "-" or "/" is skipped; for a two-character word such as "-C" the value is the empty
    // string at its terminator.
    if ((word[0] != '-' && word[0] != '/') || word[1] == '\0')
        return;
    const char *value = word + 2;
    switch (std::toupper((unsigned char)word[1])) {
    case 'C':
        option_display_kind(value);
        break;
    case 'J':
        option_joystick_cap(value);
        break;
    case 'L':
        option_language(value);
        break;
    case 'Q':
        option_throttle_reversal(value);
        break;
    case 'V':
        option_page_flip(value);
        break;
    default:
        break;
    }
}

} // namespace

bool cmndline_number(const char *text, int32_t *value)
{
    // Read as unsigned char so isspace and isdigit never see a negative value.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (std::isspace(*p))
        p++;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int64_t n = 0;
    for (; std::isdigit(*p); p++) {
        n = n * 10 + (*p - '0');
        // The magnitude may reach 2^31, the size of INT32_MIN; stopping beyond it also keeps n
        // from overflowing on a long run of digits.
        if (n > (int64_t)INT32_MAX + 1)
            return false;
    }
    if (negative)
        n = -n;
    if (n > INT32_MAX)
        return false;
    *value = (int32_t)n;
    return true;
}

void cmndline_parse(int32_t argc, char **argv)
{
    // Index 0 is never read, so cmndline_from_env can leave its slot 0 null.
    for (int32_t i = 1; i < argc; i++)
        if (argv[i] != nullptr)
            parse_word(argv[i]);
}

void cmndline_from_env(const char *variable)
{
    const char *text = std::getenv(variable);
    if (text == nullptr)
        return;
    const size_t length = std::strlen(text);
    char *buffer = static_cast<char *>(memory_alloc((uint32_t)length + 1, SOURCE_PATH, __LINE__));
    // The words are cut in place in this copy, so the environment's own text is not changed.
    std::memcpy(buffer, text, length + 1);
    // Slot 0 stands where a program name would.
    char *words[CMNDLINE_ENV_WORDS + 1] = {nullptr};
    int32_t count = 1;
    char *p = buffer;
    while (count <= CMNDLINE_ENV_WORDS) {
        while (*p != '\0' && std::isspace((unsigned char)*p))
            p++;
        if (*p == '\0')
            break;
        words[count++] = p;
        while (*p != '\0' && !std::isspace((unsigned char)*p))
            p++;
        // The separator becomes the word's terminator and the scan resumes after it.
        if (*p != '\0')
            *p++ = '\0';
    }
    cmndline_parse(count, words);
    // Freed once parsing ends: the option handlers store only numbers, never pointers into the
    // buffer.
    memory_free(buffer, SOURCE_PATH, __LINE__);
}
