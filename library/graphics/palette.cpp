/*
 * Keeps the authoritative palette shadow, builds the working palette from it and sends it to the
 * display. Setters write the shadow and mark it dirty through palette_changed. palette_update does
 * nothing while the palette is clean; otherwise it copies shadow to working, lays the zone
 * override over entries 83..114 while both flags are set, and applies each effect in list order
 * before sending. Effects form a linked list in gfx_context, kept ascending by order_key;
 * palette_effect_new inserts, palette_effect_free unlinks and frees, and each change marks the
 * palette dirty. On the 3D board, full fades to black become a board picture level instead.
 */
#include "library/graphics/palette.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "library/graphics/ddraw.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "library/gfxinit/fxinit.h"
#include "platform/board/board.h"

namespace {
const char PALETTE_PATH[] = "\\library\\graphics\\palette";

// Cuts a range of entries to the palette.
bool palette_range(int32_t &first, int32_t &count)
{
    if (first < 0) {
        count += first;
        first = 0;
    }
    if (count > 256 - first)
        count = 256 - first;
    return count > 0;
}

// A 1.31 multiply rounded by bit 30.
inline int64_t fraction_multiply(int64_t value, int64_t fraction) { return (value * fraction + (1LL << 30)) >> 31; }

void palette_effect_fade(const palette_effect *e, uint8_t (*palette)[3] = palette_working)
{
    int32_t first = e->first, count = e->count;
    if (!palette_range(first, count))
        return;
    const int64_t target[3] = {e->r, e->g, e->b};
    for (int32_t i = first; i < first + count; i++) {
        for (int c = 0; c < 3; c++) {
            // Working in 16.16 keeps the fraction's precision, and the targets are already stored
            // << 16. Example: component 200 faded to 0 at level 0x40000000 becomes 100.
            int64_t v = (int64_t)palette[i][c] << 16;
            int64_t delta = fraction_multiply(target[c] - v, e->level);
            palette[i][c] = (uint8_t)((v + delta) >> 16);
        }
    }
}

// A fade of every colour towards black that is no light (the pause, the
// crash fade). On the 3D board it darkens the picture at scan-out instead of
// the board's palette: the picture already drawn darkens at once (the pause
// holds the frame loop, so no frame is drawn while it darkens), and the
// frames drawn meanwhile are not darkened twice.
bool palette_effect_darkens_picture(const palette_effect *e)
{
    // Example: first 0 count 256, or first -1 count 257, both reach entry 255 and qualify.
    return e->mode == 0 && e->kind == 0 && e->first <= 0 && e->count >= 256 - e->first && e->r == 0 && e->g == 0 &&
           e->b == 0;
}

void palette_effect_grey(const palette_effect *e)
{
    int32_t first = e->first, count = e->count;
    if (!palette_range(first, count))
        return;
    for (int32_t i = first; i < first + count; i++) {
        uint8_t *p = palette_working[i];
        // A fixed weighted sum of the three channels in 1.31, rounded by bit 30 to 8 bits. The
        // level only switches the tint on; it does not scale it.
        int64_t sum = (int64_t)p[0] * 0x26666666 + (int64_t)p[1] * 0x4b851eb7 + (int64_t)p[2] * 0x0e147ae1;
        uint8_t luminance = (uint8_t)((sum + (1LL << 30)) >> 31);
        p[0] = e->r ? luminance : 0;
        p[1] = e->g ? luminance : 0;
        p[2] = e->b ? luminance : 0;
    }
}

// Components are kept as 8 bits, and as targets << 16 for a fade.
int32_t palette_effect_component(const palette_effect *e, int32_t value)
{
    // Example: 255 in a fade becomes 0xff0000; in a grey tint only zero or non-zero matters.
    value &= 0xff;
    return e->mode == 0 ? value << 16 : value;
}

void palette_changed(int32_t apply)
{
    gfx_context.palette_dirty = 1;
    if (apply)
        palette_update();
}
// Reads one decimal number as "%d" does (blanks and line ends skipped, an
// optional sign, then digits) and keeps its low 8 bits, which is all a
// palette word takes; a number of any length is read safely ("%d" leaves a
// number beyond the int range undefined). False when no digit comes.
bool palette_text_number(std::FILE *f, uint32_t &low_bits)
{
    int c = std::fgetc(f);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(f);
    bool negative = c == '-';
    if (c == '-' || c == '+')
        c = std::fgetc(f);
    if (c == EOF || !std::isdigit(c)) {
        if (c != EOF)
            std::ungetc(c, f);
        return false;
    }
    uint32_t value = 0;
    while (c != EOF && std::isdigit(c)) {
        // Masking at each step keeps the exact low 8 bits, since they depend only on the previous
        // low 8 bits. Example: "300" gives 44.
        value = (value * 10 + (uint32_t)(c - '0')) & 0xff;
        c = std::fgetc(f);
    }
    if (c != EOF)
        std::ungetc(c, f);
    // The sign is applied modulo 256, so "-1" gives 255.
    low_bits = (negative ? 0u - value : value) & 0xff;
    return true;
}

} // namespace

