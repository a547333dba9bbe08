// SPDX-License-Identifier: MIT
// A 4 MB save through the window against the same command line alone: the window reads
// the progress channel, draws the bar and the program's text as it comes, and should
// cost the run next to nothing. Each round times both, one after the other, so that
// both meet the machine in the same state.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <vector>

#include "gui/main_window.h"
#include "sim/carts/rom_image.h"
#include "tests/gui/scripted_questions.h"

namespace vorpelt::gui {
namespace {

const QString SIM = QString(VORPELT_BINARY_DIR) + "/vorpelt-sim";

bool write_rom(const QString& path) {
    const std::vector<uint8_t> rom =
        sim::make_rom({.title = "BENCH 4MB", .cart_type = 0x19, .rom_code = 7, .seed = 4});
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(rom.data()), static_cast<qint64>(rom.size())) ==
               static_cast<qint64>(rom.size());
}

double alone_ms(const QString& rom, const QString& out) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(SIM, {"--interface", "lpt", "--rom", rom, "--", "-s", out});
    p.waitForFinished(-1);
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The save's own run: the window reads the header first (to name the file it proposes),
// and the save starts as that run ends.
double window_ms(MainWindow& window, testing::ScriptedQuestions& questions, const QString& out) {
    questions.files = {out};
    QSignalSpy ended(&window, &MainWindow::run_ended);
    QElapsedTimer clock;
    const QMetaObject::Connection header_read =
        QObject::connect(&window, &MainWindow::run_ended, [&clock] {
            if (!clock.isValid()) clock.start();
        });
    window.button(Operation::SAVE_ROM)->click();
    while (ended.size() < 2 && ended.wait(60000)) {
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(header_read);
    QSignalSpy idle(&window, &MainWindow::idle);
    if (window.busy()) idle.wait(60000);  // the dump check after the save is not timed
    return ms;
}

void BM_GuiSave4MbOverhead(benchmark::State& state) {
    QTemporaryDir dir;
    const QString rom = QDir(dir.path()).filePath("big.gb");
    if (!write_rom(rom)) {
        state.SkipWithError("cannot write the ROM");
        return;
    }
    QSettings settings(QDir(dir.path()).filePath("settings.ini"), QSettings::IniFormat);
    testing::ScriptedQuestions questions;
    MainWindow window(questions, settings);
    Preferences p;
    p.programs_folder = VORPELT_BINARY_DIR;
    p.backup_folder = QDir(dir.path()).filePath("backups");
    window.set_preferences(p);
    Target target;
    target.simulated = true;
    target.cart.kind = SimCartKind::ROM;
    target.cart.rom = rom;
    window.target_panel()->set_target(target);
    window.show();
    const QString out = QDir(dir.path()).filePath("out.gb");
    double alone_total = 0;
    double window_total = 0;
    for ([[maybe_unused]] auto _ : state) {
        const double alone = alone_ms(rom, out);
        const double through_window = window_ms(window, questions, out);
        alone_total += alone;
        window_total += through_window;
        state.SetIterationTime(through_window / 1000.0);
    }
    const auto rounds = static_cast<double>(state.iterations());
    state.counters["alone_ms"] = alone_total / rounds;
    state.counters["window_ms"] = window_total / rounds;
    state.counters["overhead_pct"] = (window_total / alone_total - 1.0) * 100.0;
}
BENCHMARK(BM_GuiSave4MbOverhead)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
}  // namespace vorpelt::gui

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
