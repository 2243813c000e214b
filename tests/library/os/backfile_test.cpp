/*
 * Checks the background file loader. file_load_background queues a request, a background thread
 * reads it in pieces, and the caller polls background_done or background_progress, yields, or
 * blocks in background_wait. The tests follow the shared queue head background_queue as requests
 * finish, are put aside or are aborted, and check that a request's stream is closed once it is
 * done. Misuse, files that cannot be opened and files that are too short end the process through
 * the fatal handler with exit code 10. Each fixture test runs in a fresh temporary folder, so file
 * names may repeat across tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/os/backfile.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "library/system/window.h"
#include "support/tempdir.h"
#include "support/text_file.h"

using testing::ExitedWithCode;

namespace {

// Caller path given to every load, in the same backslash form that the fatal messages print for a
// request's path.
const char *const TEST_PATH = "\\tests\\backfile";

// Builds repeatable bytes where byte i is (i*7 + seed) mod 256; for example, size 3 with seed 1
// gives 1, 8, 15. Different seeds give different contents at the same size, so a buffer filled
// from the wrong file fails the comparison.
std::string pattern_text(size_t size, int seed)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; i++)
        text[i] = (char)((i * 7 + (size_t)seed) & 0xff);
    return text;
}

class BackFile : public testing::Test {
protected:
    // The first thread table slot has no id only before thread_init has run, so later tests in the
    // same process skip starting the threads again.
    void SetUp() override
    {
        test_enter_temp_dir();
        app_active = 1;
        // The threads start once a process: the caller stays "System".
        if (thread_table[0].id == 0)
            thread_init();
    }
};

} // namespace

// Progress and done both read 0 right after queueing, so file_load_background itself loads
// nothing. After background_wait, progress reads 255, the queue is empty and the request's stream
// is closed.
TEST_F(BackFile, LoadsAFileWhileTheCallerWaits)
{
    std::string text = pattern_text(1000, 1);
    test_write_text("big.bin", text);
    std::vector<char> buffer(1000);
    background_request request = {};
    file_load_background("BIG.BIN", buffer.data(), 1000, &request, TEST_PATH, 1);
    EXPECT_EQ(background_progress(&request), 0);
    EXPECT_EQ(background_done(&request), 0);
    background_wait(&request);
    EXPECT_EQ(background_done(&request), 1);
    EXPECT_EQ(background_progress(&request), 255);
    EXPECT_EQ(std::string(buffer.data(), 1000), text);
    EXPECT_EQ(background_queue, nullptr);
    EXPECT_EQ(request.stream, nullptr);
    // The background thread exists, so the second load can finish while the caller does nothing
    // but yield.
    ASSERT_NE(background_thread, 0u);

    // The loader also runs while the caller only yields.
    std::string second = pattern_text(600, 2);
    test_write_text("second.bin", second);
    file_load_background("second.bin", buffer.data(), 600, &request, TEST_PATH, 2);
    while (!background_done(&request))
        thread_yield();
    EXPECT_EQ(std::string(buffer.data(), 600), second);
}

TEST_F(BackFile, WaitingForALaterRequestFinishesItFirst)
{
    // At 65536 bytes the first file is large enough to still be only partly read when the second
    // request is waited on.
    const int32_t first_size = 65536;
    std::string first = pattern_text(first_size, 3), second = pattern_text(2000, 4);
    test_write_text("first.bin", first);
    test_write_text("second.bin", second);
    std::vector<char> a(first_size), b(2000);
    background_request ra = {}, rb = {};
    file_load_background("first.bin", a.data(), first_size, &ra, TEST_PATH, 1);
    file_load_background("second.bin", b.data(), 2000, &rb, TEST_PATH, 2);
    // Yields until the background thread has read at least one piece of the first file, so that
    // request is mid-load with an open stream.
    while (ra.loaded == 0)
        thread_yield();
    EXPECT_NE(ra.stream, nullptr);

    // rb sits behind ra in the queue. Waiting on it must still finish rb, while ra stays the queue
    // head with part of its bytes read.
    background_wait(&rb);
    EXPECT_EQ(std::string(b.data(), 2000), second);
    // The first was put aside half loaded and goes on from where it was.
    EXPECT_LT(ra.loaded, first_size);
    EXPECT_EQ(background_queue, &ra);

    background_wait(&ra);
    EXPECT_EQ(std::string(a.data(), first_size), first);
    EXPECT_EQ(background_queue, nullptr);
}

TEST_F(BackFile, AbortFreesTheRequestsOwnBufferAndClosesItsStream)
{
    test_write_text("owned.bin", pattern_text(5000, 5));
    test_write_text("other.bin", pattern_text(5000, 6));
    std::vector<char> other(5000);
    background_request head = {}, owned = {};
    file_load_background("other.bin", other.data(), 5000, &head, TEST_PATH, 1);
    // Counts the blocks in use in pool 12, so the abort can be shown to return exactly the block
    // allocated below.
    uint32_t used_before = memory_pools[12].used;
    void *block = memory_alloc(5000, TEST_PATH, 2); // a 6,144-byte pool block
    EXPECT_EQ(memory_pools[12].used, used_before + 1);
    file_load_background("owned.bin", block, 5000, &owned, TEST_PATH, 3);
    // Marks the buffer as the request's own; this is what lets the abort free the pool block
    // rather than leave it to the caller.
    owned.buffer_owned = 1;
    // The owned request has begun loading (its stream is open) when it is
    // aborted behind the head.
    EXPECT_EQ(background_step(&owned), 0);
    ASSERT_NE(owned.stream, nullptr);
    background_abort(&owned);
    EXPECT_EQ(owned.stream, nullptr);
    EXPECT_EQ(owned.buffer, nullptr);
    EXPECT_EQ(memory_pools[12].used, used_before);
    EXPECT_EQ(background_queue, &head); // the head keeps its own buffer
    background_wait(&head);
    EXPECT_EQ(std::string(other.data(), 5000), pattern_text(5000, 6));
}

// With switching forbidden, the background thread cannot run, so background_wait has to read the
// file on the calling thread for the wait to return at all.
TEST_F(BackFile, WaitWithSwitchingForbiddenLoadsOnTheCaller)
{
    test_write_text("forbid.bin", pattern_text(700, 7));
    std::vector<char> buffer(700);
    background_request request = {};
    file_load_background("forbid.bin", buffer.data(), 700, &request, TEST_PATH, 1);
    thread_forbid();
    background_wait(&request);
    thread_permit();
    EXPECT_EQ(std::string(buffer.data(), 700), pattern_text(700, 7));
    EXPECT_EQ(background_queue, nullptr);
}

// Each EXPECT_EXIT block runs in a child process. debug_init is called first so that failures end
// with exit code 10 and the FATAL text the regexes match.
TEST(BackFileErrors, MisuseAndShortFilesAreFatal)
{
    test_enter_temp_dir();
    debug_init();
    test_write_text("short.bin", "abc");
    char buffer[16];
    EXPECT_EXIT(
        {
            background_request request = {};
            background_abort(&request);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Abort Background File Load which is not loading \\(\\\\library\\\\os\\\\file:1269\\)");
    EXPECT_EXIT(
        {
            background_request request = {};
            file_load_background("short.bin", buffer, 3, &request, TEST_PATH, 1);
            file_load_background("short.bin", buffer, 3, &request, TEST_PATH, 2);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Load File In Background that was alread loading \\(\\\\library\\\\os\\\\file:1169\\)");
    // The request is filled in by hand with a size of 10, while short.bin holds only 3 bytes. A
    // single step reaches the end of the file, and the message names the request's own path and
    // line.
    EXPECT_EXIT(
        {
            background_request request = {};
            request.name = const_cast<char *>("short.bin");
            request.buffer = buffer;
            request.size = 10;
            request.path = "\\source\\caller";
            request.line = 9;
            background_step(&request);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Read failed on file short\\.bin \\(\\\\source\\\\caller:9\\)");
    // gone.bin does not exist, so the open fails. The message carries the name, the buffer value
    // in hex and the size.
    EXPECT_EXIT(
        {
            background_request request = {};
            request.name = const_cast<char *>("gone.bin");
            request.buffer = reinterpret_cast<void *>(0x1234abcdu);
            request.size = 10;
            request.path = "\\source\\caller";
            request.line = 9;
            background_step(&request);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Cannot open : Load File in Background gone\\.bin 1234abcd 10 \\(\\\\source\\\\caller:9\\)");
}

// A zeroed request counts as complete, with progress 255 and done 1. Otherwise progress scales
// loaded to 0..255: 500 of 1000 gives 127, so 127.5 is rounded down rather than to 128.
TEST(BackFileErrors, ProgressOfAnEmptyRequestIsComplete)
{
    background_request request = {};
    EXPECT_EQ(background_progress(&request), 255);
    EXPECT_EQ(background_done(&request), 1);
    request.size = 1000;
    request.loaded = 500;
    EXPECT_EQ(background_progress(&request), 127);
}
