#include "library/graphics/span.h"

#include <cstring>

#include "library/3dvisual/fxterr.h"
#include "library/graphics/colour.h"
#include "library/graphics/edge.h"
#include "library/graphics/screen.h"

namespace {
inline uint32_t span_turn(uint32_t word) { return word >> 8 | word << 24; }
inline int32_t span_sub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
inline int32_t span_add(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }

// The row loop every filler shares: rows first..last (unsigned), ends put in
// order in the table, then fill(row, left x, right x).
template <class F> void span_rows(F &&fill)
{
    span_edge_record &t = span_edge_table;
    const uint32_t last = (uint32_t)t.last_row;
    for (uint64_t y = (uint32_t)t.first_row; y <= last; y++) {
        const int32_t row = (int32_t)y;
        if ((uint32_t)t.right_x[row] < (uint32_t)t.left_x[row]) {
            int32_t x = t.left_x[row];
            t.left_x[row] = t.right_x[row];
            t.right_x[row] = x;
        }
        fill(row, t.left_x[row], t.right_x[row]);
    }
}

// The four bytes of a colour word as they fall from a row's left end: the
// word turns once for an odd first row, once more for every row after it,
// once for an odd left x and once after every pixel. With the words callers
// pass (bytes repeating with period two) pixel (x, y) takes byte 0 when
// x + y is even, byte 1 when it is odd.
struct span_phase {
    uint32_t row_word;
    explicit span_phase(uint32_t colour_word)
        : row_word((span_edge_table.first_row & 1) ? span_turn(colour_word) : colour_word)
    {
    }
    uint32_t start(int32_t left) const { return (left & 1) ? span_turn(row_word) : row_word; }
    void next_row() { row_word = span_turn(row_word); }
};

// The pixel actions of the textured families: (pixel, texel, shade).
struct span_look_opaque {
    void operator()(uint8_t &p, uint8_t t, int32_t) const { p = t; }
};
struct span_look_trans {
    void operator()(uint8_t &p, uint8_t t, int32_t) const
    {
        if (t != 0)
            p = t;
    }
};
struct span_look_shade {
    const uint8_t *level_column; // shade_table + level
    void operator()(uint8_t &p, uint8_t t, int32_t) const { p = level_column[t * 256]; }
};
struct span_look_trans_shade {
    const uint8_t *level_column;
    void operator()(uint8_t &p, uint8_t t, int32_t) const
    {
        if (t != 0)
            p = level_column[t * 256];
    }
};
struct span_look_gouraud {
    const uint8_t *table;
    void operator()(uint8_t &p, uint8_t t, int32_t s) const { p = table[t * 256 + ((s >> 23) & 255)]; }
};
struct span_look_trans_gouraud {
    const uint8_t *table;
    void operator()(uint8_t &p, uint8_t t, int32_t s) const
    {
        if (t != 0)
            p = table[t * 256 + ((s >> 23) & 255)];
    }
};
struct span_look_glass {
    const uint8_t *remap254, *remap253;
    void operator()(uint8_t &p, uint8_t t, int32_t) const
    {
        if (t < 253)
            p = t;
        else if (t == 254)
            p = remap254[p];
        else if (t == 253)
            p = remap253[p];
    }
};

// One member of a textured family: affine u, v (and shade) stepping along
// each row, W texels a texture row.
template <int W, class Look> void span_tex_member(const uint8_t *texels, Look look)
{
    span_rows([&](int32_t y, int32_t left, int32_t right) {
        const span_edge_record &t = span_edge_table;
        uint8_t *d = screen_rows[y] + left;
        uint32_t u = (uint32_t)t.left_u[y], v = (uint32_t)t.left_v[y];
        int32_t s = t.left_shade[y];
        const int32_t span = right - left;
        if (span == 0) {
            look(d[0], texels[(v >> 16) * W + (u >> 16)], s);
            return;
        }
        const uint32_t du = (uint32_t)(span_sub(t.right_u[y], t.left_u[y]) / span);
        const uint32_t dv = (uint32_t)(span_sub(t.right_v[y], t.left_v[y]) / span);
        const int32_t ds = span_sub(t.right_shade[y], t.left_shade[y]) / span;
        for (int32_t i = 0; i <= span; i++) {
            look(d[i], texels[(v >> 16) * W + (u >> 16)], s);
            u += du;
            v += dv;
            s = span_add(s, ds);
        }
    });
}

// A family: one member per texture width, picked by the size class. A size
// class the family has no member for draws nothing.
template <class Look> void span_tex_family(const soft_texture *texture, Look look)
{
    using member = void (*)(const uint8_t *, Look);
    static constexpr member members[6] = {span_tex_member<16, Look>,  span_tex_member<32, Look>,
                                          span_tex_member<64, Look>,  span_tex_member<128, Look>,
                                          span_tex_member<256, Look>, span_tex_member<512, Look>};
    const uint32_t size_class = (uint32_t)texture->size_class;
    if (size_class < 6)
        members[size_class](texture->texels, look);
}

const uint8_t *span_dark_table(int index)
{
    return terrain_dark_tables[index];
}
} // namespace

void span_solid(uint32_t colour_word)
{
    span_phase phase(colour_word);
    span_rows([&](int32_t y, int32_t left, int32_t right) {
        uint8_t *d = screen_rows[y] + left;
        const size_t count = (size_t)(uint32_t)(right - left) + 1;
        uint32_t w = phase.start(left);
        if (w == colour_word_solid(w)) {
            std::memset(d, (uint8_t)w, count);
        } else {
            const uint8_t bytes[4] = {(uint8_t)w, (uint8_t)(w >> 8), (uint8_t)(w >> 16), (uint8_t)(w >> 24)};
            for (size_t i = 0; i < count; i++)
                d[i] = bytes[i & 3];
        }
        phase.next_row();
    });
}

