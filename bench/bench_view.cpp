// The drawing view of the main window on generated plans of 100k and 1M entities: painting
// the whole view again (what every change of the drawing costs), and the steps of a pan, a
// wheel zoom and a plain mouse move as the user feels them (one event and the repaint that
// follows it). Offscreen; the window is 1600 × 1000 pixels.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "app/drawing_view.h"
#include "app/main_window.h"
#include "engine/drawing.h"
#include "generated_plan.h"

namespace {

using namespace dvp;

// One window per plan size, kept for all the benchmarks of that size.
app::MainWindow& windowWith(int count) {
    static std::map<int, std::unique_ptr<app::MainWindow>> windows;
    auto& w = windows[count];
    if (!w) {
        app::MainWindowOptions o;
        o.showWelcome = false;
        o.fileCommands = false;
        w = std::make_unique<app::MainWindow>(o);
        w->resize(1600, 1000);
        w->show();
        QCoreApplication::processEvents();
        auto plan = bench::makeFloorPlan(count, 11);
        w->cadView().drawing().takeContents(*plan);
        w->cadView().cadZoomExtents();
        w->view()->drawingReplaced();
        w->view()->renderFrameNow();
    }
    return *w;
}

void report(benchmark::State& state, app::DrawingView& v) {
    state.counters["viewWidth"] = v.width();
    state.counters["viewHeight"] = v.height();
}

// Painting the whole view again, the drawing fitted in it.
void BM_ViewRedraw(benchmark::State& state) {
    app::MainWindow& w = windowWith(static_cast<int>(state.range(0)));
    w.cadView().cadZoomExtents();
    for (auto _ : state)
        benchmark::DoNotOptimize(w.view()->renderFrameNow());
    report(state, *w.view());
}
BENCHMARK(BM_ViewRedraw)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One step of a middle-button pan (4 pixels) and its repaint.
void BM_ViewPanStep(benchmark::State& state) {
    app::MainWindow& w = windowWith(static_cast<int>(state.range(0)));
    app::DrawingView* v = w.view();
    w.cadView().cadZoomExtents();
    v->renderFrameNow();
    QPointF at(v->width() / 2.0, v->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, v->mapToGlobal(at), Qt::MiddleButton,
                      Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &press);
    double dx = 4;
    for (auto _ : state) {
        at.rx() += dx;
        if (at.x() > v->width() - 10 || at.x() < 10)
            dx = -dx;
        QMouseEvent move(QEvent::MouseMove, at, v->mapToGlobal(at), Qt::NoButton, Qt::MiddleButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(v, &move);
        v->repaint();
    }
    QMouseEvent release(QEvent::MouseButtonRelease, at, v->mapToGlobal(at), Qt::MiddleButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &release);
    report(state, *v);
}
BENCHMARK(BM_ViewPanStep)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One wheel notch about the middle of the view, in and out by turns, and its repaint.
void BM_ViewWheelStep(benchmark::State& state) {
    app::MainWindow& w = windowWith(static_cast<int>(state.range(0)));
    app::DrawingView* v = w.view();
    w.cadView().cadZoomExtents();
    v->renderFrameNow();
    const QPointF at(v->width() / 2.0, v->height() / 2.0);
    int delta = 120;
    for (auto _ : state) {
        QWheelEvent wheel(at, v->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(v, &wheel);
        v->repaint();
        delta = -delta;
    }
    report(state, *v);
}
BENCHMARK(BM_ViewWheelStep)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A mouse move over the plan with the line command waiting for its second point: object
// snap search, rubber band, status bar and the repaint of the kept frame with the overlays.
void BM_ViewMouseMove(benchmark::State& state) {
    app::MainWindow& w = windowWith(static_cast<int>(state.range(0)));
    app::DrawingView* v = w.view();
    w.cadView().cadZoomExtents();
    v->renderFrameNow();
    w.runEngineCommand("LINE");
    const Box all = w.cadView().drawing().extents();
    w.cadView().cadSetPrompt(std::to_string(all.centre().x) + "," + std::to_string(all.centre().y));
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> x(20, v->width() - 20), y(20, v->height() - 20);
    for (auto _ : state) {
        const QPointF at(x(rng), y(rng));
        QMouseEvent move(QEvent::MouseMove, at, v->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(v, &move);
        v->repaint();
    }
    w.cadView().cadCancelCommand();
    report(state, *v);
}
BENCHMARK(BM_ViewMouseMove)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A line added in the middle of the view (what a drawing command does) and the repaint that
// shows it: only the line's part of the kept frame is painted again.
void BM_ViewAddEntity(benchmark::State& state) {
    app::MainWindow& w = windowWith(static_cast<int>(state.range(0)));
    app::DrawingView* v = w.view();
    Cad& cad = w.cadView();
    cad.cadZoomExtents();
    v->renderFrameNow();
    const Point c = cad.view().centre();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> d(-2000, 2000);
    const int partial = v->partialFrames();
    for (auto _ : state) {
        const Point a{c.x + d(rng), c.y + d(rng)};
        cad.cadAddLine(a.x, a.y, a.x + 150, a.y + 80);
        v->repaint();
    }
    state.counters["partialFrames"] = v->partialFrames() - partial;
    report(state, *v);
}
BENCHMARK(BM_ViewAddEntity)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Selecting and unselecting one entity by turns, and the repaint that shows it.
void BM_ViewSelectStep(benchmark::State& state) {
    app::MainWindow& w = windowWith(static_cast<int>(state.range(0)));
    app::DrawingView* v = w.view();
    Cad& cad = w.cadView();
    cad.cadZoomExtents();
    cad.cadUnselectAll();
    v->renderFrameNow();
    const std::vector<EntityId> ids =
        cad.drawing().queryBox(Box::around(cad.view().centre(), 3000));
    size_t i = 0;
    bool select = true;
    for (auto _ : state) {
        cad.cadSelectEntity(ids[i % ids.size()], select);
        if (!select)
            ++i;
        select = !select;
        v->repaint();
    }
    cad.cadUnselectAll();
    report(state, *v);
}
BENCHMARK(BM_ViewSelectStep)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
