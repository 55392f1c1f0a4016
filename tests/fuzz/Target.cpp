#include "tests/fuzz/Target.h"

#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "simulator/Sandbox.h"

namespace {

std::filesystem::path scratchFolder() { return sim::sandbox::realPath("/var/log/fuzz"); }

/// Returns their folder.
std::string writeSeeds() {
    int number = 0;
    for (const sim::Bytes& seed : seeds()) scratchFile("seeds/" + std::to_string(++number), seed);
    return scratchFolder() / "seeds";
}

}  // namespace

void require(bool holds, const char* promise) {
    if (holds) return;
    // Standard error is closed, but the sanitizers' reports still get out.
    __sanitizer_report_error_summary((std::string("Broken promise: ") + promise).c_str());
    std::abort();
}

std::string scratchFile(const std::string& name, const sim::Bytes& contents) {
    const std::filesystem::path path = scratchFolder() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(contents.data()), contents.size());
    return path;
}

extern "C" const char* __asan_default_options() {
    return "hard_rss_limit_mb=2048:quarantine_size_mb=32:malloc_context_size=10";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    sim::sandbox::freezeClock(std::chrono::seconds(1'000'000'000));
    sim::sandbox::skipSleeps();

    // The caller's options come after ours, and so overrule them.
    static std::vector<std::string> words = {
        **argv,
        "-close_fd_mask=2",  // the library's lines on standard error would drown the fuzzer's
        "-timeout=60",
        "-rss_limit_mb=0",  // its watcher would spin, now that sleeps are skipped
        "-malloc_limit_mb=256",
        "-entropic=0",  // costs more than the library does
        "-print_funcs=0",
    };
    words.insert(words.end(), *argv + 1, *argv + *argc);
    if (!std::filesystem::is_regular_file(words.back())) {
        words.push_back(writeSeeds());
    }

    static std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    *argc = arguments.size();
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    consume({data, data + size});
    return 0;
}
