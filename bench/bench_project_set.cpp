// The project set of the generated building (40 boards × 12 circuits over a plan of 10 000
// entities): the quiet project check, the set drawn into its pages, the PDF and the workbook
// written, as `devreplan-cli check --pdf --xlsx` does. Target: under 5 s a round. The counters
// split the processor time into the check, the assembly, the PDF and the workbook.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <time.h>
#include <unistd.h>

#include "calc/project_check.h"
#include "generated/project_set.h"
#include "generated_building.h"
#include "render/project_pdf.h"
#include "topology/quiet_interaction.h"

namespace {

using namespace dvp;
using namespace dvp::bench;

// Thread processor time, so time the thread spends waiting on file writes is not counted in a
// stage.
std::chrono::nanoseconds cpuNow() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

void BM_ProjectSetOfBuilding(benchmark::State& state) {
    Building b = makeBuilding(static_cast<int>(state.range(0)));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dvp-bench-set-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ProjectSetInput base;
    base.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, dir);
    base.projectName = "bina";
    std::chrono::nanoseconds checking{}, assembling{}, pdfing{}, booking{};
    size_t pages = 0, schedules = 0, notes = 0;
    for (auto _ : state) {
        const auto t0 = cpuNow();
        QuietInteraction ui;
        ProjectCheckOptions options;
        // The check neither stores totals in the drawing nor asks about feeds, so every round
        // starts from the same drawing.
        options.storeTotals = false;
        options.askFeedSettings = false;
        const ProjectCheck check = runProjectCheck(*b.cad, ui, options);
        const auto t1 = cpuNow();
        // The set is assembled from this round's check, so the stages have to run in order: check,
        // set, PDF, workbook.
        const ProjectSet set = buildProjectSet(*b.cad, projectSetInput(check, base));
        const auto t2 = cpuNow();
        std::string error;
        if (!render::writeProjectPdf(set, (dir / "bina.pdf").string(), error)) {
            state.SkipWithError(error.c_str());
            // Leaving on a failed write stops the rounds; the stage totals hold only rounds that
            // finished.
            break;
        }
        const auto t3 = cpuNow();
        if (!writeWorkbook((dir / "bina.xlsx").string(), projectWorkbook(set), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        const auto t4 = cpuNow();
        // The stage times are added only after both files are written, so a failed round adds
        // nothing.
        checking += t1 - t0;
        assembling += t2 - t1;
        pdfing += t3 - t2;
        booking += t4 - t3;
        pages = set.pages.size();
        schedules = set.schedules.size();
        notes = set.notes.size();
    }
    // Totals become milliseconds per round; the divisor is held at 1 or more, so a run with no
    // rounds gives 0 rather than a division by zero.
    const auto perRound = [&](std::chrono::nanoseconds t) {
        return std::chrono::duration<double, std::milli>(t).count() /
               static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    };
    state.counters["check_cpu_ms"] = perRound(checking);
    state.counters["set_cpu_ms"] = perRound(assembling);
    state.counters["pdf_cpu_ms"] = perRound(pdfing);
    state.counters["xlsx_cpu_ms"] = perRound(booking);
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["schedules"] = static_cast<double>(schedules);
    state.counters["notes"] = static_cast<double>(notes);
    // The written PDF and workbook are removed with their folder when the benchmark ends.
    std::filesystem::remove_all(dir);
}
// A fixed two rounds, each one taking several seconds.
BENCHMARK(BM_ProjectSetOfBuilding)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