void span_gouraud(uint32_t colour_word)
{
    span_phase phase(colour_word);
    span_rows([&](int32_t y, int32_t left, int32_t right) {
        const span_edge_record &t = span_edge_table;
        uint8_t *d = screen_rows[y] + left;
        const int32_t span = right - left;
        const int32_t ds = span ? span_sub(t.right_shade[y], t.left_shade[y]) / span : 0;
        int32_t s = t.left_shade[y];
        uint32_t w = phase.start(left);
        for (int32_t i = 0; i <= span; i++) {
            d[i] = shade_table[(w & 255) * 256 + ((s >> 23) & 255)];
            w = span_turn(w);
            s = span_add(s, ds);
        }
        phase.next_row();
    });
}

void span_stipple_half(uint32_t colour_word)
{
    span_rows([&](int32_t y, int32_t left, int32_t right) {
        uint8_t *row = screen_rows[y];
        for (int32_t x = ((left ^ y) & 1) ? left + 1 : left; x <= right; x += 2)
            row[x] = (uint8_t)colour_word;
    });
}

void span_stipple_column(uint32_t colour_word)
{
    span_rows([&](int32_t y, int32_t left, int32_t right) {
        if (y & 1)
            return;
        uint8_t *row = screen_rows[y];
        for (int32_t x = (left & 1) ? left + 1 : left; x <= right; x += 2)
            row[x] = (uint8_t)colour_word;
    });
}

void span_stipple_quarter(uint32_t colour_word)
{
    static const int32_t offsets[8] = {0, 3, 2, 1, 2, 1, 0, 3};
    span_rows([&](int32_t y, int32_t left, int32_t right) {
        const int32_t offset = offsets[(left & 3) + 4 * (y & 1)];
        if (right - left + 1 <= offset)
            return;
        uint8_t *row = screen_rows[y];
        for (int32_t x = left + offset; x <= right; x += 4)
            row[x] = (uint8_t)colour_word;
    });
}

void span_translucent(const uint8_t *table)
{
    span_rows([&](int32_t y, int32_t left, int32_t right) {
        uint8_t *row = screen_rows[y];
        for (int32_t x = left; x <= right; x++)
            row[x] = table[row[x]];
    });
}

void span_translucent_alt(uint8_t pattern)
{
    span_edge_record &t = span_edge_table;
    const uint32_t last = (uint32_t)t.last_row;
    for (uint64_t y = (uint32_t)t.first_row; y <= last; y++) {
        const int32_t row = (int32_t)y;
        if ((uint32_t)t.right_x[row] < (uint32_t)t.left_x[row]) {
            int32_t x = t.left_x[row];
            t.left_x[row] = t.right_x[row];
            t.right_x[row] = x;
        }
        const int32_t left = t.left_x[row], right = t.right_x[row];
        uint8_t *p = screen_rows[row];
        const int bit = pattern & 1;
        pattern = (uint8_t)(pattern >> 1 | pattern << 7);
        if (bit == 0) {
            // Shifted left: each pixel takes its right-hand neighbour. A span
            // that ends at the screen's right edge has no neighbour there:
            // its last pixel keeps its value.
            for (int32_t x = left; x < right; x++)
                p[x] = p[x + 1];
            if (right + 1 < gfx_context.width)
                p[right] = p[right + 1];
        } else {
            // Shifted right: the first pixel keeps its value, and the next
            // row is left alone.
            for (int32_t x = right; x > left; x--)
                p[x] = p[x - 1];
            y++;
        }
    }
}

void span_tex(const soft_texture *texture) { span_tex_family(texture, span_look_opaque{}); }

void span_tex_trans(const soft_texture *texture) { span_tex_family(texture, span_look_trans{}); }

void span_tex_shade(int32_t shade, const soft_texture *texture)
{
    span_tex_family(texture, span_look_shade{shade_table + ((shade >> 23) & 255)});
}

void span_tex_trans_shade(int32_t shade, const soft_texture *texture)
{
    span_tex_family(texture, span_look_trans_shade{shade_table + ((shade >> 23) & 255)});
}

void span_tex_gouraud(const soft_texture *texture)
{
    const uint32_t size_class = (uint32_t)texture->size_class;
    if (size_class >= 6 && size_class <= 9)
        span_tex_member<64>(texture->texels, span_look_gouraud{span_dark_table((int)size_class - 6)});
    else
        span_tex_family(texture, span_look_gouraud{shade_table});
}

void span_tex_trans_gouraud(const soft_texture *texture)
{
    span_tex_family(texture, span_look_trans_gouraud{shade_table});
}

void span_tex_glass(const soft_texture *texture, const uint8_t *remap254, const uint8_t *remap253)
{
    span_tex_family(texture, span_look_glass{remap254, remap253});
}

void span_tex_gouraud_dark1(const soft_texture *texture)
{
    span_tex_member<64>(texture->texels, span_look_gouraud{span_dark_table(0)});
}
void span_tex_gouraud_dark2(const soft_texture *texture)
{
    span_tex_member<64>(texture->texels, span_look_gouraud{span_dark_table(1)});
}
void span_tex_gouraud_dark3(const soft_texture *texture)
{
    span_tex_member<64>(texture->texels, span_look_gouraud{span_dark_table(2)});
}
void span_tex_gouraud_dark4(const soft_texture *texture)
{
    span_tex_member<64>(texture->texels, span_look_gouraud{span_dark_table(3)});
}
