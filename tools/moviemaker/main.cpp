// moviemaker: makes a movie in our container from generated frames and a
// tone.
//
//   moviemaker [options] OUT.rpl
//     --width N --height N     picture size (320x200)
//     --fps N                  frames per second (10)
//     --frames N               length (30)
//     --pattern bars|rings|box picture (rings)
//     --coding auto|raw|rle|lzss   picture coding (auto)
//     --tone HZ                tone frequency; 0 for no sound (440)
//     --sound-rate HZ --channels 1|2 --bits 8|16   sound format (22050, 1, 8)
#include "tools/moviemaker/movie_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Command-line settings; the sound fields of params are filled in by parse, not by their defaults.
struct options {
    movie_params params;
    uint32_t frames = 30;
    std::string pattern = "rings";
    movie_coding coding = movie_coding::automatic;
    uint32_t tone = 440;
    std::string out;
};

// Prints the reason and the usage line to standard error and exits with status 2, so it never
// returns to its caller.
[[noreturn]] void usage(const char *why)
{
    std::fprintf(stderr, "moviemaker: %s\n", why);
    std::fprintf(stderr, "usage: moviemaker [--width N] [--height N] [--fps N] [--frames N] "
                         "[--pattern bars|rings|box] [--coding auto|raw|rle|lzss] [--tone HZ] "
                         "[--sound-rate HZ] [--channels 1|2] [--bits 8|16] OUT\n");
    std::exit(2);
}

// Decimal only, and the whole text must be a number: "12x" or an empty string is refused, as is
// any value outside low..high inclusive.
uint32_t number(const char *text, uint32_t low, uint32_t high, const char *what)
{
    char *end = nullptr;
    unsigned long v = std::strtoul(text, &end, 10);
    if (end == text || *end != 0 || v < low || v > high)
        usage((std::string("bad ") + what).c_str());
    return (uint32_t)v;
}

// Options may come in any order; the one argument not starting with a dash is the output path. The
// pattern is checked only after the loop, and a tone of 0 clears all three sound fields so the
// movie carries no sound.
options parse(int argc, char **argv)
{
    options o;
    o.params.sound_channels = 1;
    o.params.sound_bits = 8;
    o.params.sound_rate = 22050;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // Takes the next argument as this option's value and steps i past it, so the loop does not
        // read it as an option.
        auto value = [&]() -> const char * {
            if (i + 1 >= argc)
                usage(("missing value of " + a).c_str());
            return argv[++i];
        };
        if (a == "--width")
            o.params.width = number(value(), 1, 640, "width");
        else if (a == "--height")
            o.params.height = number(value(), 1, 480, "height");
        else if (a == "--fps")
            o.params.rate_num = number(value(), 1, 100, "frame rate");
        else if (a == "--frames")
            o.frames = number(value(), 1, 100000, "frame count");
        else if (a == "--pattern")
            o.pattern = value();
        else if (a == "--coding") {
            std::string c = value();
            if (c == "auto")
                o.coding = movie_coding::automatic;
            else if (c == "raw")
                o.coding = movie_coding::raw;
            else if (c == "rle")
                o.coding = movie_coding::rle;
            else if (c == "lzss")
                o.coding = movie_coding::lzss;
            else
                usage("bad coding");
        } else if (a == "--tone")
            o.tone = number(value(), 0, 20000, "tone");
        else if (a == "--sound-rate")
            o.params.sound_rate = number(value(), 4000, 48000, "sound rate");
        else if (a == "--channels")
            o.params.sound_channels = number(value(), 1, 2, "channel count");
        else if (a == "--bits") {
            // The range lets 9 to 15 through, so the exact check below is what limits it to 8 or
            // 16.
            o.params.sound_bits = number(value(), 8, 16, "bits");
            if (o.params.sound_bits != 8 && o.params.sound_bits != 16)
                usage("bad bits");
        } else if (!a.empty() && a[0] == '-')
            usage(("unknown option " + a).c_str());
        else if (o.out.empty())
            o.out = a;
        else
            usage("more than one output file");
    }
    if (o.out.empty())
        usage("no output file");
    if (o.pattern != "bars" && o.pattern != "rings" && o.pattern != "box")
        usage("bad pattern");
    if (o.tone == 0)
        o.params.sound_channels = o.params.sound_bits = o.params.sound_rate = 0;
    return o;
}

