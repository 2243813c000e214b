// Start-up to the main screen, headless with movies off: the program run on
// a script that quits once the loading fade and the intro's logo and title
// (4 s each of the program's clock, with their fades) are over and the main
// screen is up (from 9 s on). Goal: under a
// second of wall time for the whole run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

static void bench_startup_to_main_screen(benchmark::State &state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "z44-bench-startup";
    std::filesystem::create_directories(folder);
    const std::string script = (folder / "run.txt").string();
    std::ofstream(script) << "10000 quit\n";
    const std::string command = "cd '" + folder.string() + "' && printf 'Animations=0\\nQuick Start Game Runs=1\\n' > prefs.cfg && '" +
                                std::string(Z44_PROGRAM) + "' --script '" + script + "' > /dev/null 2>&1";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (status != 0)
            state.SkipWithError("the program did not end with status 0");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(bench_startup_to_main_screen)->Unit(benchmark::kMillisecond)->Iterations(3);
