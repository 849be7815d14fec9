// The ignore rules' cost per entry of a walk: a name against the frames of three folders, the
// top one holding a hundred rules of the kinds real projects write (suffixes, names, folders,
// anchored paths, classes, "**"); and, where TALLIX_IGNORE_TREE names a folder (a checkout with
// its .gitignore files), every entry of it against the real frames of its folders, the tree
// listed and the rules read before the clock starts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/ignore/IgnoreRules.h"
#include "core/ignore/IgnoreStack.h"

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

struct CTreeEntry {
    std::size_t frame;
    std::string name;
    bool isFolder;
};

struct CListedTree {
    std::vector<IgnoreFrame> frames;
    std::vector<CTreeEntry> entries;
};

// Lists the folder the way a walk does, entering only the folders its rules let through, and
// keeps each entry with the frame of its folder.
void ListTree(const CIgnoreStack& stack, const std::string& path, IgnoreFrame frame,
              CListedTree& tree) {
    const std::size_t index = tree.frames.size();
    tree.frames.push_back(frame);
    std::error_code ec;
    std::vector<std::pair<std::string, bool>> listed;
    for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        const bool isFolder = it->is_directory(typeError) && !it->is_symlink(typeError);
        listed.emplace_back(it->path().filename().string(), isFolder);
    }
    for (const auto& [name, isFolder] : listed) {
        tree.entries.push_back({index, name, isFolder});
        if (!isFolder || name == ".git" || frame->IsIgnored(name, true)) continue;
        const std::string below = path + "/" + name;
        ListTree(stack, below, stack.Push(frame, name, nullptr, below), tree);
    }
}

void BM_EveryEntryOfTree(benchmark::State& state) {
    const char* folder = std::getenv("TALLIX_IGNORE_TREE");
    if (!folder || !*folder) {
        state.SkipWithError("TALLIX_IGNORE_TREE names no folder");
        return;
    }
    const CIgnoreStack stack(nullptr);
    CListedTree tree;
    ListTree(stack, folder, stack.Start(folder), tree);
    std::size_t ignored = 0;
    for (auto _ : state) {
        for (const CTreeEntry& entry : tree.entries)
            ignored += tree.frames[entry.frame]->IsIgnored(entry.name, entry.isFolder);
    }
    benchmark::DoNotOptimize(ignored);
    state.counters["entries"] = static_cast<double>(tree.entries.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tree.entries.size()));
}
BENCHMARK(BM_EveryEntryOfTree)->Unit(benchmark::kMillisecond);

}  // namespace
