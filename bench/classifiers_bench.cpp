// Throughput of each classifier on generated text in memory, so that the disk is not measured, on
// each search path; the plain counter, which only finds the line ends and the blank lines, is the
// floor that the others are compared with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/engine/CountFile.h"
#include "core/engine/FileKind.h"
#include "core/engine/TextReader.h"
#include "core/engine/TextScan.h"

namespace {

constexpr std::size_t kTextSize = 16 << 20;

std::string Repeat(const std::vector<std::string>& lines) {
    std::string text;
    text.reserve(kTextSize + 4096);
    for (std::size_t round = 0; text.size() < kTextSize; ++round) {
        for (const std::string& line : lines) {
            text += line;
            text += (round % 4 == 0) ? "\r\n" : "\n";  // a quarter of the text has CR LF ends
        }
    }
    return text;
}

// Shaped like ordinary C++: mostly plain code, some comments of both kinds, strings, blanks.
const std::string& CFamilyText() {
    static const std::string text = Repeat({
        "#include <vector>",
        "",
        "/*",
        " * Computes the running totals of one table.",
        " */",
        "static int ComputeTotals(const std::vector<int>& values, int limit) {",
        "    // Totals beyond the limit are clipped.",
        "    int total = 0;",
        "    for (std::size_t i = 0; i < values.size(); ++i) {",
        "        total += values[i] * 2;  // doubled",
        "        if (total > limit) total = limit; /* clip */",
        "    }",
        "    std::printf(\"total: %d of %d\\n\", total, limit);",
        "",
        "    return total / 2;",
        "}",
    });
    return text;
}

const std::string& SqlText() {
    static const std::string text = Repeat({
        "-- Accounts and their owners",
        "CREATE TABLE accounts (",
        "    id INTEGER PRIMARY KEY, -- key",
        "    owner VARCHAR(80) NOT NULL",
        ");",
        "",
        "/* Seed data",
        "   for the tests */",
        "INSERT INTO accounts VALUES (1, 'tallix'); /* one */",
        "SELECT owner FROM accounts WHERE id = 1;",
    });
    return text;
}

const std::string& ApostropheText() {
    static const std::string text = Repeat({
        "' Form load handler",
        "Private Sub Form_Load()",
        "    Dim total As Integer ' running total",
        "    total = 0",
        "",
        "    ' Fill the list",
        "    List1.AddItem \"first\"",
        "End Sub",
    });
    return text;
}

void SetBytesProcessed(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

// The argument is the search path; a path this processor does not run is left out.
bool SetPath(benchmark::State& state, ScanPath& path) {
    path = static_cast<ScanPath>(state.range(0));
    const std::vector<ScanPath> runnable = RunnableScanPaths();
    if (std::find(runnable.begin(), runnable.end(), path) == runnable.end()) {
        state.SkipWithError("this processor does not run the path");
        return false;
    }
    state.SetLabel(ScanPathName(path));
    return true;
}

void BM_CountCFamily(benchmark::State& state) {
    const std::string& text = CFamilyText();
    const auto method = static_cast<MixedLineMethod>(state.range(1));
    ScanPath path;
    if (!SetPath(state, path)) return;
    std::vector<std::int64_t> suspicious;
    for (auto _ : state) {
        CTextReader reader(text);
        benchmark::DoNotOptimize(CountCFamilyLines(reader, 1, method, suspicious, path));
        suspicious.clear();
    }
    SetBytesProcessed(state, text);
}

// Real source, which has fewer quotes and markers than the generated text: the file named by
// TALLIX_BENCH_C_FILE (the kernel's .c files put together, say), counted as C in memory.
void BM_CountCFamilyFile(benchmark::State& state) {
    static const std::string text = [] {
        std::string bytes;
        if (const char* path = std::getenv("TALLIX_BENCH_C_FILE")) {
            std::ifstream file(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        return bytes;
    }();
    if (text.empty()) {
        state.SkipWithError("TALLIX_BENCH_C_FILE names no file with text");
        return;
    }
    ScanPath path;
    if (!SetPath(state, path)) return;
    std::vector<std::int64_t> suspicious;
    for (auto _ : state) {
        CTextReader reader(text);
        benchmark::DoNotOptimize(
            CountCFamilyLines(reader, kKindCSource, MixedLineMethod::kBoth, suspicious, path));
        suspicious.clear();
    }
    SetBytesProcessed(state, text);
}

template <FileStats (*Count)(CTextReader&, ScanPath), const std::string& (*Text)()>
void BM_Count(benchmark::State& state) {
    const std::string& text = Text();
    ScanPath path;
    if (!SetPath(state, path)) return;
    for (auto _ : state) {
        CTextReader reader(text);
        benchmark::DoNotOptimize(Count(reader, path));
    }
    SetBytesProcessed(state, text);
}

// Every path, the fastest last: scalar, word, SSE2, AVX2.
void EveryPath(benchmark::internal::Benchmark* b) {
    for (int path = 0; path <= static_cast<int>(ScanPath::kAvx2); ++path) b->Arg(path);
}

void EveryPathAndMethod(benchmark::internal::Benchmark* b) {
    for (int path = 0; path <= static_cast<int>(ScanPath::kAvx2); ++path) {
        for (int method = 0; method < 3; ++method) b->Args({path, method});
    }
}

BENCHMARK(BM_CountCFamily)->Apply(EveryPathAndMethod);
BENCHMARK(BM_CountCFamilyFile)->Apply(EveryPath);
BENCHMARK(BM_Count<CountSqlLines, SqlText>)->Name("BM_CountSql")->Apply(EveryPath);
BENCHMARK(BM_Count<CountApostropheLines, ApostropheText>)
    ->Name("BM_CountApostrophe")
    ->Apply(EveryPath);
BENCHMARK(BM_Count<CountPlainLines, CFamilyText>)->Name("BM_CountPlain")->Apply(EveryPath);

}  // namespace
