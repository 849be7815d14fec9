// The ignore rules held to git itself, as the differential test does, over trees and rules that
// the fuzz input chooses: each input byte is one choice of the generator (which names, which
// pattern pieces, which files where), so that the fuzzer's mutations reach rule shapes a seeded
// generator meets rarely. Each input runs git once, a few milliseconds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/FuzzSupport.h"
#include "tests/common/IgnoreTrees.h"

namespace {

// One scratch folder for the whole run, emptied before each input.
const std::filesystem::path& Scratch() {
    static const std::filesystem::path path = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() /
                                  ("tallix-ignore-fuzz-" + std::to_string(getpid()));
        return p;
    }();
    return path;
}

void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(Scratch(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool oldGit = GitBeforePrefixFix();
    CByteChoices choices(data, size);
    const bool withDotIgnore = choices.Percent(50);
    const CIgnoreCase c = GenerateIgnoreCase(choices, withDotIgnore, oldGit);
    RemoveScratch();
    std::filesystem::create_directories(Scratch());
    const CIgnoreListings listings = ListBothWays(c, Scratch());
    if (listings.engine != listings.git) {
        std::fprintf(stderr, "%s\n", DescribeIgnoreCase(c).c_str());
        for (const std::string& path : listings.git)
            std::fprintf(stderr, "git:    %s\n", path.c_str());
        for (const std::string& path : listings.engine)
            std::fprintf(stderr, "engine: %s\n", path.c_str());
    }
    FUZZ_CHECK(listings.engine == listings.git);
    return 0;
}
