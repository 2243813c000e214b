/*
 * Checks the block allocator. Twenty fixed pools of equal-size blocks serve requests up to 65536
 * bytes, and a full pool passes the request to the next larger one. Anything larger comes from a
 * general heap whose use memory_heap_used tracks against memory_heap_limit. When the heap is
 * short, low-memory handlers are asked to free room; if they cannot, the program ends with a fatal
 * message, and a normal allocation also writes a memory.log dump. The MemoryPools fixture records
 * each pool's used count first, because other parts of the program may already hold blocks. Death
 * tests run in a child process that calls debug_init itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/system/exit.h"
#include "library/system/memory.h"
#include "support/tempdir.h"

using testing::ExitedWithCode;

namespace {

// Passed as the caller's path on every allocation and free; fatal messages quote the path and
// number given, as the quick-memory test expects.
const char *const TEST_PATH = "\\tests\\memory";

// The pool that holds an address, or -1 for the general heap.
int pool_of(void *block)
{
    auto *address = static_cast<uint8_t *>(block);
    for (int i = 0; memory_pools[i].base != nullptr; i++) {
        const block_pool &pool = memory_pools[i];
        if (address >= pool.base && address < pool.base + (size_t)pool.block_size * pool.count)
            return i;
    }
    return -1;
}

// Each test counts from the pools as it finds them (other parts may hold
// blocks) and gives back the pool blocks it takes.
class MemoryPools : public testing::Test {
protected:
    void SetUp() override
    {
        // Only the first 20 entries are read; the 21st entry is the end marker.
        for (int i = 0; i < 20; i++)
            used_before[i] = memory_pools[i].used;
    }

    uint32_t used_before[20] = {};
};
using MemoryHeap = MemoryPools;

} // namespace

TEST_F(MemoryPools, TableHoldsTheTwentyPools)
{
    // The total is the sum of size times count over all pools, for instance 128 times 1024 is
    // 131072 for pool 5, and all twenty add up to 3439616 bytes.
    const uint32_t sizes[] = {4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 3072, 4096,
                              6144, 8192, 12288, 16384, 24576, 32768, 49152, 65536};
    const uint32_t counts[] = {256, 256, 256, 256, 256, 1024, 512, 256, 128, 64,
                               32, 32, 16, 16, 16, 16, 16, 16, 8, 8};
    uint64_t total = 0;
    for (int i = 0; i < 20; i++) {
        EXPECT_EQ(memory_pools[i].block_size, sizes[i]);
        EXPECT_EQ(memory_pools[i].count, counts[i]);
        total += (uint64_t)sizes[i] * counts[i];
    }
    EXPECT_EQ(memory_pools[20].base, nullptr);
    EXPECT_EQ(total, 3439616u);
}

TEST_F(MemoryPools, EachSizeClassComesFromItsPool)
{
    for (int i = 0; i < 20; i++) {
        uint32_t size = memory_pools[i].block_size;
        // A request of exactly a block size fits pool i, and one byte more needs pool i+1; after
        // the last pool, 65537 bytes goes to the heap.
        void *exact = memory_alloc(size, TEST_PATH, 1);
        EXPECT_EQ(pool_of(exact), i) << size;
        void *larger = memory_alloc(size + 1, TEST_PATH, 2);
        EXPECT_EQ(pool_of(larger), i == 19 ? -1 : i + 1) << size + 1;
        memory_free(exact, TEST_PATH, 3);
        memory_free(larger, TEST_PATH, 4);
    }
    // A zero-byte request still takes a real block from the 4-byte pool, which the used counts
    // confirm before it is freed.
    void *smallest = memory_alloc(0, TEST_PATH, 5);
    EXPECT_EQ(pool_of(smallest), 0);
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(memory_pools[i].used, used_before[i] + (i == 0 ? 1u : 0u)) << i;
    memory_free(smallest, TEST_PATH, 6);
}

TEST_F(MemoryPools, AFullPoolPassesTheRequestToTheNext)
{
    // Precondition: pool 5 (1024 blocks of 128 bytes) is empty, so the 100-byte requests fill it
    // from its first block.
    ASSERT_EQ(used_before[5], 0u);
    std::vector<void *> blocks;
    for (int i = 0; i < 1024; i++) {
        blocks.push_back(memory_alloc(100, TEST_PATH, 1));
        ASSERT_EQ(pool_of(blocks.back()), 5);
    }
    EXPECT_EQ(memory_pools[5].used, 1024u);
    // With all 1024 blocks used, the next 100-byte request spills into pool 6 rather than the
    // heap.
    void *next = memory_alloc(100, TEST_PATH, 2);
    EXPECT_EQ(pool_of(next), 6);
    // Blocks are handed out lowest first, and a freed block is the next one.
    EXPECT_EQ(blocks[0], memory_pools[5].base);
    // Block 9 sits 9 times 128, that is 1152 bytes, past the base.
    EXPECT_EQ(blocks[9], memory_pools[5].base + 9 * 128);
    memory_free(blocks[9], TEST_PATH, 3);
    EXPECT_EQ(memory_pools[5].used, 1023u);
    // The freed block is the lowest free one, so it is handed out again.
    EXPECT_EQ(memory_alloc(100, TEST_PATH, 4), blocks[9]);
    memory_free(next, TEST_PATH, 5);
    for (void *block : blocks)
        memory_free(block, TEST_PATH, 6);
}

TEST_F(MemoryPools, FreedFirstBlockIsTakenAgainAndComesBackZeroed)
{
    ASSERT_EQ(used_before[2], 0u);
    auto *first = static_cast<uint8_t *>(memory_alloc(16, TEST_PATH, 1));
    void *second = memory_alloc(16, TEST_PATH, 2);
    EXPECT_EQ(first, memory_pools[2].base);
    // The 0xAB pattern shows that the reused block comes back with all 16 bytes zero.
    memset(first, 0xAB, 16);
    memory_free(first, TEST_PATH, 3);
    auto *again = static_cast<uint8_t *>(memory_alloc(16, TEST_PATH, 4));
    EXPECT_EQ(again, first);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(again[i], 0);
    EXPECT_NE(second, again);
    memory_free(again, TEST_PATH, 5);
    memory_free(second, TEST_PATH, 6);
}

TEST_F(MemoryPools, LargeRequestsGoStraightToTheHeap)
{
    uint64_t before = memory_heap_used;
    void *block = memory_alloc(65537, TEST_PATH, 1);
    EXPECT_EQ(pool_of(block), -1);
    EXPECT_EQ(memory_heap_used, before + 65537);
    // Heap blocks count exactly their requested size and are aligned to 16 bytes.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    memory_free(block, TEST_PATH, 2);
    EXPECT_EQ(memory_heap_used, before);
}

TEST_F(MemoryPools, FreeingInsideABlockIsFatal)
{
    // memory_free rejects an address inside a pool block that is not the block's start; the child
    // exits with code 10 and prints the fatal text.
    EXPECT_EXIT(
        {
            debug_init();
            auto *block = static_cast<uint8_t *>(memory_alloc(32, TEST_PATH, 1));
            memory_free(block + 4, TEST_PATH, 2);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Freeing Buddy Memory \\(\\\\library\\\\system\\\\memory:923\\)");
}

TEST_F(MemoryPools, FreeingAFreeBlockIsFatal)
{
    // A second free of the same pool block is caught as freeing a free block.
    EXPECT_EXIT(
        {
            debug_init();
            void *block = memory_alloc(32, TEST_PATH, 1);
            memory_free(block, TEST_PATH, 2);
            memory_free(block, TEST_PATH, 3);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Freeing Free Buddy Memory \\(\\\\library\\\\system\\\\memory:925\\)");
}

namespace {

std::vector<void *> spare_blocks;
std::vector<int> handler_calls;

// Frees one spare heap block per call and reports 1 while a spare was left, 0 once none remain.
int32_t handler_frees_a_spare(uint32_t)
{
    handler_calls.push_back(1);
    if (spare_blocks.empty())
        return 0;
    heap_free(spare_blocks.back());
    spare_blocks.pop_back();
    return 1;
}

// Checks that a handler receives the size of the failed request.
int32_t handler_frees_nothing(uint32_t size)
{
    handler_calls.push_back(2);
    EXPECT_EQ(size, 200000u);
    return 0;
}

} // namespace

TEST(MemoryLow, AHandlerThatFreesRoomLetsTheRequestSucceed)
{
    mem_add_low_memory_handler(handler_frees_a_spare);
    mem_add_low_memory_handler(handler_frees_nothing);
    // The limit leaves 300000 bytes, which the two 150000-byte spares use up, so even a 1-byte
    // heap request fails.
    memory_heap_limit = memory_heap_used + 300000;
    spare_blocks.push_back(heap_malloc(150000));
    spare_blocks.push_back(heap_malloc(150000));
    ASSERT_EQ(heap_malloc(1), nullptr);
    // The handler added last is asked first. After one pass only 150000 bytes are free, short of
    // 200000, so a second pass frees the other spare and the request then fits.
    void *block = memory_alloc(200000, TEST_PATH, 1);
    ASSERT_NE(block, nullptr);
    // Newest first: the handler that frees nothing is asked first, then the
    // next; the first freed block is not enough, so both are asked again.
    EXPECT_EQ(handler_calls, (std::vector<int>{2, 1, 2, 1}));
    EXPECT_TRUE(spare_blocks.empty());
}

TEST(MemoryLow, QuickMemoryTakesFromChunks)
{
    auto *a = static_cast<uint8_t *>(quick_memory_take(100));
    auto *b = static_cast<uint8_t *>(quick_memory_take(200));
    EXPECT_EQ(b, a + 100);
    // a and b took 300 bytes of the chunk, so asking one byte more than what remains forces a new
    // chunk.
    auto *c = static_cast<uint8_t *>(quick_memory_take(QUICK_CHUNK_SIZE - 300 + 1));
    EXPECT_NE(c, b + 200); // did not fit: a new chunk
    // A request larger than a whole chunk is still served.
    EXPECT_NE(quick_memory_take(QUICK_CHUNK_SIZE + 10), nullptr);
}

TEST(MemoryLow, OutOfMemoryWritesTheLogAndIsFatal)
{
    test_enter_temp_dir();
    // In the child the limit leaves 100000 bytes; 70000 fits, so the 105536-byte request fails,
    // and its message names the caller's path and number.
    EXPECT_EXIT(
        {
            debug_init();
            memory_heap_limit = memory_heap_used + 100000;
            ASSERT_NE(memory_alloc(70000, TEST_PATH, 1), nullptr);
            memory_alloc(40000 + 65536, "\\source\\models\\shapes", 77);
        },
        ExitedWithCode(10),
        "FATAL \\*\\*\\* Out of Memory : Malloc 105536 \\(\\\\source\\\\models\\\\shapes:77\\) "
        "\\(\\\\library\\\\system\\\\memory:190\\)");
    std::ifstream log("memory.log", std::ios::binary);
    std::stringstream text;
    text << log.rdbuf();
    std::string dump = text.str();
    // "Memory Dump\n", then "Used <hex address> <size>\n" per block, then the end.
    ASSERT_TRUE(dump.starts_with("Memory Dump\n")) << dump;
    ASSERT_TRUE(dump.ends_with("\nEnd Memory Dump")) << dump;
    // Cuts the 12-character header and the 16-character trailer so that only the Used lines remain
    // to parse.
    std::istringstream lines(dump.substr(12, dump.size() - 12 - 16));
    std::string word, address;
    long size;
    int blocks = 0;
    while (lines >> word >> address >> size) {
        EXPECT_EQ(word, "Used");
        EXPECT_GE(address.size(), 8u);
        // Addresses are written in lowercase hex with at least 8 digits.
        EXPECT_EQ(address.find_first_not_of("0123456789abcdef"), std::string::npos) << address;
        blocks++;
    }
    EXPECT_TRUE(lines.eof());
    EXPECT_GE(blocks, 1);
    // The 70000-byte block still held at the failure appears in the dump.
    EXPECT_NE(dump.find(" 70000\n"), std::string::npos) << dump;
}

TEST(MemoryLow, QuickAllocationFailureHasItsOwnMessageAndNoDump)
{
    test_enter_temp_dir();
    EXPECT_EXIT(
        {
            debug_init();
            memory_heap_limit = memory_heap_used + 1000;
            memory_alloc_quick(70000, TEST_PATH, 5);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Out of Quick Memory : Malloc 70000 \\(\\\\tests\\\\memory:5\\) "
                            "\\(\\\\library\\\\system\\\\memory:341\\)");
    // A failed quick allocation writes no memory.log.
    EXPECT_FALSE(std::ifstream("memory.log").good());
}

TEST(MemoryLow, WhileExitingAFailedRequestReturnsNull)
{
    test_enter_temp_dir();
    debug_init();
    // With program_exiting set, a request the heap cannot meet returns null instead of ending the
    // program.
    program_exiting = 1;
    memory_heap_limit = memory_heap_used + 10;
    EXPECT_EQ(memory_alloc(100000, TEST_PATH, 1), nullptr);
}

TEST_F(MemoryHeap, CheckFindsABadNodeAndReportsThePools)
{
    void *small = memory_alloc(4, TEST_PATH, 1);
    void *larger = memory_alloc(100, TEST_PATH, 2);
    // On an intact heap heap_check returns. The report is "Buddies " followed by each pool's used
    // count and a space, with the 4-byte request counted in pool 0 and the 100-byte one in pool 5.
    heap_check();
    std::string report = "Buddies ";
    for (int i = 0; i < 20; i++)
        report += std::to_string(used_before[i] + (i == 0 || i == 5 ? 1 : 0)) + " ";
    EXPECT_EQ(memory_pool_report(), report);
    memory_free(small, TEST_PATH, 4);
    memory_free(larger, TEST_PATH, 5);
    // In the child, overwriting the 8 bytes that start 32 bytes before a heap block makes
    // heap_check stop with the bad-node message.
    EXPECT_EXIT(
        {
            debug_init();
            auto *block = static_cast<uint8_t *>(memory_alloc(100000, TEST_PATH, 3));
            memset(block - 32, 0x55, 8);
            heap_check();
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Bad node in heap \\(\\\\library\\\\system\\\\memory:518\\)");
}

TEST_F(MemoryHeap, FarPointerFromLinear)
{
    // One fixed linear address and the value far_pointer_from_linear must give for it.
    EXPECT_EQ(far_pointer_from_linear(0x1234ABCDu), 0x1CF0000Du);
}
