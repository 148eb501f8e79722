// The scene grid of a large show: 200 sequenced programs of 50 scenes each. The view
// paints only the cells in sight, each from the model, so a repaint costs the same
// wherever the operator has scrolled. Typical: scrolled to the top left, times only.
// Worst: scrolled to the far corner with scene names shown and every scene linked to
// the library and carrying every mark. Also the full refresh after a change of the
// program list.

#include "benchmain.h"
#include "mainwindow/frprogramscenegrid.h"
#include "mainwindow/programgrid.h"
#include "show/classprogramscene.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

void fill(TPrograms& programs, bool worst, int count = 200, int scenes = 50)
{
    for (int p = 0; p < count; ++p) {
        const QString name = QStringLiteral("Program %1").arg(p);
        TTamorinProgram* program = programs.Add(name);
        for (int s = 0; s < scenes; ++s) {
            auto scene = std::make_unique<TTamorinScene>();
            scene->SetSceneTime(25 + s);
            if (worst) {
                scene->LibName = QStringLiteral("Library scene %1").arg(s);
                scene->SceneName = QStringLiteral("A long scene name %1").arg(s);
                scene->SceneType = s % 2 ? stTransition : stValue;
                scene->StartScene = scene->LoopScene = scene->StopScene = scene->ActiveScene = true;
            }
            program->AddScene(std::move(scene));
        }
        programs.ProgramSequence.append(name);
    }
}

void paintGrid(benchmark::State& state, bool worst, int count = 200, int scenes = 50)
{
    TPrograms programs(nullptr, nullptr);
    fill(programs, worst, count, scenes);
    TProgramSceneGrid grid;
    grid.resize(1100, 320);
    grid.Grid->SetShowSceneNames(worst);
    grid.Grid->SetPrograms(&programs);
    grid.show();
    QApplication::processEvents();
    if (worst) {
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    }
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        grid.render(&p);
    }
    state.counters["visible_rows"] = grid.viewport()->height() / GRID_ROW_HEIGHT;
}

void BM_GridPaintTypical(benchmark::State& state) { paintGrid(state, false); }
void BM_GridPaintWorst(benchmark::State& state) { paintGrid(state, true); }
// A show that fills the view exactly, for comparison: the cost is that of the cells in sight.
void BM_GridPaintOneScreen(benchmark::State& state) { paintGrid(state, false, 15, 14); }

void BM_GridRefreshProgramList(benchmark::State& state)
{
    TPrograms programs(nullptr, nullptr);
    fill(programs, false);
    // The 200 sequenced programs plus 200 outside the sequence for the list.
    for (int p = 0; p < 200; ++p)
        programs.Add(QStringLiteral("outside %1").arg(p));
    TProgramGrid grid;
    grid.SetPrograms(&programs);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgramListNames(programs));
        grid.Rebuild();
    }
}

} // namespace

BENCHMARK(BM_GridPaintTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridPaintWorst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridPaintOneScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridRefreshProgramList)->Unit(benchmark::kMillisecond);

// The application lives in main, so it ends before the program's static objects do.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
