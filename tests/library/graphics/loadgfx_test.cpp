/*
 * Tests the picture loader by writing IFF PBM files built with the iff_pbm helpers into a
 * temporary directory and loading them back. picture_load allocates the pixels when given a null
 * pointer, and those must be released with memory_free; picture_load_into decodes into a caller's
 * buffer of a given size. picture_read_iff keeps the raw chunks in an iff_picture_copy that
 * iff_decode_body decodes later. Cases cover raw and packed bodies, odd widths, cropping, unknown
 * chunks, truncated files, lengths larger than the file, and the fatal exits for bad files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "library/debug/fatal.h"
#include "library/graphics/loadgfx.h"
#include "library/system/memory.h"
#include "support/tempdir.h"
#include "tools/datakit/iff_pbm.h"

namespace {
using iff_pbm::bytes;

// Writes a whole byte vector to a file in the current directory, which the tests first set to a
// temporary one.
void write_file(const char *name, const bytes &data)
{
    std::FILE *f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

// Pixel values rise in steps of five columns and change with each row; up to column 100 an x % 3
// term breaks up repeats, while beyond it runs of five equal bytes give the packed encoder repeat
// runs to use.
bytes test_pixels(int width, int height)
{
    bytes p((size_t)width * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            p[(size_t)y * width + x] = (uint8_t)((x / 5) * 3 + y * 17 + (x > 100 ? 0 : x % 3));
    return p;
}

// A full 256-colour palette, 768 bytes, of i * 5 truncated to a byte, so every entry can be told
// apart from zeroed or untouched memory.
bytes test_palette()
{
    bytes p(768);
    for (int i = 0; i < 768; i++)
        p[i] = (uint8_t)(i * 5);
    return p;
}

// The tail of every expected fatal message, written as a regular expression, so parentheses and
// backslashes are escaped.
const char *const PATH = "\\(\\\\library\\\\graphics\\\\loadgfx:";
} // namespace

TEST(IffLoad, RoundTripsRawAndPacked)
{
    test_enter_temp_dir();
    for (bool packed : {false, true}) {
        // Odd and even widths, since a PBM row is padded to an even length, plus 300, which is
        // wide enough for long runs.
        for (int width : {1, 2, 7, 8, 33, 300}) {
            const int height = 5;
            const bytes pixels = test_pixels(width, height);
            write_file("pic.lbm", iff_pbm::picture(width, height, pixels, test_palette(), packed));
            uint8_t *out = nullptr;
            int32_t w = -1, h = -1;
            uint8_t palette[768];
            // With out null, the loader allocates the pixels and returns 1, reporting the size
            // through w and h.
            ASSERT_EQ(picture_load("pic.lbm", &out, &w, &h, 0, palette), 1);
            EXPECT_EQ(w, width);
            EXPECT_EQ(h, height);
            EXPECT_EQ(bytes(out, out + pixels.size()), pixels) << width << " packed " << packed;
            EXPECT_EQ(bytes(palette, palette + 768), test_palette());
            memory_free(out, "test", 0);
        }
    }
}

TEST(IffLoad, CropsToTheDestinationAndLeavesTheRestAlone)
{
    test_enter_temp_dir();
    const int width = 9, height = 6;
    const bytes pixels = test_pixels(width, height);
    for (bool packed : {false, true}) {
        write_file("pic.lbm", iff_pbm::picture(width, height, pixels, test_palette(), packed));
        uint8_t small[4 * 3];
        // A 4-by-3 destination takes only the top-left corner of the 9-by-6 picture.
        ASSERT_EQ(picture_load_into("pic.lbm", small, 4, 3, 0, nullptr), 1);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++)
                EXPECT_EQ(small[y * 4 + x], pixels[y * width + x]);
        // A destination larger than the picture keeps its own bytes outside
        // it, except that a packed body also stores each row's pad byte.
        bytes large(12 * 8, 0xee);
        ASSERT_EQ(picture_load_into("pic.lbm", large.data(), 12, 8, 0, nullptr), 1);
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 12; x++) {
                int want = (x < width && y < height) ? pixels[y * width + x] : 0xee;
                if (packed && x == width && y < height)
                    want = 0;
                EXPECT_EQ(large[y * 12 + x], want) << x << "," << y << " packed " << packed;
            }
    }
    // A null destination makes picture_load_into answer 0.
    EXPECT_EQ(picture_load_into("pic.lbm", nullptr, 4, 3, 0, nullptr), 0);
}

TEST(IffLoad, AGivenPixelPointerOnlyReportsTheSize)
{
    test_enter_temp_dir();
    write_file("pic.lbm", iff_pbm::picture(3, 2, test_pixels(3, 2), test_palette(), true));
    uint8_t mine[4] = {1, 2, 3, 4};
    uint8_t *out = mine;
    int32_t w = 0, h = 0;
    // out already points at caller memory, so only w and h are filled; mine keeps its bytes and
    // out its address.
    EXPECT_EQ(picture_load("pic.lbm", &out, &w, &h, 0, nullptr), 1);
    EXPECT_EQ(out, mine);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(mine[0], 1);
}

TEST(IffLoad, SkipsUnknownChunksWithTheirPadAndObeysTheMinus128Code)
{
    test_enter_temp_dir();
    // Body rows of width 5 (row length 6): a no-op code between every run.
    bytes body = {0x80, 0x01, 10, 11, 0x80, 0xfe, 12, 0x80, 0x00, 13,  // 10 11 12 12 12 13
                  0xfb, 14, 0x80};                                        // 14 x 6
    bytes cmap = test_palette();
    cmap.resize(900, 7); // longer than 768: the first 768 bytes are taken
    // ANNO and TINY have odd lengths, so each is followed by a pad byte that must also be skipped
    // to find the next chunk.
    write_file("pic.lbm", iff_pbm::form({iff_pbm::chunk("ANNO", {'a', 'b', 'c'}),
                                         iff_pbm::chunk("BMHD", iff_pbm::bmhd(5, 2, 1)),
                                         iff_pbm::chunk("DPPS", {1}), iff_pbm::chunk("CMAP", cmap),
                                         iff_pbm::chunk("TINY", {9, 9, 9, 9, 9}), iff_pbm::chunk("BODY", body)}));
    uint8_t *out = nullptr;
    int32_t w, h;
    uint8_t palette[768];
    ASSERT_EQ(picture_load("pic.lbm", &out, &w, &h, 0, palette), 1);
    const bytes want = {10, 11, 12, 12, 12, 14, 14, 14, 14, 14};
    EXPECT_EQ(bytes(out, out + 10), want);
    EXPECT_EQ(bytes(palette, palette + 768), test_palette());
    memory_free(out, "test", 0);
}

TEST(IffLoad, NoBodyAnswersZeroAndChangesNothing)
{
    test_enter_temp_dir();
    write_file("pic.lbm", iff_pbm::form({iff_pbm::chunk("BMHD", iff_pbm::bmhd(2, 2, 0))}));
    uint8_t mine[4] = {5, 5, 5, 5};
    // Without a BODY chunk the call answers 0 and leaves the destination as it was.
    EXPECT_EQ(picture_load_into("pic.lbm", mine, 2, 2, 0, nullptr), 0);
    EXPECT_EQ(mine[3], 5);
}

// Files cut short or lying about their lengths: the loader reads only what
// the file holds (the sanitizers catch any read past it).
TEST(IffLoad, TruncatedFilesAreReadOnlyAsFarAsTheyGo)
{
    test_enter_temp_dir();
    const int width = 7, height = 4;
    const bytes pixels = test_pixels(width, height);
    struct cut_case {
        const char *what;
        bool packed;
        size_t cut; // bytes removed from the end
        int full_rows;
    };
    const cut_case cases[] = {
        {"raw body short by one row and a half", false, 12, 2},
        {"raw body short by its last pixel and pad", false, 2, 3},
        {"packed body short in a literal run", true, 3, 3},
        {"whole body missing", false, 32, 0},
    };
    for (const cut_case &c : cases) {
        bytes file = iff_pbm::picture(width, height, pixels, test_palette(), c.packed);
        file.resize(file.size() - c.cut);
        write_file("cut.lbm", file);
        bytes out(width * height, 0xee);
        EXPECT_EQ(picture_load_into("cut.lbm", out.data(), width, height, 0, nullptr), 1) << c.what;
        for (int y = 0; y < c.full_rows; y++)
            for (int x = 0; x < width; x++)
                EXPECT_EQ(out[y * width + x], pixels[y * width + x]) << c.what;
        // The final pixel is never in the file in any case, so it keeps the 0xee fill.
        EXPECT_EQ(out.back(), 0xee) << c.what;
    }
}

TEST(IffLoad, LengthsBeyondTheFileAreCut)
{
    test_enter_temp_dir();
    // Chunk and form lengths far beyond the file, a short CMAP, a packed
    // repeat code as the very last byte, and a literal run that runs out.
    bytes cmap(30, 200);
    bytes file = iff_pbm::form({iff_pbm::chunk("BMHD", iff_pbm::bmhd(4, 2, 1)), iff_pbm::chunk("CMAP", cmap),
                                iff_pbm::chunk("BODY", {0x7f, 1, 2, 3, 4, 5, 6, 0xf0})});
    // IFF lengths are big-endian, so byte 4 is the high byte of the FORM length, which makes it at
    // least 0x7f000000.
    file[4] = 0x7f;                         // form length
    // The BODY length field sits in the four bytes before its 8 data bytes; its high byte set to
    // 0x40 claims far more data than the file holds.
    file[file.size() - 8 - 4] = 0x40;       // BODY length
    write_file("lie.lbm", file);
    bytes out(8, 0xee);
    uint8_t palette[768];
    std::memset(palette, 0x55, sizeof palette);
    ASSERT_EQ(picture_load_into("lie.lbm", out.data(), 4, 2, 0, palette), 1);
    // 0x7f starts a 128-byte literal run, which is cut to the seven bytes left in the file, so
    // 0xf0 lands as a pixel and the eighth pixel keeps 0xee.
    EXPECT_EQ(bytes(out.begin(), out.end()), (bytes{1, 2, 3, 4, 5, 6, 0xf0, 0xee}));
    // The 30-byte CMAP fills the first 30 palette bytes, and the rest is zeroed over the 0x55
    // fill.
    EXPECT_EQ(palette[29], 200);
    EXPECT_EQ(palette[30], 0); // the colours the file lacks are black
    EXPECT_EQ(palette[767], 0);

    bytes huge = iff_pbm::form({iff_pbm::chunk("BMHD", iff_pbm::bmhd(4, 2, 0)),
                                iff_pbm::chunk("BODY", {1, 2, 3, 4})});
    // The high byte of the BODY length is set to 0xff, and the four body bytes are still read.
    huge[huge.size() - 4 - 4] = 0xff; // a BODY length of 0xff000004
    write_file("huge.lbm", huge);
    EXPECT_EQ(picture_load_into("huge.lbm", out.data(), 4, 2, 0, nullptr), 1);
    EXPECT_EQ(out[3], 4);
}

TEST(IffLoadDeath, BadFilesGetTheirFatalMessages)
{
    // Each EXPECT_EXIT runs the loader in a child process; a bad file exits with code 10 after
    // printing its FATAL message.
    debug_init();
    test_enter_temp_dir();
    uint8_t *out = nullptr;
    EXPECT_EXIT(picture_load("missing.lbm", &out, nullptr, nullptr, 0, nullptr), testing::ExitedWithCode(10),
                std::string("FATAL \\*\\*\\* File doesn't exist, missing.lbm ") + PATH);
    write_file("short.lbm", {'F', 'O', 'R'});
    EXPECT_EXIT(picture_load("short.lbm", &out, nullptr, nullptr, 0, nullptr), testing::ExitedWithCode(10),
                std::string("FATAL \\*\\*\\* Not a FORM File ") + PATH);
    write_file("ilbm.lbm", {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'I', 'L', 'B', 'M'});
    EXPECT_EXIT(picture_load("ilbm.lbm", &out, nullptr, nullptr, 0, nullptr), testing::ExitedWithCode(10),
                std::string("FATAL \\*\\*\\* Not a PBM File ") + PATH);
    // The form type has only three bytes, PBM, so the file ends before a full type can be read.
    write_file("noform.lbm", {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'P', 'B', 'M'});
    EXPECT_EXIT(picture_load("noform.lbm", &out, nullptr, nullptr, 0, nullptr), testing::ExitedWithCode(10),
                std::string("FATAL \\*\\*\\* Not a PBM File ") + PATH);
    // A 65535-by-65535 picture asks for more memory than the allocator gives, which ends in the
    // malloc failure message.
    write_file("big.lbm", iff_pbm::form({iff_pbm::chunk("BMHD", iff_pbm::bmhd(65535, 65535, 1)),
                                         iff_pbm::chunk("BODY", {0})}));
    EXPECT_EXIT(picture_load("big.lbm", &out, nullptr, nullptr, 0, nullptr), testing::ExitedWithCode(10),
                std::string("FATAL \\*\\*\\* could not malloc memory  ") + PATH);
    iff_picture_copy copy{};
    // This entry point puts the file name into the message ahead of the reason.
    EXPECT_EXIT(picture_read_iff("ilbm.lbm", &copy), testing::ExitedWithCode(10),
                std::string("FATAL \\*\\*\\* ilbm.lbm Not a PBM File ") + PATH);
}

TEST(IffRead, KeepsTheRawChunks)
{
    test_enter_temp_dir();
    iff_picture_copy copy{};
    // A missing file answers 0 here instead of ending the program.
    EXPECT_EQ(picture_read_iff("missing.lbm", &copy), 0);
    const bytes pixels = test_pixels(5, 3);
    bytes cmap(9, 4);
    write_file("pic.lbm", iff_pbm::form({iff_pbm::chunk("BMHD", iff_pbm::bmhd(5, 3, 1)),
                                         iff_pbm::chunk("CMAP", cmap),
                                         iff_pbm::chunk("BODY", iff_pbm::body(5, 3, pixels, true))}));
    ASSERT_EQ(picture_read_iff("pic.lbm", &copy), 1);
    EXPECT_EQ(copy.width, 5);
    EXPECT_EQ(copy.height, 3);
    // Width 5 is odd, so each row stores a pad byte; iff_decode_body below therefore decodes into
    // a 6-by-4 buffer and only the 5-by-3 picture area is compared.
    EXPECT_EQ(copy.odd_width, 1);
    EXPECT_EQ(copy.compression, 1);
    // The 9-byte CMAP is kept together with its pad byte, giving a length of 10.
    EXPECT_EQ(copy.palette_length, 10u); // the chunk with its pad byte
    bytes decoded(6 * 4, 0);
    iff_decode_body(copy.body, copy.body_length, copy.width, copy.height, copy.compression, decoded.data(), 6, 4);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 5; x++)
            EXPECT_EQ(decoded[y * 6 + x], pixels[y * 5 + x]);
    // Reading again replaces the copies; a picture without a palette or a
    // body leaves none of the old ones behind.
    ASSERT_EQ(picture_read_iff("pic.lbm", &copy), 1);
    write_file("bare.lbm", iff_pbm::form({iff_pbm::chunk("BMHD", iff_pbm::bmhd(2, 2, 0))}));
    ASSERT_EQ(picture_read_iff("bare.lbm", &copy), 1);
    EXPECT_EQ(copy.width, 2);
    EXPECT_EQ(copy.palette, nullptr);
    EXPECT_EQ(copy.palette_length, 0u);
    EXPECT_EQ(copy.body, nullptr);
    EXPECT_EQ(copy.body_length, 0u);
    EXPECT_EQ(picture_read_iff("missing.lbm", &copy), 0);
    EXPECT_EQ(copy.width, 2) << "a missing file changes nothing";
}
