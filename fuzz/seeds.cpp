// The seed maker: writes the starting corpus of every fuzzing target into
// <corpus>/<target>/, small well-formed files of each format made here
// (with the movie maker's packers and writer and the sample data's picture
// writer, none of which shares code with the readers), and, when a sample
// data folder is given, its pictures and movies as well.
//
//   fuzz_seeds CORPUS [SAMPLE_DATA]
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/datakit/iff_pbm.h"
#include "tools/datakit/shapec/shapec.h"
#include "tools/moviemaker/movie_writer.h"
#include "tools/moviemaker/pack.h"

namespace fs = std::filesystem;

namespace {

using bytes = std::vector<uint8_t>;

// Builds a fuzzing seed corpus in which each seeds_* function assembles small inputs for one or
// more targets and passes them to seed, which writes one file under corpus/target and counts it in
// written. seed_samples, seeds_terrain_samples and the seed_sample_* functions copy or wrap files
// from the optional sample data folder instead, skipping any that are missing. corpus must be set,
// as main does from argv[1], before any writer runs, and written is printed at the end. Many
// targets expect a few selector or length bytes before the file proper, and small helpers such as
// shapedb_seed, features_seed and missions_text_seed prepend them. A hand-made seed that cannot be
// written ends the program with status 1.
fs::path corpus;
// Number of seed files created so far. seed adds one per file and seed_samples adds one per
// successful copy; main prints the total.
int written;

void seed(const char *target, const std::string &name, const bytes &data)
{
    // Folders are made on demand, so targets need no setup. The non-error_code create_directories
    // throws std::filesystem::filesystem_error when it fails.
    fs::path folder = corpus / target;
    fs::create_directories(folder);
    // "wb" truncates, so running again over an old corpus replaces seeds of the same name.
    std::FILE *f = std::fopen((folder / name).c_str(), "wb");
    // Empty data skips fwrite and leaves an empty file, which is a valid seed. A failed open or a
    // short write is fatal, because a partial seed would silently mislead the fuzzer.
    if (f == nullptr || (!data.empty() && std::fwrite(data.data(), 1, data.size(), f) != data.size())) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", (folder / name).c_str());
        std::exit(1);
    }
    std::fclose(f);
    written++;
}

void seed_text(const char *target, const std::string &name, const std::string &text)
{
    // Text seeds are written byte for byte with no terminator, so embedded NULs built with
    // explicit lengths survive.
    seed(target, name, bytes(text.begin(), text.end()));
}