uint8_t palette_shadow[256][3];
uint8_t palette_working[256][3];
uint32_t palette_words[256];
int32_t palette_zone_flag;
int32_t palette_flight_flag;

uint8_t palette_zone_override[PALETTE_ZONE_COUNT][3] = {
    {83, 99, 47},    {91, 107, 51},   {103, 115, 51},  {111, 123, 59},  {123, 131, 67},  {135, 139, 71},
    {147, 147, 79},  {155, 155, 83},  {163, 159, 91},  {171, 163, 95},  {179, 167, 103}, {187, 171, 111},
    {195, 175, 115}, {203, 179, 123}, {215, 187, 131}, {223, 191, 139}, {67, 91, 47},    {75, 99, 51},
    {87, 107, 55},   {99, 119, 63},   {111, 127, 67},  {123, 139, 75},  {139, 147, 79},  {151, 155, 87},
    {167, 167, 91},  {175, 171, 95},  {187, 175, 103}, {195, 179, 107}, {203, 183, 115}, {215, 187, 123},
    {223, 187, 127}, {235, 191, 135},
};

namespace {
// The zone override as the program starts, for palette_reset.
struct zone_override_table {
    uint8_t rgb[PALETTE_ZONE_COUNT][3];
};
// palette_zone_override is constant-initialised, so it already holds its starting table when this
// copy is made.
const zone_override_table palette_zone_override_start = [] {
    zone_override_table table;
    std::memcpy(table.rgb, palette_zone_override, sizeof table.rgb);
    return table;
}();
} // namespace

void palette_reset()
{
    // Each call unlinks the current head and marks the palette dirty.
    while (gfx_context.palette_effects != nullptr)
        palette_effect_free(gfx_context.palette_effects);
    std::memset(palette_shadow, 0, sizeof palette_shadow);
    std::memset(palette_working, 0, sizeof palette_working);
    std::memset(palette_words, 0, sizeof palette_words);
    palette_zone_flag = 0;
    palette_flight_flag = 0;
    std::memcpy(palette_zone_override, palette_zone_override_start.rgb, sizeof palette_zone_override);
    // Cleared last, so the frees above leave no update pending.
    palette_dirty = 0;
}

// The source is read from the original first, so clipped entries skip their bytes. Example: first
// -2 count 5 copies rgb + 6 into entries 0..2. The palette is marked dirty even when nothing is
// copied.
void palette_set_entries(const uint8_t *rgb, int32_t first, int32_t count, int32_t apply)
{
    int32_t start = first;
    if (palette_range(first, count))
        std::memcpy(palette_shadow[first], rgb + (first - start) * 3, (size_t)count * 3);
    palette_changed(apply);
}

void palette_load(const char *name, int32_t first, int32_t count, int32_t apply)
{
    // A negative first loads nothing at all. The file's leading count * 3 bytes go to the shadow
    // from entry first on.
    if (first >= 0 && palette_range(first, count))
        file_load(name, palette_shadow[first], count * 3, PALETTE_PATH, __LINE__);
    palette_changed(apply);
}

// Replaces the whole shadow with the display's palette and rebuilds each word as 0x00RRGGBB; the
// palette is not marked dirty.
void palette_read_back()
{
    palette_get_request(&palette_shadow[0][0], 0, 256);
    for (int i = 0; i < 256; i++)
        palette_words[i] = (uint32_t)palette_shadow[i][0] << 16 | (uint32_t)palette_shadow[i][1] << 8 |
                           palette_shadow[i][2];
}

void palette_update()
{
    if (!gfx_context.palette_dirty)
        return;
    std::memcpy(palette_working, palette_shadow, sizeof palette_working);
    if (palette_zone_flag && palette_flight_flag)
        std::memcpy(palette_working[PALETTE_ZONE_FIRST], palette_zone_override, sizeof palette_zone_override);
    double picture_level = 1.0;
    for (palette_effect *e = gfx_context.palette_effects; e != nullptr; e = e->next) {
        if (e->level <= 0)
            continue;
        // Darkening fades multiply into one level. Example: two at half level give 0.25.
        if (gfx_glide_mode && palette_effect_darkens_picture(e))
            picture_level *= 1.0 - e->level / 2147483647.0;
        else if (e->mode == 0)
            palette_effect_fade(e);
        else
            palette_effect_grey(e);
    }
    if (gfx_glide_mode) {
        glide_set_palette_range(&palette_working[0][0], 0, 256);
        board_set_picture_level((float)picture_level);
        // The 8-bit screen darkens through its palette as ever.
        uint8_t shown[256][3];
        std::memcpy(shown, palette_working, sizeof shown);
        for (palette_effect *e = gfx_context.palette_effects; e != nullptr; e = e->next)
            if (e->level > 0 && palette_effect_darkens_picture(e))
                palette_effect_fade(e, shown);
        palette_send_request(&shown[0][0], 0, 256);
    } else {
        palette_send_request(&palette_working[0][0], 0, 256);
    }
    gfx_context.palette_dirty = 0;
}

