// How fast the main window answers the player, and what a history row costs in memory: the
// real windows, made as the game makes them at start-up, driven in this process.
//
//   repainting the history list when it shows its 12 rows;
//   appending one row through the game's own path (the reveal command: the row, the first
//     visible row moved on, the window repainted), when the list holds 12 rows (the row that
//     brings the scroll bar), 13 and 9 999: a row must cost the same however long the game has
//     gone on;
//   the memory of a row, through the bare list and through the game's path;
//   a click on a peg selector until a picture of the selector shows its new colour.
//
// The windows are seen and driven as the window tests see and drive them, through their seam
// (tests/seam): grabbed, clicked, their paints counted, their events handled.
//
// The memory of a row is measured in fresh processes: this program starts itself again with
// --folvane_rows_memory=raw|game, once per run, and reports the median. A list once filled
// keeps its storage when emptied, so the second measurement of one process would find it there.
#include "Hasard.h"
#include "Seam.h"
#include "Unit1.h"
#include "Unit2.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int RowsInView = 12;     // 12 rows of 24 pixels fill the list's 298
constexpr int LongGame = 10'000;   // the row appended in a very long game
constexpr int MemoryRows = 10'000; // rows appended for the memory of a row
constexpr std::uint32_t Seed = 1;  // every game played here hides the same code

int MemoryRuns = 11; // fresh processes for each memory figure (--folvane_memory_runs=N)

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Settle() {
    seam::ProcessEvents();
}

// The resident memory of this process (VmRSS), in bytes.
long long RssBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtoll(line.c_str() + 6, nullptr, 10) * 1024;
        }
    }
    return -1;
}

// The windows as the game makes them at start-up, the main one shown.
void MakeWindows() {
    vcl::Application->CreateForm(Form1);
    vcl::Application->CreateForm(Form_a_propos);
    Form1->Show();
    Settle();
}

// A new game with the known code: the history is empty, the selectors are back to their start.
void NewGame() {
    folvane::srand(Seed);
    Form1->Nouvellepartie1Click(nullptr);
    Settle();
}

// The game's own way of appending a row: the reveal command.
void AppendThroughGame() {
    Form1->Image1Click(nullptr);
}

// The list as the game leaves it after `rows` rows appended its own way, made quickly: the rows
// put in the bare list, then the first visible row moved on once for every row beyond the 12
// that fit, as the game does row by row; then the window repainted.
void PrepareList(int rows) {
    NewGame();
    const std::string row = Form1->Partie().Solution();
    for (int i = 0; i < rows; ++i) {
        Form1->ListBox1->Items->Add(row);
    }
    Form1->ListBox1->TopIndex = std::max(0, rows - RowsInView);
    Settle();
}

// The history list as the window shows it.
seam::Image ListPicture() {
    return seam::GrabPart(Form1, Form1->ListBox1->BoundsRect());
}

// What the figures rest on, checked once before they are taken: a repaint of the list paints its
// rows once, and a list prepared quickly looks and scrolls as one filled by the game.
std::optional<std::string> CheckGround() {
    PrepareList(RowsInView);
    {
        const seam::PaintCounter rows(Form1->ListBox1);
        Form1->ListBox1->Refresh();
        if (rows.Count() != 1) {
            return "a repaint of the history list painted its rows " +
                   std::to_string(rows.Count()) + " times";
        }
    }
    constexpr int Rows = RowsInView + 3;
    NewGame();
    for (int i = 0; i < Rows; ++i) {
        AppendThroughGame();
    }
    const int gameTop = Form1->ListBox1->TopIndex;
    const seam::Image gamePicture = ListPicture();
    PrepareList(Rows);
    if (Form1->ListBox1->TopIndex != gameTop) {
        return "the first visible row after " + std::to_string(Rows) + " rows is " +
               std::to_string(gameTop) + " when the game appends them, " +
               std::to_string(Form1->ListBox1->TopIndex) + " when prepared";
    }
    if (ListPicture() != gamePicture) {
        return "the history list prepared quickly does not look as the one the game filled";
    }
    NewGame();
    return std::nullopt;
}

// ---- the benchmarks ----