// Sample data files of a folder whose names end in the extension, without
// regard to case.
void seed_samples(const char *target, const fs::path &folder, const std::string &extension)
{
    std::error_code ec;
    // Passing ec makes a missing or unreadable folder end the loop quietly rather than throw. This
    // is how absent sample folders are skipped.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::string lower;
        for (char c : name)
            lower += (char)((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
        // A name no longer than the extension, such as ".lbm" itself, is skipped, so every match
        // has at least one character before the extension.
        if (lower.size() <= extension.size() || lower.compare(lower.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        fs::create_directories(corpus / target);
        // The copy keeps the original name's case behind "sample-", which cannot collide with the
        // hand-made seed names. Copies that fail are not counted.
        fs::copy_file(it->path(), corpus / target / ("sample-" + name), fs::copy_options::overwrite_existing, ec);
        if (!ec)
            written++;
    }
}

bytes pattern(uint32_t width, uint32_t height, uint32_t phase)
{
    // Row-major width x height bytes. The size_t cast keeps the product from wrapping in 32 bits.
    bytes p((size_t)width * height);
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++)
            p[(size_t)y * width + x] = (uint8_t)(((x + phase) / 3) * 7 + (y / 2) * 13);
    return p;
}

bytes palette8()
{
    // 256 RGB triples with 8-bit components.
    bytes p(768);
    for (size_t i = 0; i < p.size(); i++)
        p[i] = (uint8_t)(i * 5);
    return p;
}

bytes palette6()
{
    // Same layout as palette8, but every component stays within 0..63.
    bytes p(768);
    for (size_t i = 0; i < p.size(); i++)
        p[i] = (uint8_t)(i % 64);
    return p;
}

void put_le16(bytes &b, uint32_t v)
{
    // Little-endian: low byte first. Values above 0xffff are cut to their low 16 bits.
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

void put_le32(bytes &b, uint32_t v)
{
    // 0x12345678 becomes the bytes 78 56 34 12.
    put_le16(b, v & 0xffff);
    put_le16(b, v >> 16);
}

// a is taken by value and extended, so neither argument of the caller changes.
bytes concat(bytes a, const bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Airfield lists: two airfields, one whose name and frequency fill their
// fields, and an empty list.
void seeds_airfield()
{
    // Little-endian 32-bit count of 2 entries, each appended below as 32 bytes.
    bytes two = {2, 0, 0, 0};
    // The second name is exactly 17 characters and the second frequency exactly 7, so those fields
    // get no terminating zero.
    const char *const texts[2][2] = {{"OSAN", "110.5"}, {"ABCDEFGHIJKLMNOPQ", "123.456"}};
    for (const auto &t : texts) {
        bytes entry(32, 0);
        // The name goes in bytes 0..16 and the frequency in bytes 17..23. The rest stays zero
        // except for the two bytes set next.
        for (size_t i = 0; i < 17 && t[0][i] != 0; i++)
            entry[i] = (uint8_t)t[0][i];
        for (size_t i = 0; i < 7 && t[1][i] != 0; i++)
            entry[17 + i] = (uint8_t)t[1][i];
        entry[26] = 0x40; // x and z 0x400000
        entry[30] = 0x40;
        two.insert(two.end(), entry.begin(), entry.end());
    }
    seed("airfield", "two", two);
    // Count 0 with no entries.
    seed("airfield", "empty", {0, 0, 0, 0});
}

void seeds_loadgfx()
{
    // Widths 1, 7, 8 and 33 cover a single column, widths just under and at 8, and one just past
    // 32. Each is written raw and packed, for eight pictures.
    for (int width : {1, 7, 8, 33}) {
        for (bool packed : {false, true}) {
            const int height = 5;
            std::string name = "pic-" + std::to_string(width) + (packed ? "-packed" : "-raw");
            // iff_pbm::picture is the sample data's picture writer, so these files do not come
            // from the reader under test.
            seed("loadgfx", name, iff_pbm::picture(width, height, pattern(width, height, 0), palette8(), packed));
        }
    }
}

void seeds_startup_text()
{
    seed_text("startup_text", "options", std::string(1, '\0') + "-LG -c2 /J50 -Q3 -V2 word -x");
    seed_text("startup_text", "level", std::string("\x03") +
                                           ":Description\r\nIntro.\r\n:Situation\r\nAt 06::30.\r\n:Failure\r\nLost.");
}

void seeds_secure()
{
    // Expected length, carrier drop, then the line.
    seed_text("secure", "frame", std::string("\x02\x00\x67\x00\x02\x01\x02\x03\x00", 9));
    // Lengths are given explicitly because the strings contain NUL bytes.
    seed_text("secure", "request-then-frame",
              std::string("\x01\x00\x66\x01\x66\x01\x66\x67\x00\x01\x09\x09\x00", 13));
    seed_text("secure", "answer", std::string("\x01\x00\x55\x68\x00\x67\x00\x01\x07\x07\x00", 11));
    // The modem_reply target's two seeds are made here alongside the secure ones.
    seed_text("modem_reply", "verbose", std::string("\x01") + "ATH0\r\r\nOK\r\n\r\nCONNECT 28800\r\n");
    seed_text("modem_reply", "numeric", std::string("\x02") + "0\r1\r08\r10\r");
    seed_text("secure", "carrier-drop", std::string("\x03\x03\x67\x00\x03\x01", 6));
}

void seeds_prefs()
{
    seed_text("prefs", "sound", "Sound Card=2\r\nSound Address=544\r\nSound IRQ=5\r\nSound DMA=1\r\n");
    seed_text("prefs", "joystick", "Joystick Ax Min=120\nJoystick Ax Max=65000\nVisual Detail=9\n");
    // Covers a line without '=', a value containing '=', an empty value, a repeated key and a last
    // line with no line ending.
    seed_text("prefs", "odd", "no equals here\r\nkey=value=more\r\nEmpty=\r\nkey=again\r\nlast=");
    seed_text("prefs", "float", "Gamma=1.250000\r\nNumber=-17\r\n");
}

movie_params movie_size(uint32_t width, uint32_t height)
{
    // Fields other than the size are left as movie_params sets them.
    movie_params params;
    params.width = width;
    params.height = height;
    return params;
}

// Session datagrams: a hello, a state and a kill from one sender, then a
// chat from another while flying.
void seeds_netmsg()
{
    // Builds one datagram: a sender byte, a little-endian 16-bit body length, then length bytes.
    // The body holds type at 0..3, "BLUE" at 4..7 and index at 16..19, with all else zero. length
    // must be at least 20 for those writes.
    auto record = [](uint8_t sender, int32_t type, int32_t index, int32_t length) {
        std::string r;
        r += static_cast<char>(sender);
        r += static_cast<char>(length & 0xFF);
        r += static_cast<char>(length >> 8);
        std::string body(static_cast<size_t>(length), '\0');
        for (int32_t i = 0; i < 4; i++) {
            body[i] = static_cast<char>(static_cast<uint32_t>(type) >> (8 * i));
            body[16 + i] = static_cast<char>(static_cast<uint32_t>(index) >> (8 * i));
        }
        body.replace(4, 4, "BLUE");
        return r + body;
    };
    // Sender bytes 1 and 2 give two senders; 488 is the body length used for most records.
    seed_text("netmsg", "lobby", record(1, 2, -1, 488) + record(1, 5, 1, 488) + record(2, 2, -1, 488));
    // The last record has a 24-byte body, which still holds the type, the name and the index.
    seed_text("netmsg", "flight", record(1, 2, -1, 488) + record(0x81, 12, 1, 488) + record(1, 16, 1, 488) +
                                      record(1, 41, 1, 488) + record(1, 40, 0, 24));
    // A player in flight reports a place and fires a guided round at a drone
    // of the second task, then a gun burst along north.
    auto with = [](std::string r, std::initializer_list<std::pair<int32_t, int32_t>> words) {
        // offset counts from the start of the body, hence the 3-byte header skip. Each value is
        // stored as 4 little-endian bytes over what record wrote. Offset 484 in a 488-byte body
        // fills its last four bytes.
        for (auto [offset, value] : words)
            for (int32_t i = 0; i < 4; i++)
                r[3 + offset + i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
        return r;
    };
    // The largest int32 value, used for several fields below.
    const int32_t unit = 0x7FFFFFFF;
    std::string state = with(record(0x81, 12, 1, 488), {{24, 0x01000000}, {28, 0x02000000}, {32, 25600}, {36, unit},
                                                         {52, unit}, {68, unit}, {72, 300}});
    seed_text("netmsg", "fire",
              with(record(1, 2, -1, 488), {{76, 64}}) + state +
                  with(record(1, 13, 1, 488), {{96, 23}, {116, 99}, {472, 2}, {476, 3}, {480, 1}}) +
                  with(record(1, 13, 1, 488), {{96, 21}, {476, 0}, {480, unit}, {484, 0}}));
}

// Link frames: a packet with a launch, a chat line and a kill list; a
// pilot's packet with keys to a gunner.
void seeds_apser()
{
    // One length byte, then the payload. The char cast keeps only the low 8 bits, so payloads must
    // stay under 256 bytes; the ones here are 96, 104, 4 and 90.
    auto record = [](const std::string &payload) { return static_cast<char>(payload.size()) + payload; };
    std::string packet(96, '\0');
    packet[2] = 0x10;
    packet[6] = 0x10;
    packet[52] = 5;
    packet[72] = 2;
    packet[88] = 90;
    packet[89] = 1;
    packet[92] = 3;
    // Two flag bits ORed into one byte, giving 0x0C.
    packet[94] = 0x04 | 0x08;
    // The leading byte is followed by three length-prefixed records: the packet, a 4-byte record
    // with embedded NULs and 90 'c' characters.
    seed_text("apser", "wingman", std::string("\x11") + record(packet) + record(std::string("\x05\x00\x02\x01", 4)) +
                                       record(std::string(90, 'c')));
    std::string pilot(104, '\0');
    pilot[44] = 2;
    pilot[46] = 44;
    pilot[49] = 3;
    pilot[84] = 0x2e;
    pilot[86] = 0x39;
    // A single record, 104 bytes long, behind its own leading byte.
    seed_text("apser", "gunner", std::string("\x03") + record(pilot));
}

void seeds_movie()
{
    const struct {
        const char *name;
        movie_coding coding;
    } codings[] = {{"raw", movie_coding::raw}, {"rle", movie_coding::rle}, {"lzss", movie_coding::lzss},
                   {"auto", movie_coding::automatic}};
    for (const auto &c : codings) {
        // Every coding gets the same 12 x 6, three-frame movie, so the seeds differ only in how
        // frames are packed.
        movie_writer w(movie_size(12, 6), c.coding);
        bytes palette = palette8();
        for (uint32_t f = 0; f < 3; f++)
            w.add_frame(pattern(12, 6, f % 2), f == 0 ? palette.data() : nullptr, {});
        seed("movie", std::string("movie-") + c.name, w.bytes());
    }
    struct sound_case {
        const char *name;
        uint32_t channels, bits, rate;
    };
    for (const sound_case &s : {sound_case{"mono8", 1, 8, 8000}, sound_case{"stereo16", 2, 16, 11025}}) {
        movie_params params = movie_size(8, 4);
        params.sound_channels = s.channels;
        params.sound_bits = s.bits;
        params.sound_rate = s.rate;
        movie_writer w(params, movie_coding::automatic);
        bytes palette = palette8();
        // Bytes per sample frame: 1 for mono 8-bit and 2*16/8 = 4 for stereo 16-bit.
        const uint32_t block = s.channels * s.bits / 8;
        for (uint32_t f = 0; f < 3; f++) {
            // A tenth of a second of sound per video frame. That is 8000/10 * 1 = 800 bytes for
            // mono8 and 11025/10 = 1102 samples * 4 = 4408 bytes for stereo16.
            bytes sound((size_t)(s.rate / 10) * block);
            for (size_t i = 0; i < sound.size(); i++)
                sound[i] = (uint8_t)(i * 37 + f);
            w.add_frame(pattern(8, 4, f), f == 0 ? palette.data() : nullptr, sound);
        }
        seed("movie", std::string("movie-") + s.name, w.bytes());
    }
}

void seeds_codec()
{
    for (uint32_t size : {1u, 40u, 300u}) {
        // A single row of size bytes.
        bytes plain = pattern(size, 1, 0);
        // The second half is set to one repeated value, so both packers get a long run to encode.
        // With size 1 the loop only rewrites byte 0 with itself.
        for (size_t i = size / 2; i < size; i++)
            plain[i] = plain[size / 2];
        bytes rle = pack_rle(plain.data(), plain.size());
        bytes lzss = pack_lzss(plain.data(), plain.size());
        for (const bytes *packed : {&rle, &lzss}) {
            bytes b;
            // The unpacked length goes first as 16 bits. It is always below 65536 here.
            put_le16(b, size);
            // Seeds are named by packer and length, for example "rle-40" and "lzss-300".
            seed("codec", (packed == &rle ? "rle-" : "lzss-") + std::to_string(size), concat(b, *packed));
        }
    }
}

// A run list that sets entries 10..13 and 200..201.
bytes palette_runs()
{
    // The list is 23 bytes. After the leading 2, each run gives a first entry, an entry count and
    // three bytes per entry: 4 entries need 12 bytes and 2 need 6.
    bytes r = {2, 10, 4};
    for (int i = 0; i < 12; i++)
        r.push_back((uint8_t)(i * 5));
    // The entries at 200 and 201 get the components 63,0,0 and 0,63,0.
    r.insert(r.end(), {200, 2, 63, 0, 0, 0, 63, 0});
    return r;
}

// The pictures of the frame codecs for a width x height picture (width a
// multiple of 8, height of 8).
bytes picture_raw(uint32_t width, uint32_t height) { return pattern(width, height, 1); }

bytes picture_delta(uint32_t width, uint32_t height)
{
    bytes masks, pixels;
    // One mask byte per 8-pixel group, 32 groups for 16 x 16. All masks come first, then a zero
    // byte, then the pixels of the set bits.
    for (uint32_t i = 0; i < width / 8 * height; i++) {
        // The multiplier varies which bits are set. The value is cut to 8 bits, and i=0 gives an
        // empty mask.
        uint8_t m = (uint8_t)(i * 0x35);
        masks.push_back(m);
        // Bits are read from the most significant down, and each set bit adds pixel value i + b.
        // For i=1 the mask is 0x35, whose bits 2, 3, 5 and 7 give the pixels 3, 4, 6 and 8.
        for (uint32_t b = 0; b < 8; b++)
            if (m & (0x80u >> b))
                pixels.push_back((uint8_t)(i + b));
    }
    masks.push_back(0);
    return concat(masks, pixels);
}

bytes picture_blocks(uint32_t width, uint32_t height)
{
    bytes out;
    uint32_t n = 0;
    // Blocks are 8 x 8, taken row by row, and their kinds cycle through six by their running
    // number n.
    for (uint32_t by = 0; by < height / 8; by++)
        for (uint32_t bx = 0; bx < width / 8; bx++, n++) {
            switch (n % 6) {
            case 0:
                // Kind byte 0 followed by one value, 17.
                out.insert(out.end(), {0, 17});
                break;
            case 1: // two colours, one bit a pixel
                out.insert(out.end(), {1, 3, 200});
                for (int i = 0; i < 8; i++)
                    out.push_back((uint8_t)(0x55 << (i & 1)));
                break;
            case 2: // four colours, two bits a pixel
                out.insert(out.end(), {2, 1, 2, 3, 4});
                for (int i = 0; i < 16; i++)
                    out.push_back((uint8_t)(i * 29));
                break;
            case 3:
                out.push_back(5);
                break;
            case 4: // rows 0 and 3, two pixels each
                // After the kind byte come the 0x09 and the two row masks 0x81 and 0x18, then the
                // four pixel values 9, 8, 7, 6.
                out.insert(out.end(), {6, 0x09, 0x81, 0x18, 9, 8, 7, 6});
                break;
            default: // a diagonal
                out.push_back(7);
                for (int i = 0; i < 8; i++)
                    out.push_back((uint8_t)(1u << i));
                for (int i = 0; i < 8; i++)
                    out.push_back((uint8_t)(100 + i));
                break;
            }
        }
    return out;
}

bytes picture_rle_frame(uint32_t width, uint32_t height)
{
    // The run-packed picture is placed after a 768-byte palette and a 4-byte count.
    bytes runs = pack_rle(pattern(width, height, 2).data(), (size_t)width * height);
    bytes out = palette6();
    // The count includes its own 4 bytes and is stored big-endian, unlike the little-endian
    // helpers. With 100 bytes of runs it reads 00 00 00 68.
    uint32_t counted = (uint32_t)runs.size() + 4;
    out.insert(out.end(), {(uint8_t)(counted >> 24), (uint8_t)(counted >> 16), (uint8_t)(counted >> 8), (uint8_t)counted});
    return concat(out, runs);
}

// A frame's flag byte and its data, which frame_of builds and seeds_frames frames in a header.
struct frame {
    uint8_t flags;
    bytes data;
};

// A frame of codec 0-3 with the full palette or (codecs 0-2) a run list.
frame frame_of(uint8_t codec, bool runs, uint32_t width, uint32_t height)
{
    // Codec 3 ignores runs and carries its own palette inside picture_rle_frame's data.
    if (codec == 3)
        return {3, picture_rle_frame(width, height)};
    bytes palette = runs ? palette_runs() : palette6();
    bytes picture = codec == 0 ? picture_raw(width, height)
                    : codec == 1 ? picture_delta(width, height)
                                 : picture_blocks(width, height);
    // The low bits carry the codec and bit 5 (0x20) marks a run list, so codec 2 with runs has
    // flags 0x22. The palette or run list always comes before the picture.
    return {(uint8_t)(codec | (runs ? 0x20 : 0)), concat(palette, picture)};
}

void seeds_frames()
{
    // Both sides are multiples of 8, as the block and delta pictures require.
    const uint32_t width = 16, height = 16;
    // The decoders alone: flag byte, width - 1, height - 1, the run list's
    // length (with bit 5), then the frame's data.
    for (uint8_t codec = 0; codec < 4; codec++)
        for (bool runs : {false, true}) {
            // Codec 3 has no run-list form, so seven decoder seeds are made.
            if (codec == 3 && runs)
                continue;
            frame f = frame_of(codec, runs, width, height);
            // For 16 x 16 the two size bytes are both 15.
            bytes b = {f.flags, (uint8_t)(width - 1), (uint8_t)(height - 1)};
            if (runs)
                put_le16(b, (uint32_t)palette_runs().size());
            seed("frame_decoders", "codec" + std::to_string(codec) + (runs ? "-runs" : ""), concat(b, f.data));
        }
    // Whole animation files: every codec, then all of them in one file.
    auto animation = [&](const std::vector<frame> &frames) {
        // The header is a 4-byte tag, then four little-endian 16-bit words: frame count, width,
        // height and a zero.
        bytes b = {'Z', '4', '4', 'A'};
        put_le16(b, (uint32_t)frames.size());
        put_le16(b, width);
        put_le16(b, height);
        put_le16(b, 0);
        for (const frame &f : frames) {
            b.push_back(f.flags);
            // Each frame has its flag byte and 32-bit data length. Frames with bit 5 also give the
            // run list's length, which counts within that data.
            put_le32(b, (uint32_t)f.data.size());
            if (f.flags & 0x20)
                put_le32(b, (uint32_t)palette_runs().size());
            b.insert(b.end(), f.data.begin(), f.data.end());
        }
        return b;
    };
    std::vector<frame> all;
    for (uint8_t codec = 0; codec < 4; codec++) {
        seed("frameplay", "anim-codec" + std::to_string(codec), animation({frame_of(codec, false, width, height)}));
        // anim-all holds seven frames in the order 0, 0 with runs, 1, 1 with runs, 2, 2 with runs,
        // 3.
        all.push_back(frame_of(codec, false, width, height));
        if (codec < 3)
            all.push_back(frame_of(codec, true, width, height));
    }
    seed("frameplay", "anim-all", animation(all));
}

void seeds_script()
{
    seed_text("script", "example",
              "# Wait for the menus, press Enter, look, and leave.\n"
              "2000 key_down 0x1c\n2050 key_up 0x1c\n3000 shot menu.png\n3500 quit\n");
    // Covers every event name with its optional fields. The final quit has a time earlier than the
    // lines before it and a trailing comment.
    seed_text("script", "every-event",
              "10 key_down 0x48 ext\n20 key_up 0x48 ext vk=0x26\n30 mouse_move 320 240\n"
              "40 mouse_down left\n50 mouse_up right\n60 joy_axis 1 65535\n70 joy_button 31 1\n"
              "80 focus out\n90 focus in\n5 quit # earlier\n");
}

void seeds_palette_text()
{
    // Header lines, then 256 entries. For i=40 the entry is "40 215 24", since 40*7 = 280 and 280
    // & 255 = 24.
    std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
    for (int i = 0; i < 256; i++)
        text += std::to_string(i) + " " + std::to_string(255 - i) + " " + std::to_string((i * 7) & 255) + "\r\n";
    seed_text("palette_text", "palette", text);
    // A short file with a malformed header, a negative value, a value over 255 and a hex value.
    seed_text("palette_text", "short", "a\nb\nc\n1 2 3\n-4 300 0x10\n");
}

void seeds_trig()
{
    // First byte: table (bits 0-1); bit 2 cuts or repeats the rest to the
    // table's length.
    for (uint8_t table = 0; table < 4; table++) {
        // Bit 2 is set, then 8 bytes of extreme 32-bit values.
        seed("trig", "exact-" + std::to_string(table), {(uint8_t)(table | 4), 0x00, 0x00, 0x00, 0x40, 0xff, 0xff, 0xff, 0x7f});
        // Bit 2 is clear, then only 3 bytes.
        seed("trig", "short-" + std::to_string(table), {table, 1, 2, 3});
    }
}

// The terrain's header: camera tile x and z, altitude, heading, pitch,
// detail, visual range, first post; then post records.
bytes terrain_seed(uint8_t detail, const bytes &records)
{
    // Eight header bytes, of which detail is byte 5.
    bytes b = {32, 32, 8, 40, 0xF0, detail, 6, 0};
    b.insert(b.end(), records.begin(), records.end());
    return b;
}

void seeds_terrain()
{
    // A hill post, a flat diagonal-split post and an untextured one.
    const bytes posts = {0x00, 0x08, 200, 0, 0, 127, 10, 0, 120, 0, 10, 120, 90, 89, 0x40, 5, 0x85, 0,
                         0x00, 0x00, 128, 0, 0, 127, 0, 0, 127, 0, 0, 127, 106, 105, 0x12, 6, 6, 0,
                         0xFF, 0xFF, 255, 127, 127, 127, 127, 127, 127, 128, 128, 128, 134, 133, 0x3F, 127, 100, 0};
    // The same posts are written at every detail from 0 to 4.
    for (uint8_t detail = 0; detail < 5; detail++)
        seed("terrain", "posts-" + std::to_string(detail), terrain_seed(detail, posts));
}

void seeds_terrain_samples(const fs::path &cd)
{
    // Rows of a sample zone's post file.
    std::FILE *f = std::fopen((cd / "korea.wz" / "FXGRDPST.BIN").c_str(), "rb");
    if (f == nullptr)
        return;
    // Four rows of 257 posts, 18 bytes each: 18504 bytes.
    bytes rows(257 * 18 * 4);
    // Skips to row 100, which is 100 * 257 * 18 = 462600 bytes in.
    std::fseek(f, (long)(100 * 257 * 18), SEEK_SET);
    const size_t got = std::fread(rows.data(), 1, rows.size(), f);
    std::fclose(f);
    // A short read keeps what arrived. A file too short for the seek or the read yields no seed.
    rows.resize(got);
    if (!rows.empty())
        seed("terrain", "sample-korea", terrain_seed(3, rows));
}

// A sample file whole; false when it cannot be opened.
bool read_whole(const fs::path &path, bytes &out)
{
    // out is appended to, not cleared. Callers use this to put selector bytes in front of the
    // file.
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back((uint8_t)c);
    std::fclose(f);
    return true;
}

// The shape database's target: a first byte of 0 puts the rest in
// "3DOBJS.BIN", 1 in "OBJTEXT.BIN".
bytes shapedb_seed(uint8_t which, const bytes &file)
{
    // The selector byte, then the file unchanged.
    bytes out{which};
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

void seeds_shapedb()
{
    const char *const source = R"(
shape 1 rotating
lod 5000 2
damaged 2
flags shadow solid
vertex a -10 -10 0
vertex b 10 -10 0
vertex c 10 10 0
vertex e -10 -10 20
vertex f 10 -10 20
normal up 0 0 1
vnormal ve 0 0 1
sub 2 0 0 20
sub 0 5 0 0 90
outline -1 -1 1 -1 1 1
faces
  lit_flat 41 up : e f c
  gouraud 42 up : a/ve b/ve c/ve
  textured 43 44 t2 : a@0,0 b@63,0 c@63,63
  front textured_trans t2 : a@0,0 b@63,0 c@63,63
  split a b c
    flat 40 : a b c
  else
    child 0
  end
  either 0x1
    points 40 : a
  else
    lines 40 : a b c
  end
  select 3 4
  case
    ifstate 2
      flat 41 : a b c
    end
  case
    flat 42 : c b a
  end
end
shape 2 fixed
vertex a -64 -64 0
vertex b 64 -64 0
vertex c 0 64 64
normal up 0 0 1
faces
  lit_flat 50 up : a b c
end
)";
    std::string error;
    // shapec_build compiles the text above into shape data. An empty result means it failed, and
    // the message in error is printed before exiting.
    bytes shapes = shapec_build({source}, 8, &error);
    if (shapes.empty()) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
        std::exit(1);
    }
    seed("shapedb", "shapes", shapedb_seed(0, shapes));
    // Nine 4-byte little-endian slots after a 4-byte header whose first byte is 9, all zero until
    // two are filled below.
    bytes textures(4 + 4 * 9, 0);
    textures[0] = 9;
    for (int k = 0; k < 2; k++) {
        // Each texture starts at the current end. The first is at 40; after its 12 + 4096 bytes,
        // the second is at 4148.
        uint32_t offset = (uint32_t)textures.size();
        for (int b = 0; b < 4; b++)
            textures[4 + 4 * (2 + 6 * k) + b] = (uint8_t)(offset >> (8 * b));
        const uint8_t header[12] = {2};
        textures.insert(textures.end(), header, header + 12);
        // A 64 x 64 texture filled with one colour, 1 for the first and 2 for the second.
        textures.insert(textures.end(), 64 * 64, (uint8_t)(k + 1));
    }
    seed("shapedb", "textures", shapedb_seed(1, textures));
}

// The sample data's shape files, each behind the byte that picks it.
void seed_sample_shapedb(const fs::path &cd)
{
    const char *names[2] = {"3DDATA/3DOBJS.BIN", "3DDATA/OBJTEXT.BIN"};
    for (uint8_t which = 0; which < 2; which++) {
        bytes file;
        // A file that cannot be read is skipped without a message.
        if (read_whole(cd / names[which], file))
            seed("shapedb", std::string("sample-") + (which ? "objtext" : "3dobjs"), shapedb_seed(which, file));
    }
}

// The features' target: a first byte picking the file (0 features, 1 super
// features, 2 star map) and two bytes placing the camera; then the file.
bytes features_seed(uint8_t which, const bytes &file)
{
    // The selector byte, then the two camera bytes 20 and 33.
    bytes out{which, 20, 33};
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

void seeds_features()
{
    // One block: four vertices of every size (the last one far), a polygon
    // of each mode, a polyline, points and a far list.
    const bytes vertices = {4, 0, 0x00, 130, 130, 0x04, 138, 130, 33, 32, 0x0C, 138, 138, 32,
                            32, 31, 32, 0x1C, 130, 138, 32, 32, 32, 33};
    const bytes primitives = {6, 0, 2, 6, 4, 127, 0, 3, 2, 1, 3, 7, 3, 127, 129, 0, 1, 2, 4, 2, 3, 79, 0, 1,
                              3, 5, 3, 3, 79, 1, 2, 3, 1, 5, 2, 11, 0, 2, 0, 6, 2, 28, 1, 3};
    const bytes far = {1, 0, 17, 6, 1, 127, 3, 200};
    // Eight leading bytes, then three little-endian 32-bit offsets.
    bytes file = {1, 0, 0, 0, 8, 0, 0, 0};
    // The offsets come out as 12, 36 and 80, because the vertex list is 24 bytes and the primitive
    // list 44. In file terms the vertices begin at byte 20.
    const uint32_t at[3] = {12, 12 + (uint32_t)vertices.size(), 12 + (uint32_t)(vertices.size() + primitives.size())};
    for (uint32_t offset : at)
        for (int k = 0; k < 4; k++)
            file.push_back((uint8_t)(offset >> (8 * k)));
    for (const bytes *list : {&vertices, &primitives, &far})
        file.insert(file.end(), list->begin(), list->end());
    seed("features", "tile", features_seed(0, file));
    // The star map gets its own 12-byte file.
    seed("features", "stars", features_seed(2, {0, 32, 62, 40, 1, 30, 60, 44, 4, 40, 50, 60}));
}

void seed_sample_features(const fs::path &cd)
{
    const char *names[3] = {"korea.wz/FEATURES.BIN", "korea.wz/SUPER.BIN", "korea.wz/STARMAP.BIN"};
    for (uint8_t which = 0; which < 3; which++) {
        bytes file;
        // The selector byte is the index into names, so the seeds are named sample-0 to sample-2.
        if (read_whole(cd / names[which], file))
            seed("features", std::string("sample-") + std::to_string(which), features_seed(which, file));
    }
    // A block file and its layer file, read as they are.
    const char *layers[2][2] = {{"korea.wz/FEATURES.BIN", "korea.wz/FEATURE1.LYR"},
                                {"korea.wz/SUPER.BIN", "korea.wz/SUPER1.LYR"}};
    for (uint8_t k = 0; k < 2; k++) {
        bytes blocks, layer;
        if (!read_whole(cd / layers[k][0], blocks) || !read_whole(cd / layers[k][1], layer))
            continue;
        bytes file;
        // The block file's length comes first so the target can split the two files. These seeds
        // use selectors 3 and 4.
        put_le32(file, (uint32_t)blocks.size());
        file.insert(file.end(), blocks.begin(), blocks.end());
        file.insert(file.end(), layer.begin(), layer.end());
        seed("features", std::string("sample-layer-") + std::to_string(k), features_seed((uint8_t)(3 + k), file));
    }
}

// The ground objects' target: byte 0 counts (cell, offset) pairs, the
// bytes after them follow the 16384-byte offset table (at offset 16384);
// with bit 7 set the rest is the whole file.
void seeds_gndobjs()
{
    // One object: six little-endian 16-bit words, 12 bytes, whose fifth is always zero.
    auto entry = [](bytes &out, uint16_t shape, uint16_t x, uint16_t z, uint16_t heading, uint16_t flags) {
        for (uint16_t w : {shape, x, z, heading, (uint16_t)0, flags}) {
            out.push_back((uint8_t)w);
            out.push_back((uint8_t)(w >> 8));
        }
    };
    bytes compact{2};
    // Cell numbers are row * 64 + column: 2079 and 383.
    for (uint16_t cell : {(uint16_t)(32 * 64 + 31), (uint16_t)(5 * 64 + 63)}) {
        // The first cell's list sits at 16384. The second follows it: the first list's 2-byte
        // count and three 12-byte objects, so 16384 + 2 + 36 = 16422.
        const uint32_t offset = cell == 5 * 64 + 63 ? 16384 + 2 + 3 * 12 : 16384;
        compact.push_back((uint8_t)cell);
        compact.push_back((uint8_t)(cell >> 8));
        for (int b = 0; b < 4; b++)
            compact.push_back((uint8_t)(offset >> (8 * b)));
    }
    // A 16-bit object count of 3, then the first cell's objects.
    compact.insert(compact.end(), {3, 0});
    entry(compact, 1, 0x2000, 0x3F00, 0x4000, 1 << 1);
    entry(compact, 2, 0x2100, 0x3F00, 0, 3 << 1);
    entry(compact, 3, 0x2200, 0x3F00, 0x8000, 0x2000 | 2 << 1);
    compact.insert(compact.end(), {1, 0});
    // The second cell's single object uses 0x3FFF and 0xFFFF values.
    entry(compact, 1, 0x3FFF, 0x3FFF, 0xFFFF, 2 << 1);
    seed("gndobjs", "two-cells", compact);
    bytes whole{0x80};
    // Bit 7 is set, then the whole 16384-byte table of 4-byte offsets, all zero except entry 100.
    whole.resize(1 + 16384, 0);
    whole[1 + 4 * 100] = 0x00;
    // Entry 100 becomes 00 40 00 00, which is 16384, pointing just past the table where the
    // one-object list is appended.
    whole[1 + 4 * 100 + 1] = 0x40; // offset 16384
    whole.insert(whole.end(), {1, 0});
    entry(whole, 1, 0x100, 0x100, 0x1234, 1 << 1);
    seed("gndobjs", "whole-file", whole);
}

} // namespace

// Mission files written here by hand: a data file of every kind of line, a
// list file of two records, and small payload files.
void seeds_missions()
{
    // Covers each heading at least once. Two waypoint lines differ in their field count, a :TASK
    // follows :EOF, and the weapon lines have varied values.
    seed_text("missions_data", "every-line",
              "# one of each\n:TASK\n:USER TASK\n:SIDE\n1\n:TASK TYPE\n3\n:BATTLE CELL\n2\n:DRONE\n"
              ":FORMATION TYPE\n4\n:KILL FAILURE\n:KILL SUCCESS\n:KILL OUTSTANDING\n:LASER DESIGNATED\n"
              ":START WAYPOINT\n1\n:WAYPOINT\n1,1000,2000,300,0,400,0,0,0,1,2,0,0,0,0,0,0,0,0\n"
              "2,3000,4000,300,0,400,0,0,0,0,0,0,0,0,0,0,0,0\n:DRONE START\n1,2,3,4,5,6,7\n:DRONE CARGO\n1\n"
              ":DRONE ONBOARD\n2\n:DRONE NOTIFY\n3\n:DRONE EXPLODE\n1\n:DRONE UNARMED\n1\n"
              ":WEAPON\n5,1,1\n6,9,2\n10,20,1\n3,7,9\n:GUN\n500\n:GAMEPLAY\n:GAMEPLAY SIDES\n1,2 2\n"
              ":GAMEPLAY AAA\n4194560,8389120\n:GAMEPLAY KEEP\n100,100\n:WIND DIRECTION\n270\n:WIND SPEED\n9\n"
              ":WEATHER CONDITION\n2\n:TIME\n8:5\n:LASER TIMEOUT\n30\n:INFINITE WEAPONS\n1\n:FAILURE COUNT\n1\n"
              ":SUCCESS COUNT\n2\n:OUTSTANDING COUNT\n3\n:HUMANS LOADED COUNT\n4\n:HUMANS DEPLOYED COUNT\n5\n"
              ":DESTROY\n5,6\n:EOF\n:TASK\n");
    // CRLF line endings and no final newline or :EOF.
    seed_text("missions_data", "crlf-no-end", ":TASK\r\n:SIDE\r\n2\r\n:TIME\r\n23:59");
    bytes list;
    auto word = [&list](int32_t v) {
        for (int i = 0; i < 4; i++)
            list.push_back((uint8_t)((uint32_t)v >> (8 * i)));
    };
    auto text = [&list](const std::string &t) { list.insert(list.end(), t.begin(), t.end()); };
    const std::string txt = ":TITLE\nStrike\n:DESCRIPTION\nOne\n:PARA\nTwo\n:BRIEFING\nGo\n:SUCCESS\nWell\n";
    const std::string mis = ":GAME FLOW\n4\n:WAR ZONE\n2\n:CAMPAIGN LEVEL\n3\n:EOF\n";
    // Two records, numbered 4 and 30, each holding the text and the mission file, each behind its
    // 32-bit length.
    for (int32_t number : {4, 30}) {
        word(number);
        word((int32_t)txt.size());
        text(txt);
        word((int32_t)mis.size());
        text(mis);
    }
    // -1 ends the list.
    word(-1);
    seed("missions_list", "two-records", list);
    // The payload target's seeds: a pylon file and a weapon file, with field values on shared
    // lines.
    seed_text("payload", "pylon",
              ":PylonFile\n:PylonId 1 :PylonWpnsQty 1 :PylonX 60 :PylonY 250 :PylonMaxWpns 3 :PylonReflection 6\n"
              ":PylonWpnSet 0 1 1 0 0 3 3 2 1 3 3 1 1 1 1 0 0 0 3 3 0 0 0 0 0 0 :PylonWgtLmt 3000 :PylonActWgt 0\n"
              ":PylonSalvoSize 1 :MultiWpnsPosns 4 1 2 0 1 2 0 1 2 3 0 1 2 3 4 0 1 2 3 4 5\n:EndFile\n");
    seed_text("payload", "wpn",
              ":WpnFile\n:WpnId 9 :WpnWeight 500 :WpnDescription <Mk 82 500 lb general purpose bomb>\n"
              ":WpnShortDesc <Mk 82> :WpnSalvoSize 2\n:WpnId 26 :WpnDescription <None>\n:EndFile\n");
}

// The UI text files' target: a byte of flags, the length of a heading key
// and the key, then the file.
void seeds_ui_text()
{
    // Both the #MAIN heading and the longer #MAINTAIN heading share the key "MAIN".
    const std::string help = "intro\r\n#MAIN\r\nfirst line of the main part\r\nsecond\r\n#MAINTAIN\r\nother\r\n#END\r\n";
    // Flags 0x06 and a key length of 0, so no key follows.
    bytes whole = {0x06, 0};
    whole.insert(whole.end(), help.begin(), help.end());
    seed("ui_text", "whole", whole);
    // Flags 0x07 and the 4-byte key "MAIN".
    bytes section = {0x07, 4, 'M', 'A', 'I', 'N'};
    section.insert(section.end(), help.begin(), help.end());
    seed("ui_text", "section", section);
}

// The mission text and header pair's target: the text file's length, the
// text file, the header file.
bytes missions_text_seed(const bytes &text, const bytes &header)
{
    bytes out;
    // 32-bit little-endian length, so the target can tell where the text ends and the header
    // begins.
    put_le32(out, (uint32_t)text.size());
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), header.begin(), header.end());
    return out;
}

// The sample data's movement files, UI texts, mission pairs and
// fixed-size tables, each in its target's form.
void seed_sample_files(const fs::path &cd)
{
    seed_samples("rot", cd / "3DDATA", ".rot");
    for (const char *name : {"uidemo.txt"}) {
        // Pre-filled with the flag and zero key length; read_whole appends the file after them.
        bytes file{0x06, 0};
        if (read_whole(cd / "uidata" / name, file))
            seed("ui_text", std::string("sample-") + name, file);
    }
    for (const char *base : {"CYPUSC01", "CYPUSC02", "ISRALC01"}) {
        bytes text, header;
        // A pair is seeded only when both its .txt and .mis files can be read.
        if (read_whole(cd / "missdata" / (std::string(base) + ".txt"), text) &&
            read_whole(cd / "missdata" / (std::string(base) + ".mis"), header))
            seed("missions_text", std::string("sample-") + base, missions_text_seed(text, header));
    }
    // In the tables target's order of files.
    const char *tables[] = {"israel.wz/TERRTEXT.BMP", "israel.wz/TEXT64.RAW", "israel.wz/TEXT64SP.RAW",
                            "3DDATA/TERRTEXT.CMP",    "israel.wz/TERRAIN.RGB", "israel.wz/TERRCOLS.BIN",
                            "3DDATA/3DPAL.RGB",       "3DDATA/CLEAR.RGB",     "3DDATA/OVERCAST.RGB",
                            "3DDATA/ABOVE.RGB",       "israel.wz/FOG.RGB",    "israel.wz/FOGDULL.RGB",
                            "israel.wz/GLASS.CMP",    "COCKPITS/COCKPITS.RGB"};
    // 14 tables. Each seed starts with its index k, so the byte and the file stay paired only
    // while this list keeps the target's order.
    for (uint8_t k = 0; k < sizeof tables / sizeof tables[0]; k++) {
        bytes file{k};
        if (read_whole(cd / tables[k], file))
            seed("tables", std::string("sample-") + std::to_string(k), file);
    }
}

// Sound sample blocks written here by hand: the full set's layout (a total,
// then row records and the -1 end) and the minimal set's (no total).
void seeds_sampblk()
{
    bytes block;
    auto word = [&block](int32_t v) {
        for (int i = 0; i < 4; i++)
            block.push_back((uint8_t)((uint32_t)v >> (8 * i)));
    };
    word(10);
    word(0);
    // The 8 marks how many bytes follow, here 8 bytes of 0x80. The later 2 is followed by 2 bytes.
    word(8);
    block.insert(block.end(), 8, 0x80);
    word(3);
    word(2);
    block.insert(block.end(), {0x70, 0x90});
    word(-1);
    seed("sampblk", "maximal-two-rows", block);
    // The lambda keeps appending to block, so it is emptied before the second seed.
    block.clear();
    word(44);
    word(4);
    block.insert(block.end(), {0x80, 0xff, 0x00, 0x80});
    word(-1);
    seed("sampblk", "minimal-one-row", block);
}

int main(int argc, char **argv)
{
    // Exit status 2 for bad usage, distinct from the 1 used for write failures.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: fuzz_seeds CORPUS [SAMPLE_DATA]\n");
        return 2;
    }
    // Must be set before any seed is written, since seed and seed_samples build paths from it.
    corpus = argv[1];
    seeds_loadgfx();
    seeds_prefs();
    seeds_secure();
    seeds_netmsg();
    seeds_apser();
    seeds_startup_text();
    seeds_movie();
    seeds_codec();
    seeds_frames();
    seeds_script();
    seeds_palette_text();
    seeds_trig();
    seeds_terrain();
    seeds_shapedb();
    seeds_missions();
    seeds_features();
    seeds_gndobjs();
    seeds_airfield();
    seeds_sampblk();
    seeds_ui_text();
    // The 44 (0x2c) is the length of the text part: 7 + 7 + 13 + 4 + 10 + 3 bytes, up to and
    // including "Go\n". The header file follows.
    seed_text("missions_text", "pair",
              std::string("\x2c\0\0\0", 4) + ":TITLE\nStrike\n:DESCRIPTION\nOne\n:BRIEFING\nGo\n" +
                  ":GAME FLOW\n4\n:WAR ZONE\n2\n:CAMPAIGN LEVEL\n3\n:EOF\n");
    for (const char *line : {"help", "help threat", "lines 24", "text colour 35", "threat volume 200",
                             "credits multi", "language italian", "version", "goodbye seashore"}) {
        std::string name = line;
        for (char &c : name)
            c = c == ' ' ? '-' : c;
        seed_text("msgcmd", name, line);
    }
    // Sample seeds are added only when a folder is given. Missing folders or files just produce
    // fewer seeds.
    if (argc == 3) {
        seed_sample_files(argv[2]);
        fs::path cd = argv[2];
        seed_samples("loadgfx", cd / "uidata", ".lbm");
        seed_samples("movie", cd / "anims", ".rpl");
        seeds_terrain_samples(cd);
        seed_sample_shapedb(cd);
        seed_samples("missions_data", cd / "missdata", ".dta");
        seed_samples("missions_list", cd / "missdata", ".blk");
        seed_samples("payload", cd / "menuscrn", ".dat");
        seed_sample_features(cd);
    }
    // The total includes both hand-made seeds and sample copies.
    std::printf("fuzz_seeds: %d seeds in %s\n", written, corpus.c_str());
    return 0;
}
