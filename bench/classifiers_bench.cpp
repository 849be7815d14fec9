// Throughput of each classifier on generated text in memory, so that the disk is not measured;
// the bare line split is the floor that the classifiers are compared with.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/FileKind.h"
#include "engine/LineReader.h"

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

void BM_SplitLines(benchmark::State& state) {
    const std::string& text = CFamilyText();
    for (auto _ : state) {
        CLineReader reader(text);
        std::string_view line;
        std::int64_t lines = 0;
        while (reader.ReadLine(line)) ++lines;
        benchmark::DoNotOptimize(lines);
    }
    SetBytesProcessed(state, text);
}

void BM_CountCFamily(benchmark::State& state) {
    const std::string& text = CFamilyText();
    const auto method = static_cast<MixedLineMethod>(state.range(0));
    std::vector<std::int64_t> suspicious;
    for (auto _ : state) {
        CLineReader reader(text);
        benchmark::DoNotOptimize(CountCFamilyLines(reader, 1, method, suspicious));
        suspicious.clear();
    }
    SetBytesProcessed(state, text);
}

template <FileStats (*Count)(CLineReader&), const std::string& (*Text)()>
void BM_Count(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        CLineReader reader(text);
        benchmark::DoNotOptimize(Count(reader));
    }
    SetBytesProcessed(state, text);
}

BENCHMARK(BM_SplitLines);
BENCHMARK(BM_CountCFamily)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_Count<CountSqlLines, SqlText>)->Name("BM_CountSql");
BENCHMARK(BM_Count<CountApostropheLines, ApostropheText>)->Name("BM_CountApostrophe");
BENCHMARK(BM_Count<CountPlainLines, CFamilyText>)->Name("BM_CountPlain");

}  // namespace
