// The sections of the campaign level texts.
#include <cstring>

#include "library/system/memory.h"
#include "source/menus/gameflow.h"

namespace {
const char *const SOURCE_PATH = "\\source\\menus\\camptext";
} // namespace

// Finds the first place where word occurs in the text's first length bytes, skips the rest of that
// line and the line breaks after it, then copies up to the first lone ':' or to the end. Each "::"
// is copied as ": ". For example, "[A]\r\nHello::world:end" with word "[A]" gives "Hello: world".
// The result is a heap string that the caller frees. Null is returned when the word is not found.
char *gameflow_text_section(const char *text, int32_t length, const char *word)
{
    const int32_t word_length = (int32_t)std::strlen(word);
    int32_t at = -1;
    for (int32_t i = 0; i + word_length <= length; i++)
        if (std::memcmp(text + i, word, (size_t)word_length) == 0) {
            at = i;
            break;
        }
    if (at < 0)
        return nullptr;
    // The section starts after the line that holds the word.
    int32_t i = at + word_length;
    while (i < length && text[i] != '\r' && text[i] != '\n')
        i++;
    while (i < length && (text[i] == '\r' || text[i] == '\n'))
        i++;
    // length - i + 1 bytes always hold the result. Each byte copied comes from one byte of the
    // text, because each "::" pair becomes exactly two bytes, and one byte is left for the
    // terminator.
    char *out = static_cast<char *>(memory_alloc((uint32_t)(length - i) + 1, SOURCE_PATH, __LINE__));
    int32_t n = 0;
    for (; i < length; i++) {
        if (text[i] == ':') {
            // A ':' that is not followed by another ':' ends the section. A ':' in the last byte
            // also ends it.
            if (i + 1 >= length || text[i + 1] != ':')
                break;
            out[n++] = ':';
            out[n++] = ' ';
            i++;
            continue;
        }
        out[n++] = text[i];
    }
    out[n] = '\0';
    return out;
}