palette_effect *palette_effect_new(int32_t mode, int32_t order_key, int32_t first, int32_t count, int32_t level,
                                   int32_t r, int32_t g, int32_t b)
{
    auto *e = static_cast<palette_effect *>(memory_alloc(sizeof(palette_effect), PALETTE_PATH, __LINE__));
    e->mode = mode;
    e->kind = 0;
    e->order_key = order_key;
    e->first = first;
    e->count = count;
    e->saved_level = 0;
    e->level = level;
    // The components are converted after mode is set, because the conversion depends on it.
    e->r = palette_effect_component(e, r);
    e->g = palette_effect_component(e, g);
    e->b = palette_effect_component(e, b);
    // After every effect of an equal key: equal keys apply in creation order.
    palette_effect **link = &gfx_context.palette_effects;
    // Example: with keys 1, 3, 3, 5, a new key 3 goes after the second 3.
    while (*link != nullptr && (*link)->order_key <= order_key)
        link = &(*link)->next;
    e->next = *link;
    *link = e;
    palette_changed(1);
    return e;
}

void palette_effect_free(palette_effect *effect)
{
    for (palette_effect **link = &gfx_context.palette_effects; *link != nullptr; link = &(*link)->next) {
        if (*link == effect) {
            *link = effect->next;
            break;
        }
    }
    memory_free(effect, PALETTE_PATH, __LINE__);
    palette_changed(1);
}

// Does not mark the palette dirty; the kind counts at the next update that runs for another
// reason.
void palette_effect_set_kind(palette_effect *effect, int32_t kind) { effect->kind = kind; }

void palette_effect_set_range(palette_effect *effect, int32_t first, int32_t count, int32_t apply)
{
    // An unchanged range leaves the palette clean, and likewise below for colour and level.
    if (effect->first == first && effect->count == count)
        return;
    effect->first = first;
    effect->count = count;
    palette_changed(apply);
}

void palette_effect_set_colour(palette_effect *effect, int32_t r, int32_t g, int32_t b, int32_t apply)
{
    r = palette_effect_component(effect, r);
    g = palette_effect_component(effect, g);
    b = palette_effect_component(effect, b);
    // The comparison uses converted values, so repeating the same colour changes nothing.
    if (effect->r == r && effect->g == g && effect->b == b)
        return;
    effect->r = r;
    effect->g = g;
    effect->b = b;
    palette_changed(apply);
}

void palette_effect_set_level(palette_effect *effect, int32_t level, int32_t apply)
{
    if (effect->level == level)
        return;
    effect->level = level;
    palette_changed(apply);
}

// The palette is not marked dirty here or in resume. Calls must pair: a second suspend before
// resume saves the zeroed levels, and resume then restores zeros.
void palette_effects_suspend()
{
    for (palette_effect *e = gfx_context.palette_effects; e != nullptr; e = e->next) {
        e->saved_level = e->level;
        e->level = 0;
    }
}

void palette_effects_resume()
{
    for (palette_effect *e = gfx_context.palette_effects; e != nullptr; e = e->next)
        e->level = e->saved_level;
}

palette_effect *palette_effect_list() { return gfx_context.palette_effects; }

int32_t palette_text_read(const char *name, uint32_t *words)
{
    if (!file_exists(name))
        return 0;
    file_record *file = file_open(name, FILE_ACCESS_READ, FILE_OPEN, PALETTE_PATH, __LINE__);
    if (file == nullptr || file->stream == nullptr)
        return 0;
    std::FILE *f = file->stream;
    // Skips to just after the third line end, or to end of file.
    for (int skipped = 0; skipped < 3;) {
        int c = std::fgetc(f);
        if (c == EOF)
            break;
        if (c == '\n')
            skipped++;
    }
    // Stops at the first entry without three numbers; later words keep their old values and the
    // result is still 1.
    for (int i = 0; i < 256; i++) {
        uint32_t r, g, b;
        if (!palette_text_number(f, r) || !palette_text_number(f, g) || !palette_text_number(f, b))
            break;
        words[i] = r << 16 | g << 8 | b;
    }
    file_close(file);
    return 1;
}

