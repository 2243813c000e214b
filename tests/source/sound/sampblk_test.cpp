// The sample blocks: the datakit's blocks load, a missing block is rebuilt to
// the same bytes, a bad block is fatal, and a folder that cannot take a block
// still gets its samples.
#include "sound_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/sound/channel.h"
#include "library/sound/dsound.h"
#include "library/system/memory.h"
#include "source/sound/sampblk.h"
#include "source/sound/sound.h"
#include "support/tempdir.h"
#include "support/text_file.h"

namespace fs = std::filesystem;
using testing::ExitedWithCode;

namespace {

// Reads a whole file into memory. A file that cannot be opened reads as no bytes at all.
std::vector<uint8_t> read_bytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path &path, const std::vector<uint8_t> &bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
}

// Appends v as four bytes with the lowest byte first, the word layout the sample blocks use.
void put32(std::vector<uint8_t> &out, int32_t v)
{
    for (int i = 0; i < 4; i++)
        out.push_back((uint8_t)((uint32_t)v >> (8 * i)));
}

// The build's sample data, as the test process found it.
fs::path sample_cd()
{
    // The path is read once, on the first call in SetUp, before any test points Z44_CD at another
    // folder, so it keeps the build's data path.
    static const fs::path cd = std::getenv("Z44_CD");
    return cd;
}

// The table's name for the row, with backslashes turned into forward slashes so it can be used as
// a path on disk.
std::string disk_name(int32_t row)
{
    std::string name = sound_sample_table[row].name;
    for (char &c : name)
        if (c == '\\')
            c = '/';
    return name;
}

// The CD root the file layer found, forgotten: the next cd_find_drive looks
// at $Z44_CD again (it keeps a root that still holds the marker).
void forget_cd()
{
    memory_free(cd_root, "sampblk_test", 0);
    cd_root = nullptr;
}

// work is the test's temporary directory, where the loader writes the blocks it rebuilds. TearDown
// points Z44_CD back at the build's data, forgets the CD root and restores effects level 0, so the
// next test finds the normal data.
class SampleBlocks : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        debug_init();
        sample_cd();
        work = test_enter_temp_dir();
    }
    // Each test starts and ends on the build's sample data.
    void TearDown() override
    {
        SoundTest::TearDown();
        setenv("Z44_CD", sample_cd().c_str(), 1);
        forget_cd();
        sound_effects_level = 0;
    }
    // A CD holding only its marker.
    void use_empty_cd()
    {
        // The CD folder sits beside work, not inside it, so nothing the loader writes into work
        // can be mistaken for a file on the CD.
        fs::path cd = work + "-empty-cd";
        test_write_text(cd / "z44.rop", "marker");
        setenv("Z44_CD", cd.c_str(), 1);
        forget_cd();
        cd_find_drive("z44.rop");
    }
    // A CD of its own holding the sample files of the sample data, without
    // the blocks.
    void use_cd_without_blocks()
    {
        // Only the rows' sample files are copied, so the loader has to build the blocks itself.
        fs::path cd = work + "-cd";
        fs::create_directories(cd / "sound");
        test_write_text(cd / "z44.rop", "marker");
        for (int32_t row = 0; row < SOUND_SAMPLE_COUNT; row++)
            fs::copy_file(sample_cd() / disk_name(row), cd / disk_name(row));
        setenv("Z44_CD", cd.c_str(), 1);
        forget_cd();
        cd_find_drive("z44.rop");
    }
    std::string work;
};

} // namespace

// The table has SOUND_SAMPLE_COUNT rows and ends with a row whose name is null. Every rate is
// 22050 or 11025. The counts of fast rows, looping rows and rows in the minimal set are fixed, and
// row 44 is in the minimal set while row 45 is not.
TEST(SampleTable, RowsNameTheirFilesRatesAndLoops)
{
    struct row {
        int32_t row;
        const char *name;
    };
    const row names[] = {{0, "sound\\Z44ENG.raw"},    {25, "sound\\WRNG1.raw"},    {48, "sound\\EJECT.raw"},
                         {49, "sound\\gndc0001.raw"}, {51, "sound\\CHAT0001.raw"}, {130, "sound\\CHAT0080.raw"},
                         {131, "sound\\drone001.raw"}, {159, "sound\\drone029.raw"}, {160, "sound\\drone032.raw"},
                         {164, "sound\\drone036.raw"}, {165, "sound\\call0001.RAW"}, {184, "sound\\call0020.RAW"},
                         {185, "sound\\TPLR0021.RAW"}, {194, "sound\\TPLR0030.RAW"}, {195, "sound\\vms00001.RAW"},
                         {200, "sound\\vms00006.RAW"}, {201, "sound\\gndc0003.RAW"}, {206, "sound\\gndc0008.RAW"}};
    for (const row &r : names)
        EXPECT_STREQ(sound_sample_table[r.row].name, r.name);
    EXPECT_EQ(sound_sample_table[SOUND_SAMPLE_COUNT].name, nullptr);
    int32_t fast = 0, looping = 0, minimal = 0;
    for (int32_t r = 0; r < SOUND_SAMPLE_COUNT; r++) {
        fast += sound_sample_table[r].rate == 22050;
        looping += sound_sample_table[r].loop;
        minimal += sound_sample_table[r].effects_set;
        EXPECT_TRUE(sound_sample_table[r].rate == 22050 || sound_sample_table[r].rate == 11025);
    }
    EXPECT_EQ(fast, 8);
    EXPECT_EQ(looping, 12);
    EXPECT_EQ(minimal, 45);
    EXPECT_EQ(sound_sample_table[44].rate, 22050);
    EXPECT_EQ(sound_sample_table[39].loop, 1);
    EXPECT_EQ(sound_sample_table[44].effects_set, 1);
    EXPECT_EQ(sound_sample_table[45].effects_set, 0);
}

