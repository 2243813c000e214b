// Text objects: owned texts, line breaking, sections of text files and the
// text draw handler.
#include "library/ui/utext.h"

#include <cstring>

#include "library/debug/fatal.h"
#include "library/graphics/text.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "library/ui/clip.h"
#include "library/ui/repaint.h"

namespace {
const char UTEXT_PATH[] = "\\library\\ui\\utext";

// Copies exactly length bytes and adds its own terminator, so the source need not end at length.
char *text_copy(const char *text, size_t length)
{
    char *copy = static_cast<char *>(memory_alloc((uint32_t)length + 1, UTEXT_PATH, __LINE__));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// Clearing OBJ_LINES_VALID makes the next object_layout_text rebuild the line starts from the new
// text.
void text_changed(ui_object *o)
{
    o->flags &= ~OBJ_LINES_VALID;
    object_invalidate(o, 0);
}

// Selects the object's font (an object without one draws in the current font).
void text_select_font(const ui_object *o)
{
    if (o->data.font != nullptr)
        font_select(o->data.font);
}

int32_t text_line_height() { return font_height(); }

// Reads a whole file through the file layer's open for reading (a missing
// file is its fatal "Cannot Open file") and drops every CR; the result is
// zero-ended and its length (without the terminator) goes to length. A
// short read keeps what was read.
char *text_read_file(const char *path, int32_t *length)
{
    int32_t size = 0;
    uint8_t *raw = nullptr;
    if (file_record *file = file_open(path, FILE_ACCESS_READ, FILE_OPEN, UTEXT_PATH, __LINE__)) {
        size = file_size(file);
        raw = static_cast<uint8_t *>(memory_alloc((uint32_t)(size > 0 ? size : 0) + 1, UTEXT_PATH, __LINE__));
        size = raw == nullptr || size <= 0 ? 0 : file_read(file, raw, size, UTEXT_PATH, __LINE__);
        if (size < 0)
            size = 0;
        file_close(file);
    }
    char *text = static_cast<char *>(memory_alloc((uint32_t)size + 1, UTEXT_PATH, __LINE__));
    int32_t n = 0;
    // The result is never longer than what was read: a, CR, LF, b (4 bytes) becomes a, LF, b with
    // length 3. A size of 0 or a failed read gives an empty zero-ended text.
    for (int32_t i = 0; i < size; i++)
        if (raw[i] != 13)
            text[n++] = (char)raw[i];
    text[n] = '\0';
    memory_free(raw, UTEXT_PATH, __LINE__);
    *length = n;
    return text;
}

// Where the line that starts at p ends: returns the start of the next line
// (or null at the end of the text) and the end of this one in *end. With
// word wrap the line also ends after the last space before the running width
// passes right; a line without a space breaks before the character that
// overflows (a line keeps at least one character).
const char *text_break_line(const char *p, int32_t left, int32_t right, bool wrap, const char **end)
{
    const char *last_space_end = nullptr;
    int32_t width = 0;
    const char *q = p;
    // A newline always ends the line, so a text ending in one has a last, empty line: for "a" plus
    // LF, the second call starts at the terminator and returns null.
    for (; *q != '\0'; q++) {
        if (*q == '\n') {
            *end = q;
            return q + 1;
        }
        if (!wrap)
            continue;
        width += font_char_width((uint8_t)*q);
        if (*q == ' ')
            last_space_end = q + 1;
        // With 8-pixel characters, left 0 and right 30, on "ab cde" the width is 24 at the space
        // and 32 at c. The line is "ab " and the next one starts at c; the space stays on the
        // first line.
        if (left + width > right) {
            if (last_space_end != nullptr) {
                *end = last_space_end;
                return last_space_end;
            }
            // When the very first character is already too wide, q equals p and the scan goes on,
            // so a single character may overflow right.
            if (q > p) {
                *end = q;
                return q;
            }
        }
    }
    *end = q;
    return nullptr;
}

// OBJ_INSET moves the text 3 pixels right of the left edge, in layout and in drawing alike.
int32_t text_indent(const ui_object *o) { return (o->flags & OBJ_INSET) ? 3 : 0; }

bool text_line_is_selected(const ui_object *o, int32_t line)
{
    if (o->data.select_bits != nullptr)
        return line >= 0 && line / 8 < o->data.select && ((o->data.select_bits[line / 8] >> (7 - line % 8)) & 1);
    return line == o->data.select;
}

// The band of a line whose top is y, in a pass shifted dx to the right.
void text_band(const ui_object *o, int32_t dx, int32_t y)
{
    clip_fill(o->x1 + dx, y, o->x2 + dx, y + text_line_height() - 5, 0xF8F8F8F8u);
}

void text_draw_pass(ui_object *o, int32_t dx, int32_t dy, int32_t colour, bool bands)
{
    const bool wrap = (o->flags & OBJ_WRAP) != 0;
    // Shifting both left and right by dx keeps the line breaks the same as in layout.
    const int32_t left = o->x1 + dx + text_indent(o), right = o->x2 + dx, bottom = o->y2 + dy;
    const int32_t line_height = text_line_height();
    const char *p = text_line_start(o, o->data.first_line);
    int32_t line = o->data.first_line;
    int32_t y = o->y1 + dy;
    text_colour = colour;
    while (p != nullptr) {
        if (bands && (o->flags & OBJ_SELECT_LINES) && text_line_is_selected(o, line))
            text_band(o, dx, y);
        const char *end;
        const char *next = text_break_line(p, left, right, wrap, &end);
        text_cursor.x = left;
        text_cursor.y = y;
        for (const char *c = p; c < end; c++)
            font_draw_char((uint8_t)*c);
        // The first line is always drawn. Each later line is drawn only while its top is at or
        // above bottom, and drawing stops after the text's last line.
        if (next == nullptr || y + line_height > bottom)
            break;
        y += line_height;
        p = next;
        line++;
    }
}

} // namespace

// Also zeroes line_count, so the text and its tables are cleared together.
void object_free_text(ui_object *o)
{
    ui_kind_data &d = o->data;
    memory_free(d.text, UTEXT_PATH, __LINE__);
    memory_free(d.line_starts, UTEXT_PATH, __LINE__);
    memory_free(d.select_bits, UTEXT_PATH, __LINE__);
    d.text = nullptr;
    d.line_starts = nullptr;
    d.select_bits = nullptr;
    d.line_count = 0;
}

// An equal non-empty text returns without a redraw. A null or empty text leaves data.text null,
// which text_draw and object_layout_text treat as no text.
void object_set_text(ui_object *o, const char *text)
{
    if (text != nullptr && text[0] != '\0' && o->data.text != nullptr && std::strcmp(text, o->data.text) == 0)
        return;
    // The new text may be part of the old one.
    char *copy = (text != nullptr && text[0] != '\0') ? text_copy(text, std::strlen(text)) : nullptr;
    memory_free(o->data.text, UTEXT_PATH, __LINE__);
    o->data.text = copy;
    text_changed(o);
}

void object_append_text(ui_object *o, const char *text)
{
    if (text == nullptr || text[0] == '\0')
        return;
    size_t old_length = o->data.text != nullptr ? std::strlen(o->data.text) : 0;
    size_t add = std::strlen(text);
    // Both the old text and the addition, with its terminator, are copied into the new buffer
    // before the old one is freed.
    char *joined = static_cast<char *>(memory_alloc((uint32_t)(old_length + add + 1), UTEXT_PATH, __LINE__));
    if (old_length)
        std::memcpy(joined, o->data.text, old_length);
    std::memcpy(joined + old_length, text, add + 1);
    memory_free(o->data.text, UTEXT_PATH, __LINE__);
    o->data.text = joined;
    text_changed(o);
}

void object_set_text_from_file(ui_object *o, const char *path)
{
    int32_t length;
    char *text = text_read_file(path, &length);
    // An empty file becomes a null text through object_set_text; the read buffer is freed after
    // the copy.
    object_set_text(o, text);
    memory_free(text, UTEXT_PATH, __LINE__);
}

int32_t text_find_section(const char *text, int32_t length, const char *key, int32_t *begin, int32_t *end)
{
    const int32_t key_length = (int32_t)std::strlen(key);
    int32_t heading = -1;
    for (int32_t i = 0; i < length; i++) {
        // A heading is a '#' at the very start or right after a newline. The key is compared from
        // the '#' itself, so it has to begin with '#' to match, and it matches as a prefix of the
        // heading line.
        if (text[i] != '#' || (i > 0 && text[i - 1] != '\n'))
            continue;
        // Once a heading has matched, the next heading ends the section. For "#a LF xx LF #b LF
        // yy" (11 bytes), key "#a" gives heading 0, end 6 and begin 3, the section "xx LF"; key
        // "#b" gives heading 6, end 11 and begin 9, the section "yy".
        if (heading >= 0) {
            *end = i;
            break;
        }
        if (key_length <= length - i && std::memcmp(text + i, key, (size_t)key_length) == 0) {
            heading = i;
            *end = length;
        }
    }
    if (heading < 0)
        return 0;
    const char *newline = static_cast<const char *>(std::memchr(text + heading, '\n', (size_t)(length - heading)));
    *begin = newline != nullptr ? (int32_t)(newline - text) + 1 : length;
    // A heading line with no newline leaves begin at length; the clamp keeps begin at most end.
    if (*begin > *end)
        *begin = *end;
    return 1;
}

void object_set_text_from_file_index(ui_object *o, const char *path, const char *key)
{
    int32_t length, begin, end;
    char *text = text_read_file(path, &length);
    if (!text_find_section(text, length, key, &begin, &end)) {
        memory_free(text, UTEXT_PATH, __LINE__);
        fatal_error("Index %s not found in %s", UTEXT_PATH, __LINE__, key, path);
        return;
    }
    // The read buffer has length + 1 bytes, so the terminator written at end stays within it even
    // when end is length.
    text[end] = '\0';
    object_set_text(o, text + begin);
    memory_free(text, UTEXT_PATH, __LINE__);
}

// Two passes with the same break rules: one counts the lines, the other stores each line's byte
// offset into the text. The count is at least 1 for a non-null text. The object's font is selected
// first so the widths match drawing, and an out-of-range first_line falls back to 0.
void object_layout_text(ui_object *o)
{
    ui_kind_data &d = o->data;
    if (d.text == nullptr || (o->flags & OBJ_LINES_VALID))
        return;
    text_select_font(o);
    const bool wrap = (o->flags & OBJ_WRAP) != 0;
    const int32_t left = o->x1 + text_indent(o);
    int32_t count = 0;
    for (const char *p = d.text; p != nullptr; count++) {
        const char *end;
        p = text_break_line(p, left, o->x2, wrap, &end);
    }
    if (d.first_line < 0 || d.first_line >= count)
        d.first_line = 0;
    d.line_count = count;
    memory_free(d.line_starts, UTEXT_PATH, __LINE__);
    d.line_starts = static_cast<uint32_t *>(memory_alloc((uint32_t)count * 4, UTEXT_PATH, __LINE__));
    int32_t n = 0;
    for (const char *p = d.text; p != nullptr && n < count; n++) {
        d.line_starts[n] = (uint32_t)(p - d.text);
        const char *end;
        p = text_break_line(p, left, o->x2, wrap, &end);
    }
    o->flags |= OBJ_LINES_VALID;
}

void object_set_line_selected(ui_object *o, int32_t line, int32_t selected)
{
    // Lines above TEXT_MAX_SELECT_LINE are fatal, which keeps the bitmap at most 8191 / 8 + 8 =
    // 1031 bytes.
    if (line > TEXT_MAX_SELECT_LINE) {
        fatal_error("Set Object Text Set Line Selected (%08x, %d, %d)", UTEXT_PATH, __LINE__,
                    (uint32_t)(uintptr_t)o, line, selected);
        return;
    }
    // A negative line has no bit.
    if (line < 0)
        return;
    ui_kind_data &d = o->data;
    int32_t size = d.select_bits != nullptr ? d.select : 0;
    if (line / 8 >= size) {
        int32_t grown = line / 8 + 8;
        uint8_t *bits = static_cast<uint8_t *>(memory_alloc((uint32_t)grown, UTEXT_PATH, __LINE__));
        std::memset(bits, 0, (size_t)grown);
        if (d.select_bits != nullptr && size > 0)
            std::memcpy(bits, d.select_bits, (size_t)size);
        memory_free(d.select_bits, UTEXT_PATH, __LINE__);
        d.select_bits = bits;
        d.select = grown;
    }
    uint8_t bit = (uint8_t)(0x80 >> (line % 8));
    uint8_t before = d.select_bits[line / 8];
    if (selected)
        d.select_bits[line / 8] |= bit;
    else
        d.select_bits[line / 8] &= (uint8_t)~bit;
    if (before != d.select_bits[line / 8])
        object_invalidate(o, 0);
}

void object_show_text_offset(ui_object *o, int32_t offset)
{
    object_layout_text(o);
    int32_t lines = 0;
    for (int32_t i = 0; i < o->data.line_count && o->data.line_starts != nullptr; i++)
        if ((int32_t)o->data.line_starts[i] < offset)
            lines++;
    object_set_attrs(o, {TAG_FIRST_LINE, lines, TAG_END});
}

const char *text_line_start(ui_object *o, int32_t line)
{
    object_layout_text(o);
    const ui_kind_data &d = o->data;
    if (d.text == nullptr || d.line_starts == nullptr || line < 0 || line >= d.line_count)
        return nullptr;
    return d.text + d.line_starts[line];
}

void text_draw(ui_object *o)
{
    text_select_font(o);
    if (o->data.text == nullptr) {
        if ((o->flags & OBJ_SELECT_LINES) && text_line_is_selected(o, 0))
            text_band(o, 0, o->y1);
        return;
    }
    object_layout_text(o);
    const int32_t colour = (int32_t)(o->data.text_colour & 0xff);
    // The shadow pass goes first, one pixel right and down in colour 0, and it draws the selection
    // bands. The main pass then draws over it without bands, so no band covers the shadow.
    if (o->data.shadow) {
        text_draw_pass(o, 1, 1, 0, true);
        text_draw_pass(o, 0, 0, colour, false);
    } else {
        text_draw_pass(o, 0, 0, colour, true);
    }
}

// Measures at newlines only, not at wrap points: with 8-pixel characters, "ab LF cde" is 24 wide
// and 2 lines high. The old and the new rectangles are both added for repaint, and the hit list is
// marked stale because the bounds changed.
void text_size_layout(ui_object *o)
{
    if (o->data.text == nullptr)
        return;
    text_select_font(o);
    int32_t lines = 1, widest = 0, width = 0;
    for (const char *p = o->data.text; *p != '\0'; p++) {
        if (*p == '\n') {
            lines++;
            width = 0;
            continue;
        }
        width += font_char_width((uint8_t)*p);
        if (width > widest)
            widest = width;
    }
    repaint_add_area(o->x1, o->y1, o->x2, o->y2, 0);
    o->x2 = o->x1 + widest;
    o->y2 = o->y1 + font_height() * lines;
    ui_hit_list_stale = 1;
    repaint_add_area(o->x1, o->y1, o->x2, o->y2, 0);
}
