// Writer of IFF "PBM " pictures: FORM, BMHD, CMAP and BODY, raw or packed
// with ByteRun1, rows padded to an even length. Header-only so that tests can
// make pictures with it too; it shares nothing with the game's reader.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace iff_pbm {

using bytes = std::vector<uint8_t>;

inline void put_be16(bytes &out, uint32_t v)
{
    out.push_back((uint8_t)(v >> 8));
    out.push_back((uint8_t)v);
}

inline void put_be32(bytes &out, uint32_t v)
{
    put_be16(out, v >> 16);
    put_be16(out, v & 0xffff);
}

// A chunk: identifier, length, data and a pad byte after odd data.
inline bytes chunk(const char id[4], const bytes &data)
{
    bytes out(id, id + 4);
    put_be32(out, (uint32_t)data.size());
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1)
        out.push_back(0);
    return out;
}

// The FORM around a list of chunks.
inline bytes form(const std::vector<bytes> &chunks)
{
    bytes body = {'P', 'B', 'M', ' '};
    for (const bytes &c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    bytes out = {'F', 'O', 'R', 'M'};
    put_be32(out, (uint32_t)body.size());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The 20-byte bitmap header: size, origin 0, 8 planes, no mask, the
// compression, transparent colour 0, square pixels, page = picture.
inline bytes bmhd(int width, int height, int compression)
{
    bytes b;
    put_be16(b, (uint32_t)width);
    put_be16(b, (uint32_t)height);
    put_be16(b, 0);
    put_be16(b, 0);
    b.push_back(8);
    b.push_back(0);
    b.push_back((uint8_t)compression);
    b.push_back(0);
    put_be16(b, 0);
    b.push_back(1);
    b.push_back(1);
    put_be16(b, (uint32_t)width);
    put_be16(b, (uint32_t)height);
    return b;
}

// One row packed with ByteRun1: runs of three or more equal bytes become a
// repeat code, everything else literal groups of at most 128 bytes.
inline bytes byterun1_row(const uint8_t *row, size_t length)
{
    bytes out;
    size_t i = 0;
    while (i < length) {
        size_t run = 1;
        while (i + run < length && run < 128 && row[i + run] == row[i])
            run++;
        if (run >= 3) {
            out.push_back((uint8_t)(int8_t)(1 - (int)run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        size_t start = i, count = 0;
        while (i < length && count < 128) {
            if (i + 2 < length && row[i] == row[i + 1] && row[i] == row[i + 2])
                break;
            i++;
            count++;
        }
        out.push_back((uint8_t)(count - 1));
        out.insert(out.end(), row + start, row + start + count);
    }
    return out;
}

// The body of a width x height picture: each row padded to even, then
// packed when asked.
inline bytes body(int width, int height, const bytes &pixels, bool packed)
{
    const size_t row_length = (size_t)width + (width & 1);
    bytes out;
    bytes row(row_length, 0);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++)
            row[x] = pixels[(size_t)y * width + x];
        if (packed) {
            bytes p = byterun1_row(row.data(), row.size());
            out.insert(out.end(), p.begin(), p.end());
        } else {
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

// A whole picture: BMHD, CMAP (768 bytes), BODY.
inline bytes picture(int width, int height, const bytes &pixels, const bytes &palette, bool packed)
{
    return form({chunk("BMHD", bmhd(width, height, packed ? 1 : 0)), chunk("CMAP", palette),
                 chunk("BODY", body(width, height, pixels, packed))});
}

} // namespace iff_pbm
