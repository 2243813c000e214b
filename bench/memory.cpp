// Pool allocation: small blocks (UI nodes, key handlers, list nodes) are a
// scan of at most 20 table rows and one pool's bitmap, with no heap call.
#include <benchmark/benchmark.h>

#include <vector>

#include "library/system/memory.h"

namespace {

const char *const BENCH_PATH = "\\bench\\memory";

void memory_small_block_pair(benchmark::State &state)
{
    uint32_t size = (uint32_t)state.range(0);
    for (auto _ : state) {
        void *block = memory_alloc(size, BENCH_PATH, 1);
        benchmark::DoNotOptimize(block);
        memory_free(block, BENCH_PATH, 2);
    }
}
BENCHMARK(memory_small_block_pair)->Arg(12)->Arg(100)->Arg(1000);

// The worst case of a pool: the free block is the last of a nearly full
// 1,024-block pool.
void memory_nearly_full_pool(benchmark::State &state)
{
    std::vector<void *> held;
    for (int i = 0; i < 1023; i++)
        held.push_back(memory_alloc(100, BENCH_PATH, 3));
    for (auto _ : state) {
        void *block = memory_alloc(100, BENCH_PATH, 4);
        benchmark::DoNotOptimize(block);
        memory_free(block, BENCH_PATH, 5);
    }
    for (void *block : held)
        memory_free(block, BENCH_PATH, 6);
}
BENCHMARK(memory_nearly_full_pool);

} // namespace
