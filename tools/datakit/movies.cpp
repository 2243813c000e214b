// The movies the game plays: short generated films in the movie container
// (docs/movie-format.md), each with a tone, under the names the game asks
// for. The pictures are packed by this writer's own coders.
#include "tools/datakit/datakit.h"

#include "platform/movie/movie_format.h"

#include <cmath>

namespace {

const uint32_t WIDTH = 320, HEIGHT = 200, FPS = 10, FRAMES = 20, SOUND_RATE = 11025;

enum class look { logo, rings, bars, sweep };

struct movie_entry {
    const char *name;
    look picture;
    uint32_t hue;      // turns the palette
    uint32_t tone_hz;
    uint8_t coding;    // MOVIE_VIDEO_RLE or MOVIE_VIDEO_LZSS after a raw first frame
};

// Every movie name the game plays.
const movie_entry movies[] = {
    {"anims\\qm_logo.rpl", look::logo, 0, 330, MOVIE_VIDEO_RLE},
    {"anims\\qm_short.rpl", look::logo, 40, 392, MOVIE_VIDEO_RLE},
    {"anims\\ovalis_f.rpl", look::sweep, 80, 262, MOVIE_VIDEO_LZSS},
    {"anims\\intro.rpl", look::rings, 0, 440, MOVIE_VIDEO_LZSS},
    {"anims\\9_fin.rpl", look::sweep, 120, 494, MOVIE_VIDEO_RLE},
    {"anims\\c1_fin.rpl", look::bars, 0, 523, MOVIE_VIDEO_RLE},
    {"anims\\c2_fin.rpl", look::bars, 64, 587, MOVIE_VIDEO_LZSS},
    {"anims\\k1_fin.rpl", look::rings, 96, 659, MOVIE_VIDEO_RLE},
    {"anims\\k2_fin.rpl", look::rings, 160, 698, MOVIE_VIDEO_LZSS},
    {"anims\\m1_fin.rpl", look::sweep, 200, 784, MOVIE_VIDEO_RLE},
    {"anims\\m2_fin.rpl", look::bars, 224, 880, MOVIE_VIDEO_LZSS},
};

// Runs of equal bytes become repeats (2..129), everything else literal
// stretches (1..128).
datakit_bytes encode_runs(const datakit_bytes &in)
{
    // Each packet starts with a control byte: 128..255 means repeat the next byte 257 minus that
    // many times, and 0..127 means copy that many plus one bytes as they stand.
    datakit_bytes out;
    size_t at = 0, n = in.size();
    while (at < n) {
        size_t same = 1;
        // Counts how often the byte at at repeats, capped at 129 so the control byte stays at 128
        // or above.
        while (at + same < n && same < 129 && in[at + same] == in[at])
            same++;
        if (same > 1) {
            // For example, a run of 2 gives 255 and a run of 129 gives 128.
            out.push_back((uint8_t)(257 - same));
            out.push_back(in[at]);
            at += same;
            continue;
        }
        size_t end = at + 1;
        // The literal stretch stops before a byte that begins a pair, so that pair becomes a run.
        // For A B C C, the stretch is A B (control 1), and then C C becomes 255, C.
        while (end < n && end - at < 128 && (end + 1 >= n || in[end + 1] != in[end]))
            end++;
        out.push_back((uint8_t)(end - at - 1));
        out.insert(out.end(), in.begin() + (long)at, in.begin() + (long)end);
        at = end;
    }
    return out;
}

// LZSS that looks for matches only a few bytes back and whole rows up:
// enough for generated pictures, and quick.
datakit_bytes encode_lzss(const datakit_bytes &in)
{
    // The distances are in ascending order, which the break below relies on. The largest, 3,840,
    // fits the 12 bits the match word leaves for a distance.
    static const uint32_t distances[] = {1, 2, 3, 4, 8, 16, WIDTH, 2 * WIDTH, 3 * WIDTH, 4 * WIDTH, 8 * WIDTH, 12 * WIDTH};
    datakit_bytes out;
    size_t at = 0, n = in.size();
    while (at < n) {
        // Reserves the flag byte for the next eight items and sets its bits as matches are found.
        // Bit 7 belongs to the first item.
        size_t flags = out.size();
        out.push_back(0);
        for (uint32_t item = 0; item < 8 && at < n; item++) {
            uint32_t best = 0, best_distance = 0;
            for (uint32_t d : distances) {
                if (d > at)
                    break;
                uint32_t len = 0;
                // Lengths stop at 18, the most that 4 bits plus 3 can hold. A match may overlap
                // the bytes it copies when its length exceeds d.
                while (len < 18 && at + len < n && in[at + len - d] == in[at + len])
                    len++;
                // Strictly greater, so on a tie the shorter distance wins.
                if (len > best) {
                    best = len;
                    best_distance = d;
                }
            }
            if (best >= 3) {
                out[flags] |= (uint8_t)(0x80 >> item);
                // For example, distance 320 and length 10 give 5127, written low byte first as
                // 0x07 then 0x14.
                uint32_t w = best_distance << 4 | (best - 3);
                out.push_back((uint8_t)(w & 0xff));
                out.push_back((uint8_t)(w >> 8));
                at += best;
            } else {
                out.push_back(in[at++]);
            }
        }
    }
    return out;
}

uint8_t picture_at(const movie_entry &m, uint32_t x, uint32_t y, uint32_t frame)
{
    int32_t cx = (int32_t)x - (int32_t)WIDTH / 2, cy = (int32_t)y - (int32_t)HEIGHT / 2;
    switch (m.picture) {
    case look::logo: {
        // A square of checks growing out of the middle.
        int32_t half = (int32_t)(10 + frame * 4);
        if (cx > -half && cx < half && cy > -half && cy < half)
            return (uint8_t)(((cx + 64) / 8 + (cy + 64) / 8) % 2 ? 220 : 30);
        // The background is a vertical ramp over entries 1..50.
        return (uint8_t)(1 + y / 4);
    }
    case look::rings:
        // Adding 1 to a value taken modulo 254 keeps every pattern in 1..254, so the black entry 0
        // is never drawn.
        return (uint8_t)(1 + ((uint32_t)std::sqrt((double)(cx * cx + cy * cy)) / 5 * 10 + frame * 7) % 254);
    case look::bars:
        return (uint8_t)(1 + ((x + frame * 6) / 20 * 23) % 254);
    case look::sweep:
        return (uint8_t)(1 + ((x + y + frame * 9) / 10 * 17) % 254);
    }
    return 0;
}

// A smooth palette turned by the movie's hue, brightening over the first
// frames; entry 0 stays black.
datakit_bytes palette_for(const movie_entry &m, uint32_t frame)
{
    datakit_bytes p(MOVIE_PALETTE_BYTES, 0);
    // Brightness climbs as 1/6, 2/6 and so on up to frame 4, and is full from frame 5. Palettes
    // are sent only for frames 0..5, so the last one sent is at full brightness.
    double bright = frame >= 5 ? 1.0 : (frame + 1) / 6.0;
    for (uint32_t i = 1; i < 256; i++)
        for (uint32_t c = 0; c < 3; c++) {
            // The three colour channels are a third of a turn apart on the cosine, and each stays
            // within 0..254.
            double phase = (double)((i + m.hue) % 256) / 256.0 + c / 3.0;
            p[i * 3 + c] = (uint8_t)std::lround(bright * (127.0 + 127.0 * std::cos(6.283185307179586 * phase)));
        }
    return p;
}

datakit_bytes sound_for(const movie_entry &m, uint32_t frame)
{
    // Integer division gives frames of 1,102 or 1,103 samples while the total stays exact: 20
    // frames at 10 fps make 22,050 samples.
    uint32_t first = frame * SOUND_RATE / FPS, next = (frame + 1) * SOUND_RATE / FPS;
    datakit_bytes s;
    for (uint32_t n = first; n < next; n++) {
        // A tone that fades out over the last second.
        double level = n < SOUND_RATE ? 0.4 : 0.4 * (2.0 - (double)n / SOUND_RATE);
        s.push_back((uint8_t)std::lround(128 + 127 * level * std::sin(6.283185307179586 * m.tone_hz * n / SOUND_RATE)));
    }
    return s;
}

datakit_bytes movie_file(const movie_entry &m)
{
    std::vector<datakit_bytes> records;
    // The file header ends with the size of the largest frame record.
    uint32_t largest = 0;
    for (uint32_t f = 0; f < FRAMES; f++) {
        datakit_bytes pixels(WIDTH * HEIGHT);
        for (uint32_t y = 0; y < HEIGHT; y++)
            for (uint32_t x = 0; x < WIDTH; x++)
                pixels[y * WIDTH + x] = picture_at(m, x, y, f);
        // Frame 0 is always raw, so later frames can be coded against a full picture.
        uint8_t coding = f == 0 ? (uint8_t)MOVIE_VIDEO_RAW : m.coding;
        datakit_bytes video = coding == MOVIE_VIDEO_RAW ? pixels
                              : coding == MOVIE_VIDEO_RLE ? encode_runs(pixels)
                                                          : encode_lzss(pixels);
        bool palette = f < 6;
        datakit_bytes sound = sound_for(m, f);
        datakit_bytes r = {'F', 'R', 'A', 'M'};
        // This size counts the frame header, the optional palette, the video and the sound, and is
        // written just after the tag.
        uint32_t size = MOVIE_FRAME_HEADER_BYTES + (palette ? (uint32_t)MOVIE_PALETTE_BYTES : 0u) +
                        (uint32_t)video.size() + (uint32_t)sound.size();
        datakit_put_u32(r, size);
        datakit_put_u8(r, palette ? MOVIE_FRAME_PALETTE : 0);
        datakit_put_u8(r, coding);
        datakit_put_u16(r, 0);
        datakit_put_u32(r, (uint32_t)video.size());
        datakit_put_u32(r, (uint32_t)sound.size());
        if (palette) {
            datakit_bytes p = palette_for(m, f);
            r.insert(r.end(), p.begin(), p.end());
        }
        r.insert(r.end(), video.begin(), video.end());
        r.insert(r.end(), sound.begin(), sound.end());
        largest = size > largest ? size : largest;
        records.push_back(std::move(r));
    }
    datakit_bytes out = {'Z', '4', '4', 'M'};
    datakit_put_u16(out, MOVIE_VERSION);
    datakit_put_u16(out, MOVIE_HEADER_BYTES);
    datakit_put_u16(out, WIDTH);
    datakit_put_u16(out, HEIGHT);
    datakit_put_u16(out, FPS);
    datakit_put_u16(out, 1);
    datakit_put_u32(out, FRAMES);
    datakit_put_u16(out, 1);
    datakit_put_u16(out, 8);
    datakit_put_u32(out, SOUND_RATE);
    datakit_put_u32(out, largest);
    for (const datakit_bytes &r : records)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

} // namespace

// Writes each movie under the root at the name the game asks for.
DATAKIT_WRITER(write_movies)
{
    for (const movie_entry &m : movies)
        datakit_write_file(cd_root, m.name, movie_file(m));
}