// A rainbow of 256 colours, dimmed by level (0..256).
void palette_at(uint8_t *rgb, uint32_t level)
{
    // Each channel is a sine over the 256 entries, shifted a third of a turn per channel; level
    // scales it, so 0 gives all black and 256 full brightness, and entry 0 is forced black either
    // way.
    const double pi = 3.14159265358979323846;
    for (uint32_t i = 0; i < 256; i++)
        for (uint32_t c = 0; c < 3; c++) {
            double v = 127.5 + 127.5 * std::sin(2 * pi * (i / 256.0 + c / 3.0));
            rgb[i * 3 + c] = (uint8_t)std::lround(v * level / 256.0);
        }
    rgb[0] = rgb[1] = rgb[2] = 0;
}

// Every branch returns a nonzero index, so the black entry 0 never shows. Bars are 16-pixel bands
// sliding 4 pixels a frame: x=20 at frame 1 gives (24/16*16)%255+1 = 17.
uint8_t pattern_pixel(const options &o, uint32_t x, uint32_t y, uint32_t frame)
{
    uint32_t w = o.params.width, h = o.params.height;
    if (o.pattern == "bars")
        return (uint8_t)(1 + ((x + frame * 4) / 16 * 16) % 255);
    if (o.pattern == "box") {
        // The square's side is a quarter of the shorter side plus one: 320x200 gives 51, and its
        // corner wraps over 269 columns and 149 rows.
        uint32_t size = (w < h ? w : h) / 4 + 1;
        uint32_t bx = (frame * 5) % (w > size ? w - size : 1), by = (frame * 3) % (h > size ? h - size : 1);
        if (x >= bx && x < bx + size && y >= by && y < by + size)
            return ((x - bx) / 8 + (y - by) / 8) % 2 ? 200 : 40;
        return (uint8_t)(1 + y * 254 / h);
    }
    // Rings: distance from the centre in steps of 6 pixels, each step 12 indexes apart, shifting 9
    // a frame.
    int32_t dx = (int32_t)x - (int32_t)w / 2, dy = (int32_t)y - (int32_t)h / 2;
    uint32_t r = (uint32_t)std::lround(std::sqrt((double)(dx * dx + dy * dy)));
    return (uint8_t)(1 + (r / 6 * 12 + frame * 9) % 255);
}

// The frame's share of a sine tone: samples [first, first + count).
std::vector<uint8_t> tone_samples(const options &o, uint64_t first, uint64_t count)
{
    const double pi = 3.14159265358979323846;
    std::vector<uint8_t> b;
    for (uint64_t n = first; n < first + count; n++) {
        // Half amplitude: 8-bit samples are unsigned around 128 (v=0.5 gives 192), 16-bit ones
        // signed little-endian (16384); every channel gets the same sample.
        double v = 0.5 * std::sin(2 * pi * o.tone * (double)n / o.params.sound_rate);
        for (uint32_t c = 0; c < o.params.sound_channels; c++) {
            if (o.params.sound_bits == 8) {
                b.push_back((uint8_t)std::lround(128 + 127 * v));
            } else {
                int16_t s = (int16_t)std::lround(32767 * v);
                b.push_back((uint8_t)(uint16_t)s);
                b.push_back((uint8_t)((uint16_t)s >> 8));
            }
        }
    }
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    options o = parse(argc, argv);
    try {
        movie_writer writer(o.params, o.coding);
        std::vector<uint8_t> pixels((size_t)o.params.width * o.params.height);
        uint8_t rgb[768];
        // Frames 0 to 8 carry a palette fading in from black at level f*32; later frames pass null
        // so the writer keeps the last one.
        const uint32_t fade = 8;
        for (uint32_t f = 0; f < o.frames; f++) {
            for (uint32_t y = 0; y < o.params.height; y++)
                for (uint32_t x = 0; x < o.params.width; x++)
                    pixels[(size_t)y * o.params.width + x] = pattern_pixel(o, x, y, f);
            bool new_palette = f <= fade;
            if (new_palette)
                palette_at(rgb, f * 256 / fade);
            std::vector<uint8_t> sound;
            if (o.params.sound_channels) {
                // Sample bounds come from the frame number rather than a running total, so
                // rounding never drifts: at 22050 Hz and 4 fps frame 0 gets samples 0..5512 and
                // frame 1 5512..11025, that is 5512 then 5513 samples.
                uint64_t per = (uint64_t)o.params.sound_rate * o.params.rate_den;
                uint64_t first = f * per / o.params.rate_num, next = (f + 1) * per / o.params.rate_num;
                sound = tone_samples(o, first, next - first);
            }
            writer.add_frame(pixels, new_palette ? rgb : nullptr, sound);
        }
        if (!writer.write(o.out)) {
            std::fprintf(stderr, "moviemaker: cannot write %s\n", o.out.c_str());
            return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "moviemaker: %s\n", e.what());
        return 1;
    }
    return 0;
}