// The time of every iteration, reported as the counter median_us beside the benchmark's mean:
// an iteration slowed down by another program on the machine pulls the mean, not the median.
class IterationTimes {
public:
    void Add(benchmark::State& state, Clock::time_point start, Clock::time_point end) {
        const double seconds = Seconds(start, end);
        state.SetIterationTime(seconds);
        seconds_.push_back(seconds);
    }
    void Report(benchmark::State& state) {
        if (!seconds_.empty()) {
            state.counters["median_us"] = Median(seconds_) * 1e6;
        }
    }

private:
    std::vector<double> seconds_;
};

// The whole list repainted at once, as when the window is uncovered, the list holding the 12
// rows it shows.
void BM_RepaintFullList(benchmark::State& state) {
    PrepareList(RowsInView);
    vcl::TListBox* list = Form1->ListBox1;
    IterationTimes times;
    for (auto _ : state) {
        const auto start = Clock::now();
        list->Refresh();
        times.Add(state, start, Clock::now());
    }
    times.Report(state);
    NewGame();
}
BENCHMARK(BM_RepaintFullList)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One row appended the game's way, the list holding `row - 1`: only the append is timed; the
// list is prepared afresh before each one. Row 13 is the one that brings the scroll bar; row 14
// is the first appended to a list that already has it.
void BM_AppendRow(benchmark::State& state) {
    const int row = static_cast<int>(state.range(0));
    IterationTimes times;
    for (auto _ : state) {
        PrepareList(row - 1);
        const auto start = Clock::now();
        AppendThroughGame();
        times.Add(state, start, Clock::now());
        if (Form1->ListBox1->Items->Count != row) {
            state.SkipWithError("the reveal command did not append one row");
            break;
        }
    }
    times.Report(state);
    NewGame();
}
// A fixed count of appends: preparing 9 999 rows takes far longer than appending one, and the
// count chosen for the time would make the preparations last minutes.
BENCHMARK(BM_AppendRow)
    ->ArgName("row")
    ->Arg(RowsInView + 1)
    ->Arg(RowsInView + 2)
    ->Arg(LongGame)
    ->UseManualTime()
    ->Iterations(200)
    ->Repetitions(1)
    ->Unit(benchmark::kMicrosecond);