// Loads every row from the data's blocks. Each buffer's length matches its file's size and its
// frequency matches the row's rate. Playing a row for length / rate + 0.05 s outlasts it; for
// example, 11025 bytes at 11025 take 1.05 s. After that, only looping rows are still playing.
// Freeing the samples returns the buffer count to what it was before.
TEST_F(SampleBlocks, TheDatakitsBlockGivesEveryRowItsLengthRateAndLoop)
{
    const uint32_t buffers_before = audio_buffer_count();
    cd_find_drive("z44.rop");
    sound_load_samples();
    ASSERT_EQ(samples_loaded, 1);
    for (int32_t row = 0; row < SOUND_SAMPLE_COUNT; row++) {
        const sound_sample &s = sound_sample_table[row];
        ASSERT_NE(s.buffer, nullptr) << row;
        EXPECT_EQ(s.length, file_size_by_name(s.name)) << row;
        EXPECT_EQ(audio_buffer_get_frequency(s.buffer), (uint32_t)s.rate) << row;
        int32_t c = sound_play(row, SOUND_CLASS_ONE_SHOT, 10, SOUND_PAN_CENTRE);
        ASSERT_GE(c, 0);
        play_for((double)s.length / s.rate + 0.05);
        EXPECT_EQ(sound_channel_status(c) == SOUND_PLAYING, s.loop == 1) << row << ": only loops play on";
        sound_stop(c);
    }
    EXPECT_FALSE(fs::exists(fs::path(work) / "sound")) << "nothing written";
    sound_free_samples();
    EXPECT_EQ(samples_loaded, 0);
    EXPECT_EQ(audio_buffer_count(), buffers_before) << "every buffer the samples took is freed";
}

// With no blocks on the CD, the loader rebuilds maximal.blk into work with the same bytes as the
// data's block and leaves no .new file behind. At effects level 1, sound_load_samples loads
// nothing, and sound_load_minimal builds minimal.blk and loads only the rows in the minimal set.
TEST_F(SampleBlocks, AMissingBlockIsRebuiltToTheDatakitsBytes)
{
    use_cd_without_blocks();
    fs::create_directories(fs::path(work) / "sound");
    sound_load_samples();
    ASSERT_EQ(samples_loaded, 1);
    EXPECT_EQ(read_bytes(fs::path(work) / "sound/maximal.blk"), read_bytes(sample_cd() / "sound/maximal.blk"));
    EXPECT_FALSE(fs::exists(fs::path(work) / "sound/maximal.blk.new"));
    int32_t length = sound_sample_table[100].length;
    sound_free_samples();
    // The next start-up reads the rebuilt block.
    fs::remove_all(fs::path(work + "-cd") / "sound");
    sound_load_samples();
    EXPECT_EQ(sound_sample_table[100].length, length);
    EXPECT_NE(sound_sample_table[206].buffer, nullptr);
    sound_free_samples();

    use_cd_without_blocks();
    sound_effects_level = 1;
    sound_load_samples();
    EXPECT_EQ(sound_sample_table[0].buffer, nullptr) << "the minimal level loads at flight start";
    sound_load_minimal();
    EXPECT_EQ(read_bytes(fs::path(work) / "sound/minimal.blk"), read_bytes(sample_cd() / "sound/minimal.blk"));
    EXPECT_NE(sound_sample_table[44].buffer, nullptr);
    EXPECT_EQ(sound_sample_table[45].buffer, nullptr);
    EXPECT_EQ(sound_play(45, SOUND_CLASS_ONE_SHOT, 63, SOUND_PAN_CENTRE), -1);
}

