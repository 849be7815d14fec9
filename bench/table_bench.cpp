// Throughput of the table's classifier on real code in memory, on each search path: a file of
// sources put together, named by an environment variable, counted as the language of the table
// that the variable says. Beside it the C-family classifier on the same C, the floor to compare
// with.
//   TALLIX_BENCH_C_FILE       C (the kernel's .c files put together, say)
//   TALLIX_BENCH_PYTHON_FILE  Python (a standard library put together)
//   TALLIX_BENCH_JS_FILE      JavaScript
//   TALLIX_BENCH_CPP_FILE     C++
//   TALLIX_BENCH_SHELL_FILE   shell scripts
//   TALLIX_BENCH_RUBY_FILE    Ruby
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/engine/TableClassifier.h"

namespace {

const std::string& TextOf(const char* variable) {
    static std::map<std::string, std::string> texts;
    auto [it, added] = texts.try_emplace(variable);
    if (added) {
        if (const char* path = std::getenv(variable)) {
            std::ifstream file(path, std::ios::binary);
            it->second.assign(std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>());
        }
    }
    return it->second;
}

void CountTable(benchmark::State& state, const char* variable, const char* languageName) {
    const std::string& text = TextOf(variable);
    if (text.empty()) {
        state.SkipWithError((std::string(variable) + " names no file with text").c_str());
        return;
    }
    const auto path = static_cast<ScanPath>(state.range(0));
    const std::vector<ScanPath> runnable = RunnableScanPaths();
    if (std::find(runnable.begin(), runnable.end(), path) == runnable.end()) {
        state.SkipWithError("this processor does not run the path");
        return;
    }
    state.SetLabel(ScanPathName(path));
    const Language& language = *FindLanguage(languageName);
    for (auto _ : state) {
        CTextReader reader(text);
        benchmark::DoNotOptimize(
            CountLanguageLines(language, reader, MixedLineMethod::kBoth, path));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void EveryPath(benchmark::internal::Benchmark* b) {
    for (int path = 0; path <= static_cast<int>(ScanPath::kAvx2); ++path) b->Arg(path);
}

BENCHMARK_CAPTURE(CountTable, C, "TALLIX_BENCH_C_FILE", "C")
    ->Name("BM_CountTableC")
    ->Apply(EveryPath);
BENCHMARK_CAPTURE(CountTable, Cpp, "TALLIX_BENCH_CPP_FILE", "C++")
    ->Name("BM_CountTableCpp")
    ->Apply(EveryPath);
BENCHMARK_CAPTURE(CountTable, Python, "TALLIX_BENCH_PYTHON_FILE", "Python")
    ->Name("BM_CountTablePython")
    ->Apply(EveryPath);
BENCHMARK_CAPTURE(CountTable, JavaScript, "TALLIX_BENCH_JS_FILE", "JavaScript")
    ->Name("BM_CountTableJavaScript")
    ->Apply(EveryPath);
BENCHMARK_CAPTURE(CountTable, Shell, "TALLIX_BENCH_SHELL_FILE", "Shell")
    ->Name("BM_CountTableShell")
    ->Apply(EveryPath);
BENCHMARK_CAPTURE(CountTable, Ruby, "TALLIX_BENCH_RUBY_FILE", "Ruby")
    ->Name("BM_CountTableRuby")
    ->Apply(EveryPath);

}  // namespace