// The colour shown at the centre of a selector, as an index into the game's colours, or -1.
int ShownColour(vcl::TShape* selector) {
    const seam::Colour shown =
        seam::GrabPart(Form1, selector->BoundsRect()).At(selector->Width / 2, selector->Height / 2);
    for (std::size_t i = 0; i < folvane::Couleurs.size(); ++i) {
        if (shown == seam::ColourOf(static_cast<vcl::TColor>(folvane::Couleurs[i]))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A click on the first selector, as the window system delivers it, until a picture of the
// selector shows the next colour.
void BM_SelectorClickToPixel(benchmark::State& state) {
    NewGame();
    vcl::TShape* selector = Form1->Shape1;
    const int x = selector->Left + selector->Width / 2;
    const int y = selector->Top + selector->Height / 2;
    IterationTimes times;
    for (auto _ : state) {
        const int before = ShownColour(selector);
        if (before < 0) {
            state.SkipWithError("the selector shows none of the game's colours");
            break;
        }
        const int wanted = (before + 1) % folvane::NombreCouleurs;
        const auto start = Clock::now();
        seam::Click(Form1, x, y);
        bool shown = ShownColour(selector) == wanted;
        while (!shown && Seconds(start, Clock::now()) < 1.0) {
            Settle();
            shown = ShownColour(selector) == wanted;
        }
        times.Add(state, start, Clock::now());
        if (!shown) {
            state.SkipWithError("the selector did not show its next colour within a second");
            break;
        }
    }
    times.Report(state);
    NewGame();
}
BENCHMARK(BM_SelectorClickToPixel)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The memory of a row: the median over fresh processes of the growth of resident memory while
// 10 000 rows are appended, divided by 10 000. Two counters: bytes_per_row, the growth as the
// process holds it once every pending event is handled, and retained_bytes_per_row, the growth
// left once the allocator has handed its free pages back to the system (what the rows keep).
// The time is that of the runs, and means nothing.
void BM_RowMemory(benchmark::State& state, const char* path) {
    // The runs share the machine a few at a time: memory does not depend on it, and the runs
    // through the game take seconds each.
    const int together = std::max(1, static_cast<int>(std::thread::hardware_concurrency() / 2));
    std::vector<double> held;
    std::vector<double> retained;
    for (auto _ : state) {
        for (int first = 0; first < MemoryRuns; first += together) {
            std::vector<std::unique_ptr<QProcess>> runs;
            for (int run = first; run < std::min(MemoryRuns, first + together); ++run) {
                auto& child = runs.emplace_back(std::make_unique<QProcess>());
                child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                child->start(QCoreApplication::applicationFilePath(),
                             {QString("--folvane_rows_memory=") + path});
            }
            for (auto& child : runs) {
                if (!child->waitForFinished(300'000) ||
                    child->exitStatus() != QProcess::NormalExit || child->exitCode() != 0) {
                    state.SkipWithError("a run measuring the memory of rows failed");
                    return;
                }
                const std::string line = child->readAllStandardOutput().trimmed().toStdString();
                double heldFigure = 0;
                double retainedFigure = 0;
                if (std::sscanf(line.c_str(), "bytes_per_row=%lf retained_bytes_per_row=%lf",
                                &heldFigure, &retainedFigure) != 2) {
                    state.SkipWithError("a run measuring the memory of rows printed no figures");
                    return;
                }
                held.push_back(heldFigure);
                retained.push_back(retainedFigure);
            }
        }
    }
    state.counters["bytes_per_row"] = Median(held);
    state.counters["retained_bytes_per_row"] = Median(retained);
    state.counters["runs"] = static_cast<double>(held.size());
}
BENCHMARK_CAPTURE(BM_RowMemory, raw, "raw")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RowMemory, game, "game")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

// One run of the memory of rows, in this fresh process: the windows made, one short game played
// the game's way so that what the first rows bring once (the scroll bar, the digits' glyphs) is
// already there, then 10 000 rows appended through the bare list ("raw", one after the other,
// the events they cause handled at the end) or the game ("game", each handled as it comes).
// Prints bytes_per_row=<growth / 10 000> retained_bytes_per_row=<growth once freed pages are
// handed back / 10 000>.
int MeasureRowMemory(std::string_view path) {
    if (path != "raw" && path != "game") {
        std::fprintf(stderr, "bench_windows: --folvane_rows_memory is raw or game\n");
        return 2;
    }
    MakeWindows();
    NewGame();
    for (int i = 0; i < 2 * RowsInView; ++i) {
        AppendThroughGame();
    }
    NewGame();
    const std::string row = Form1->Partie().Solution();
    malloc_trim(0);
    const long long before = RssBytes();
    for (int i = 0; i < MemoryRows; ++i) {
        if (path == "raw") {
            Form1->ListBox1->Items->Add(row);
        } else {
            AppendThroughGame();
        }
    }
    Settle();
    const long long held = RssBytes();
    malloc_trim(0);
    const long long retained = RssBytes();
    if (Form1->ListBox1->Items->Count != MemoryRows) {
        std::fprintf(stderr, "bench_windows: the list holds %d rows, not %d\n",
                     static_cast<int>(Form1->ListBox1->Items->Count), MemoryRows);
        return 1;
    }
    std::printf("bytes_per_row=%.2f retained_bytes_per_row=%.2f\n",
                static_cast<double>(held - before) / MemoryRows,
                static_cast<double>(retained - before) / MemoryRows);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::string> memoryPath;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.rfind("--folvane_rows_memory=", 0) == 0) {
            memoryPath = std::string(arg.substr(arg.find('=') + 1));
        } else if (arg.rfind("--folvane_memory_runs=", 0) == 0) {
            MemoryRuns = std::max(1, std::atoi(arg.data() + arg.find('=') + 1));
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = static_cast<int>(rest.size());
    rest.push_back(nullptr);

    if (memoryPath) {
        return seam::WithApplication(restCount, rest.data(),
                                     [&memoryPath] { return MeasureRowMemory(*memoryPath); });
    }
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) {
        return 2;
    }
    return seam::WithApplication(restCount, rest.data(), [] {
        MakeWindows();
        if (const auto problem = CheckGround()) {
            std::fprintf(stderr, "bench_windows: %s\n", problem->c_str());
            return 1;
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
