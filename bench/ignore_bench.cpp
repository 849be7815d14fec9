// The ignore rules' cost per entry of a walk: a name against the frames of three folders, the
// top one holding a hundred rules of the kinds real projects write (suffixes, names, folders,
// anchored paths, classes, "**").
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/ignore/IgnoreRules.h"

namespace {

std::string TopRules() {
    std::string text =
        "# build output\n.*\n!.gitignore\n*.tab.[ch]\n*.c.[012]*.*\n*.o.*\n"
        "/build/\nnode_modules/\n**/generated/**\n/arch/*/include/generated/\n"
        "cscope.*\n\\#*#\nsphinx_*/\n*~\n*.sw[op]\n";
    for (int i = 0; i < 85; ++i) text += "*.x" + std::to_string(i) + "\n";
    return text;
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {
        "main.c",   "Makefile", "README",  "kernel",  "sched.h", "fork.c",    "Kconfig",
        "x86",      "core.o",   "a.tab.c", "parse.y", ".config", "generated", "file.c.0x.y",
        "util.cpp", "vmlinux",  "drivers", "init.c",  "page.S",  "notes.txt", "Build"};
    return names;
}

void BM_NameAgainstThreeFolders(benchmark::State& state) {
    const CIgnoreRules top = CIgnoreRules::Parse(TopRules(), false);
    const CIgnoreRules middle = CIgnoreRules::Parse("/gen-*.c\n!keep.o\nversion.h\n", false);
    const CIgnoreRules bottom = CIgnoreRules::Parse("*.lds\n/fixdep\n", false);
    const std::vector<std::string>& names = Names();
    std::size_t ignored = 0;
    for (auto _ : state) {
        for (const std::string& name : names) {
            IgnoreVerdict v = bottom.Match(CIgnorePath{"", name}, false);
            if (v == IgnoreVerdict::kNone) v = middle.Match(CIgnorePath{"lib/", name}, false);
            if (v == IgnoreVerdict::kNone) v = top.Match(CIgnorePath{"kernel/lib/", name}, false);
            ignored += v == IgnoreVerdict::kIgnore;
        }
    }
    benchmark::DoNotOptimize(ignored);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_NameAgainstThreeFolders);

}  // namespace
