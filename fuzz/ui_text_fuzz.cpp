// The UI text files (library/ui/utext): the input is "uidata\fuzz.txt",
// read into a text object whole or as the section under a heading, then
// broken into lines (with and without word wrap), walked line by line,
// selected and drawn on an 8-bit screen. Byte 0 picks the font, word wrap
// and the selection; byte 1 the length (0-7) of the heading key that
// follows it ("#" and that many bytes; none reads the file whole); the rest
// is the file.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/ui/object.h"
#include "library/ui/utext.h"

namespace {
constexpr size_t HEADER = 2;
constexpr int32_t MOST_KEY = 7;

ui_object *fuzz_root;
ui_object *fuzz_text;
std::string fuzz_key;

void load()
{
    if (fuzz_key.empty())
        object_set_text_from_file(fuzz_text, "uidata\\fuzz.txt");
    else
        object_set_text_from_file_index(fuzz_text, "uidata\\fuzz.txt", fuzz_key.c_str());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *folder = fuzz_start();
    std::filesystem::create_directories(std::filesystem::path(folder) / "uidata");
    display_set_size(640, 480);
    display_clip_full();
    screen_select(screen_create(640, 480));
    fuzz_root = object_create(UI_BOX, nullptr, "Root", {TAG_BOUNDS, 0, 0, 639, 479, TAG_END});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < HEADER)
        return 0;
    const uint8_t flags = data[0];
    const size_t key_length = data[1] % (MOST_KEY + 1);
    if (size < HEADER + key_length)
        return 0;
    fuzz_key.clear();
    if (key_length > 0) {
        fuzz_key = "#";
        for (size_t i = 0; i < key_length; i++)
            fuzz_key += (char)(data[HEADER + i] == 0 ? ' ' : data[HEADER + i]);
    }
    fuzz_write_file("uidata/fuzz.txt", data + HEADER + key_length, size - HEADER - key_length);

    const font_record *font = (flags & 1) != 0 ? &font_large : &font_small;
    fuzz_text = object_create(UI_TEXT, fuzz_root, "T",
                              {TAG_BOUNDS, 10, 10, 10 + 40 + (flags >> 2) * 8, 470, TAG_FONT, ui_tag_ptr(font),
                               TAG_WRAP, (flags >> 1) & 1, TAG_END});
    fuzz_in_folder(load);
    fuzz_guard([flags] {
        object_layout_text(fuzz_text);
        for (int32_t line = 0; line <= fuzz_text->data.line_count; line++)
            text_line_start(fuzz_text, line);
        object_set_line_selected(fuzz_text, flags % 64, 1);
        object_show_text_offset(fuzz_text, flags % 16);
        text_draw(fuzz_text);
        text_size_layout(fuzz_text);
    });
    object_destroy(fuzz_text);
    fuzz_text = nullptr;
    return 0;
}
