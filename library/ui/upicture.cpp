// Picture handling of the picture-bearing kinds, and UI_PICTURE.
#include "library/ui/upicture.h"

#include <cstring>

#include "library/graphics/loadgfx.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "library/ui/clip.h"

namespace {
// Passed with __LINE__ to every allocation and free in this file, to label them.
const char UPICTURE_PATH[] = "\\library\\ui\\upicture";

// Palette codes: entries first..first + count - 1 from palette-copy byte
// offset. Code 4 and any other code install nothing.
struct palette_part {
    int32_t code, first, count, offset;
};
// Each offset is first × 3, for 3 bytes per entry: 168 × 3 = 504, 64 × 3 = 192, 112 × 3 = 336.
constexpr palette_part palette_parts[] = {
    {0, 0, 246, 0}, {1, 168, 78, 504}, {2, 0, 64, 0}, {3, 64, 182, 192},
    {5, 0, 192, 0}, {6, 0, 112, 0},    {7, 112, 134, 336},
};

} // namespace

void picture_release(ui_object *o)
{
    ui_kind_data &d = o->data;
    memory_free(d.body, UPICTURE_PATH, __LINE__);
    memory_free(d.palette, UPICTURE_PATH, __LINE__);
    // Pointers and lengths are cleared, so picture_ready reloads and picture_install_palette sees
    // no palette.
    d.body = nullptr;
    d.palette = nullptr;
    d.body_length = 0;
    d.palette_length = 0;
    object_free_picture(o);
}

void picture_set_file(ui_object *o, const char *path)
{
    memory_free(o->data.file_name, UPICTURE_PATH, __LINE__);
    o->data.file_name = nullptr;
    // The old chunks and screen go too, so nothing decoded from the previous file stays behind.
    picture_release(o);
    if (path != nullptr) {
        size_t n = std::strlen(path);
        // n + 1 bytes, so the copy keeps the terminator.
        o->data.file_name = static_cast<char *>(memory_alloc((uint32_t)n + 1, UPICTURE_PATH, __LINE__));
        std::memcpy(o->data.file_name, path, n + 1);
    }
}

int32_t picture_read(ui_object *o)
{
    ui_kind_data &d = o->data;
    if (d.file_name == nullptr)
        return 0;
    // The current buffers go to the reader inside the copy, and the object's pointers are cleared.
    // Afterwards the object holds only what the reader leaves in the copy.
    iff_picture_copy copy{};
    copy.body = d.body;
    copy.palette = d.palette;
    d.body = nullptr;
    d.palette = nullptr;
    picture_read_iff(d.file_name, &copy);
    d.picture_width = copy.width;
    d.picture_height = copy.height;
    d.picture_odd_width = copy.odd_width;
    d.compression = copy.compression;
    d.body = copy.body;
    d.body_length = copy.body_length;
    d.palette = copy.palette;
    d.palette_length = copy.palette_length;
    // 1 only when the reader produced a body.
    return d.body != nullptr;
}

void picture_decode(ui_object *o)
{
    // The screen is made first, so an object can end up with a blank screen when the body is
    // missing.
    object_new_picture(o);
    screen_record *s = static_cast<screen_record *>(o->picture);
    const ui_kind_data &d = o->data;
    if (s == nullptr || d.body == nullptr)
        return;
    // Cleared first, so any part the body does not cover stays at colour 0.
    std::memset(s->pixels, 0, (size_t)s->width * (size_t)s->height);
    iff_decode_body(d.body, d.body_length, d.picture_width, d.picture_height, d.compression, s->pixels, s->width,
                    s->height);
}

screen_record *picture_ready(ui_object *o)
{
    // Loading is lazy: nothing happens while a screen exists, and reading is skipped when chunks
    // are already held.
    if (o->picture == nullptr) {
        if (o->data.body == nullptr)
            picture_read(o);
        // Reading and decoding can take long, so other threads get a turn between the steps.
        thread_yield_if_due();
        if (o->data.body != nullptr)
            picture_decode(o);
        thread_yield_if_due();
    }
    return static_cast<screen_record *>(o->picture);
}

void picture_cache_release(ui_object *o)
{
    if (o == nullptr)
        return;
    if (o->first_child != nullptr)
        picture_cache_release(o->first_child);
    // Covers the object and its following siblings; only UI_PICTURE objects that are not shown
    // lose their memory, so a later draw reloads them.
    for (ui_object *s = o; s != nullptr; s = s->next)
        if (s->kind == UI_PICTURE && !s->shown)
            picture_release(s);
}

int32_t picture_low_memory(uint32_t)
{
    picture_cache_release(ui_root);
    // Returns 0 whatever was freed.
    return 0;
}

void picture_install_palette(const ui_object *o)
{
    const ui_kind_data &d = o->data;
    if (d.palette == nullptr)
        return;
    for (const palette_part &p : palette_parts)
        if (p.code == o->palette_code) {
            // A short colour map installs nothing rather than reading past it.
            if ((uint32_t)(p.offset + p.count * 3) <= d.palette_length)
                palette_set_entries(d.palette + p.offset, p.first, p.count, 0);
            return;
        }
}

void picture_event(ui_object *o, input_event *event)
{
    if (event->type != EV_DISPLAY)
        return;
    // Code 1 preloads the chunks so a later draw only has to decode; code 0 starts the release
    // walk at this object.
    if (event->code == 1) {
        if (o->data.body == nullptr)
            picture_read(o);
    } else if (event->code == 0) {
        picture_cache_release(o);
    }
}

void picture_draw(ui_object *o)
{
    screen_record *s = picture_ready(o);
    if (s == nullptr) {
        // Without a picture the object is filled with colour 0.
        clip_fill(o->x1, o->y1, o->x2, o->y2, 0);
        return;
    }
    // Bytes per row of the picture screen, including the extra bytes after each row.
    const int32_t pitch = s->width + s->row_extra;
    if (o->data.picture_window) {
        int32_t first = o->data.picture_first_row > 0 ? o->data.picture_first_row : 0;
        // A positive row count limits the rows drawn; otherwise the object's full height is used.
        int32_t y2 = o->data.picture_rows > 0 ? o->y1 + o->data.picture_rows - 1 : o->y2;
        // Never more rows than the picture screen holds from the first one.
        if (y2 - o->y1 + 1 > s->height - first)
            y2 = o->y1 + s->height - first - 1;
        int32_t width = o->x2 - o->x1 + 1;
        if (width > s->width)
            width = s->width;
        if (y2 >= o->y1 && width > 0)
            clip_picture_mask(o, o->x1, o->y1, o->x1 + width - 1, y2, s->pixels + (size_t)first * pitch,
                              pitch - width);
    } else {
        // Without a window the whole picture screen is drawn at x1, y1, whatever the object's
        // size.
        clip_blit(o->x1, o->y1, o->x1 + s->width - 1, o->y1 + s->height - 1, s->pixels, s->row_extra);
    }
    // Installed after drawing, into the shadow only.
    picture_install_palette(o);
}