// When work has no sound folder, or sound is a plain file, the block cannot be written. The loader
// reports this on stderr and loads every sample from its own file, leaving no block behind.
TEST_F(SampleBlocks, AFolderThatCannotTakeTheBlockLoadsFromTheFiles)
{
    use_cd_without_blocks();
    struct folder {
        const char *what;
        void (*prepare)(const std::string &work);
    };
    const folder folders[] = {
        {"no sound folder", [](const std::string &) {}},
        {"sound is a file", [](const std::string &w) { test_write_text(fs::path(w) / "sound", "x"); }},
    };
    for (const folder &f : folders) {
        f.prepare(work);
        testing::internal::CaptureStderr();
        sound_load_samples();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(samples_loaded, 1) << f.what;
        EXPECT_NE(sound_sample_table[120].buffer, nullptr) << f.what;
        EXPECT_NE(said.find("cannot write sound\\maximal.blk"), std::string::npos) << f.what << ": " << said;
        EXPECT_NE(said.find("loading the samples from their files"), std::string::npos) << f.what;
        EXPECT_FALSE(fs::is_regular_file(fs::path(work) / "sound/maximal.blk")) << f.what;
        sound_free_samples();
    }
}

// A 2-byte file is padded to 4 bytes with 0x80. The minimal block is a sequence of {row, length,
// bytes} records ended by −1, with no total at its start. Only rows 3 and 4 have files, so only
// they appear in the block.
TEST_F(SampleBlocks, ATinySampleFileGetsFourBytesAndARowLoadedIsNotLoadedAgain)
{
    fs::create_directories(fs::path(work) / "sound");
    write_bytes(fs::path(work) / disk_name(3), {0x90, 0x70});
    write_bytes(fs::path(work) / disk_name(4), std::vector<uint8_t>(300, 0x81));
    use_empty_cd();
    sound_effects_level = 1;
    sound_load_minimal();
    EXPECT_EQ(sound_sample_table[3].length, 4);
    std::vector<uint8_t> expected;
    put32(expected, 3);
    put32(expected, 4);
    for (uint8_t b : {0x90, 0x70, 0x80, 0x80})
        expected.push_back(b);
    put32(expected, 4);
    put32(expected, 300);
    expected.insert(expected.end(), 300, 0x81);
    put32(expected, -1);
    EXPECT_EQ(read_bytes(fs::path(work) / "sound/minimal.blk"), expected);

    // A later flight finds row 3 loaded and skips its record.
    audio_buffer *kept = sound_sample_table[3].buffer;
    sound_buffer_free(sound_sample_table[4].buffer);
    sound_sample_table[4].buffer = nullptr;
    sound_load_minimal();
    EXPECT_EQ(sound_sample_table[3].buffer, kept);
    EXPECT_NE(sound_sample_table[4].buffer, nullptr);
}

// Each block starts with a total of 16 and is followed by one faulty sequence of records. Loading
// any of them must exit with code 10 and name the block; the message argument is a regular
// expression, hence the doubled backslash and escaped dot.
TEST_F(SampleBlocks, ABadBlockIsFatal)
{
    struct bad {
        const char *what;
        std::vector<int32_t> words; // after the total; -99 stands for 8 bytes of samples
    };
    const bad blocks[] = {
        {"row -2", {-2, 8, -99, -1}},
        {"row 207", {207, 8, -99, -1}},
        {"a row twice", {5, 8, -99, 5, 8, -99, -1}},
        {"a length past the end", {5, 9000, -99, -1}},
        {"a negative length", {5, -8, -99, -1}},
        {"no end", {5, 8, -99}},
        {"a cut record", {5}},
    };
    for (const bad &b : blocks) {
        std::vector<uint8_t> block;
        put32(block, 16);
        for (int32_t w : b.words) {
            if (w == -99)
                block.insert(block.end(), 8, 0x80);
            else
                put32(block, w);
        }
        write_bytes(fs::path(work) / "sound/maximal.blk", block);
        EXPECT_EXIT(sound_load_samples(), ExitedWithCode(10), "Bad sound block sound\\\\maximal\\.blk") << b.what;
    }
    // The minimal block has no total.
    std::vector<uint8_t> minimal;
    put32(minimal, 3);
    put32(minimal, 8);
    minimal.insert(minimal.end(), 8, 0x80);
    put32(minimal, 3);
    write_bytes(fs::path(work) / "sound/minimal.blk", minimal);
    sound_effects_level = 1;
    EXPECT_EXIT(sound_load_minimal(), ExitedWithCode(10), "Bad sound block sound\\\\minimal\\.blk");
}
