// SPDX-License-Identifier: MIT
// The window as a person meets it away from the happy path: a Quit during a run, a run
// that ends with a warning, a multicartridge, an erased chip, a small screen and a dark
// theme, the keyboard, what it remembers, the files it names and the lists it offers.
#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScrollArea>
#include <QSplitter>
#include <QStyleFactory>
#include <QTimer>

#include "gui/tone_colour.h"
#include "sim/chips/jedec_chips.h"
#include "tests/gui/patience.h"
#include "tests/gui/suites.h"
#include "tests/gui/window_fixture.h"

namespace vorpelt::gui::testing {
namespace {

// The picture's colour that stands out most from its background, as a contrast ratio.
double best_contrast(const QImage& picture, const QColor& background) {
    double best = 1.0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            best = std::max(best, contrast_ratio(picture.pixelColor(x, y), background));
    }
    return best;
}

// Every operation's button and Cancel can be brought into view and shown whole.
void every_control_reachable(MainWindow* window) {
    auto* scroll = qobject_cast<QScrollArea*>(window->centralWidget());
    QVERIFY(scroll != nullptr);
    QList<QWidget*> controls{window->cancel_button()};
    for (const OperationRow& row : operation_rows())
        controls << window->button(row.operation);
    for (QWidget* control : controls) {
        scroll->ensureWidgetVisible(control, 0, 0);
        QCoreApplication::processEvents();
        const QRect shown = control->visibleRegion().boundingRect();
        QVERIFY2(shown.size() == control->size(),
                 qPrintable(QString("%1 shows %2x%3 of %4x%5")
                                .arg(control->objectName().isEmpty()
                                         ? qobject_cast<QPushButton*>(control)->text()
                                         : control->objectName())
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(control->width())
                                .arg(control->height())));
    }
}

class WindowUseTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { start(); }
    void cleanup() {
        finish();
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
    void quits_during_a_run_and_leaves_nothing();
    void shows_a_failed_check_as_a_warning();
    void programs_a_multicartridge_on_one_bar();
    void names_an_erased_title_blank();
    void reads_and_writes_the_files_it_names();
    void fits_small_screens_and_never_grows();
    void reads_in_a_dark_palette();
    void works_from_the_keyboard();
    void asks_with_mnemonics();
    void remembers_between_starts();
    void offers_the_simulator_without_a_parallel_port();
    void opens_a_file_it_is_given();
    void prints_its_version_and_help();
    void tells_a_program_that_cannot_start();
    void offers_the_simulators_chips_and_mappers();
};

// QtTest calls the slots on the object, so they stay members.
// NOLINTBEGIN(readability-convert-member-functions-to-static)

// Quit asks, stops the program as Cancel does, waits for its safe end and only then
// closes: the old file stays and no unfinished copy is left.
void WindowUseTest::quits_during_a_run_and_leaves_nothing() {
    const QByteArray old = pattern(1000, 9);
    write_file(file("out.gb"), old);
    make_window(big_rom_cartridge());
    QSignalSpy ended(window_.get(), &MainWindow::run_ended);
    bool asked_to_quit = false;
    connect(window_.get(), &MainWindow::progress_shown, this, [&] {
        if (asked_to_quit) return;
        asked_to_quit = true;
        window_->close();
        // The window stays while the program ends.
        QVERIFY(window_->isVisible());
    });
    questions_.files = {file("out.gb")};
    QTest::mouseClick(window_->button(Operation::SAVE_ROM), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isVisible(), PATIENCE_MS);
    QCOMPARE(ended.size(), 2);  // the header, then the save
    QVERIFY(ended.last().first().toInt() != 0);
    QVERIFY(questions_.confirmations.last().startsWith("&Quit\n"));
    QCOMPARE(read_file(file("out.gb")), old);
    QCOMPARE(QDir(dir_->path()).entryList({".vorpelt-*", "out.gb?*"}, QDir::Files | QDir::Hidden),
             QStringList{});
}

// The cartridge pulled mid-save: the program ends with status 0 but says the checksum is
// wrong. That is a warning, never shown as success.
void WindowUseTest::shows_a_failed_check_as_a_warning() {
    Target t = simulated();
    t.cart.faults = QStringList{"pull-after:5000"};
    make_window(t);
    questions_.files = {file("pulled.gb")};
    click(Operation::SAVE_ROM);
    QCOMPARE(window_->outcome_tone(), Tone::WARNING);
    QVERIFY2(window_->outcome().startsWith("Warning: checksum is wrong"),
             qPrintable(window_->outcome()));
    QVERIFY(window_->outcome().endsWith(file("pulled.gb") + " was written."));
    const QColor shown = window_->outcome_label()->palette().color(QPalette::WindowText);
    QCOMPARE(shown, tone_colour(Tone::WARNING, window_->palette()));
    QVERIFY(shown != tone_colour(Tone::SUCCESS, window_->palette()));
}

// Three images, each named with the block it went to, and one bar that only grows.
void WindowUseTest::programs_a_multicartridge_on_one_bar() {
    make_window(simulated());
    questions_.files = {file("menu.gb")};
    click(Operation::SAVE_ROM);
    write_file(file("a.gb"), mbc5_rom(256 * 1024, 3, 0x01));
    write_file(file("b.gb"), mbc5_rom(64 * 1024, 1, 0x01));
    Target t = simulated(SimCartKind::FLASH);
    t.cart.chip = "AM29F016B";
    t.cart.flash_image = file("flash.bin");
    window_->target_panel()->set_target(t);
    questions_.program = ProgramChoice{file("menu.gb"), {file("a.gb"), file("b.gb")}, false};
    QList<std::pair<qint64, qint64>> shown;
    connect(window_.get(), &MainWindow::progress_shown, this, [&](qint64 done, qint64 total) {
        shown.append({done, total});
    });
    click(Operation::PROGRAM);
    QVERIFY2(window_->outcome().startsWith("Programmed 3 image(s):\n"
                                           "menu.gb into block 0 (0x000000-0x07FFFF)\n"
                                           "a.gb into block 1 (0x080000-0x0FFFFF)\n"
                                           "b.gb into block 2 (0x100000-0x17FFFF)"),
             qPrintable(window_->outcome() + window_->log_text()));
    const QByteArray flash = read_file(file("flash.bin"));
    QCOMPARE(flash.mid(0x80000, 256 * 1024), read_file(file("a.gb")));
    QCOMPARE(flash.mid(0x100000, 64 * 1024), read_file(file("b.gb")));
    QVERIFY(!shown.isEmpty());
    const qint64 all = 128 * 1024 + 256 * 1024 + 64 * 1024;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i].second, all);
        if (i > 0) QVERIFY(shown[i].first >= shown[i - 1].first);
    }
    QCOMPARE(shown.last().first, all);
}

// An erased chip's title is sixteen 0xFF bytes: masked as the page view masks bytes.
void WindowUseTest::names_an_erased_title_blank() {
    make_window(simulated(SimCartKind::FLASH));
    click(Operation::ANALYSE);
    QVERIFY2(window_->header_panel()->text().contains("................ (blank)"),
             qPrintable(window_->header_panel()->text()));
    questions_.confirm_answer = false;
    questions_.numbers = {0};
    click(Operation::ERASE);
    QVERIFY2(questions_.confirmations.last().contains("\n    ................ (blank), "),
             qPrintable(questions_.confirmations.last()));
    QVERIFY(!questions_.confirmations.last().contains(QChar(0xFFFD)));
}

// A name without a dot is the file the window reads, and the one its question names,
// even with a file of the programs' extension beside it.
void WindowUseTest::reads_and_writes_the_files_it_names() {
    Target t = simulated();
    t.cart.sram = file("cart.sav");
    write_file(t.cart.sram, pattern(32 * 1024, 1));
    const QByteArray chosen = pattern(32 * 1024, 5);
    write_file(file("zelda"), chosen);
    write_file(file("zelda.sav"), pattern(32 * 1024, 6));
    make_window(t);
    Preferences p = window_->preferences();
    p.backup_first = false;
    window_->set_preferences(p);
    questions_.files = {file("zelda")};
    click(Operation::RESTORE);
    QVERIFY2(questions_.confirmations.last().contains("from " + file("zelda") + "?"),
             qPrintable(questions_.confirmations.last()));
    QCOMPARE(read_file(t.cart.sram), chosen);
    QCOMPARE(window_->outcome_tone(), Tone::SUCCESS);

    // A verify against a file of random bytes with the cartridge's ROM beside it as game.gb.
    questions_.files = {file("game.gb")};
    click(Operation::SAVE_ROM);
    write_file(file("game"), pattern(128 * 1024, 7));
    questions_.files = {file("game")};
    click(Operation::VERIFY);
    QCOMPARE(window_->outcome_tone(), Tone::FAILURE);
    const QString verify_run = window_->log_text().section("\n$ ", -1);
    QVERIFY2(verify_run.contains("-v " + file(".") + "/game\n"), qPrintable(verify_run));
    QVERIFY(!verify_run.contains("verify ok"));

    // A file that is not there is said so, and nothing runs.
    questions_.files = {file("gone")};
    QSignalSpy ended(window_.get(), &MainWindow::run_ended);
    QTest::mouseClick(window_->button(Operation::COMPARE), Qt::LeftButton);
    QCOMPARE(window_->outcome(), file("gone") + " is not there: nothing was run.");
    QVERIFY(ended.isEmpty());
}

// At 1024x600, and at 1280x800 with every length doubled (640x400 points), every control
// can be reached, and no text of a run widens the window.
void WindowUseTest::fits_small_screens_and_never_grows() {
    write_file(file("a-rather-long-name-for-a-rom-image-of-the-simulated-cartridge.gb"),
               mbc5_rom(1024 * 1024, 5));
    Target t = simulated(SimCartKind::ROM);
    t.cart.rom = file("a-rather-long-name-for-a-rom-image-of-the-simulated-cartridge.gb");
    make_window(t);
    for (const QSize screen : {QSize(1024, 600), QSize(640, 400)}) {
        window_->resize(screen);
        QCoreApplication::processEvents();
        QVERIFY2(window_->minimumSizeHint().width() <= screen.width() &&
                     window_->minimumSizeHint().height() <= screen.height(),
                 qPrintable(QString("%1x%2")
                                .arg(window_->minimumSizeHint().width())
                                .arg(window_->minimumSizeHint().height())));
        QCOMPARE(window_->size(), screen);
        every_control_reachable(window_.get());
    }
    // Folded away, the interface column leaves the operations the whole width.
    window_->fold_action()->trigger();
    QVERIFY(!window_->target_panel()->isVisible());
    const QWidget* content = qobject_cast<QScrollArea*>(window_->centralWidget())->widget();
    QVERIFY2(content->minimumSizeHint().width() <= 640,
             qPrintable(QString::number(content->minimumSizeHint().width())));
    window_->fold_action()->trigger();
    QVERIFY(window_->target_panel()->isVisible());

    window_->resize(1024, 600);
    questions_.files = {file("a-long-name-for-the-saved-file-so-that-the-phase-line-is-long.gb")};
    QString phase_during_run;
    connect(window_.get(), &MainWindow::progress_shown, this,
            [&] { phase_during_run = window_->phase(); });
    click(Operation::SAVE_ROM);
    QVERIFY(phase_during_run.contains("a-long-name-for-the-saved-file"));
    QCOMPARE(window_->size(), QSize(1024, 600));
    QVERIFY(window_->outcome().contains("a-long-name-for-the-saved-file"));
}

// The outcome and the verdict read on a dark theme: their text stands out from it.
void WindowUseTest::reads_in_a_dark_palette() {
    QApplication::setPalette(dark_palette());
    make_window(simulated());
    questions_.files = {file("dark.gb")};
    click(Operation::SAVE_ROM);
    QCOMPARE(window_->outcome_tone(), Tone::SUCCESS);
    const QColor background = window_->palette().color(QPalette::Window);
    for (QLabel* label : {window_->outcome_label()}) {
        const QImage picture = label->grab().toImage();
        QVERIFY2(best_contrast(picture, background) >= 4.5,
                 qPrintable(QString::number(best_contrast(picture, background))));
    }
}

// Ctrl+S saves, Esc cancels, and the focus is back on the operation afterwards.
void WindowUseTest::works_from_the_keyboard() {
    make_window(big_rom_cartridge());
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    connect(window_.get(), &MainWindow::progress_shown, this, [this] {
        if (window_->cancel_button()->isEnabled()) QTest::keyClick(window_.get(), Qt::Key_Escape);
    });
    questions_.files = {file("keys.gb")};
    QSignalSpy idle(window_.get(), &MainWindow::idle);
    QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(idle.wait(PATIENCE_MS), qPrintable(window_->log_text()));
    QVERIFY2(window_->outcome().startsWith("Cancelled."), qPrintable(window_->outcome()));
    QCOMPARE(QApplication::focusWidget(), window_->button(Operation::SAVE_ROM));
    // Every operation has its own key, and no two mnemonics of the window are alike.
    QSet<QString> keys;
    for (const OperationRow& row : operation_rows())
        keys << window_->action(row.operation)->shortcut().toString();
    QCOMPARE(keys.size(), operation_rows().size());
    QStringList texts;
    for (const QAction* menu : window_->menuBar()->actions())
        texts << menu->text();
    for (const QAbstractButton* b : window_->findChildren<QAbstractButton*>())
        texts << b->text();
    for (const QLabel* label : window_->findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) texts << label->text();
    }
    for (int i = 0; i < window_->tabs()->count(); ++i)
        texts << window_->tabs()->tabText(i);
    QMap<QChar, QString> taken;
    for (const QString& text : texts) {
        const qsizetype at = text.indexOf('&');
        if (at < 0 || at + 1 >= text.size()) continue;
        const QChar key = text.at(at + 1).toLower();
        QVERIFY2(!taken.contains(key), qPrintable(text + " and " + taken.value(key)));
        taken.insert(key, text);
    }
    for (const OperationRow& row : operation_rows())
        QVERIFY(window_->button(row.operation)->text().contains('&'));
}

// The confirmation's buttons have mnemonics; Esc is the one that keeps away.
void WindowUseTest::asks_with_mnemonics() {
    QWidget parent;
    DialogQuestions questions(&parent);
    QStringList labels;
    // Answers the message box once it is up: a mnemonic as the shortcut map would take
    // it, another key as the box does.
    const auto answer = [&](const QKeySequence& keys) {
        auto* timer = new QTimer(&parent);
        connect(timer, &QTimer::timeout, timer, [&labels, keys, timer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            timer->stop();
            labels.clear();
            for (QAbstractButton* b : box->buttons()) {
                labels << b->text();
                QCOMPARE(b->shortcut(), QKeySequence::mnemonic(b->text()));
            }
            for (QAbstractButton* b : box->buttons()) {
                if (b->shortcut() == keys) {
                    b->click();
                    return;
                }
            }
            QTest::keyClick(box, static_cast<Qt::Key>(keys[0].key()));
        });
        timer->start(10);
    };
    answer(QKeySequence("Alt+R"));
    QVERIFY(questions.confirm("&Restore", "Restore?"));
    labels.sort();
    QCOMPARE(labels, (QStringList{"&Cancel", "&Restore"}));
    answer(QKeySequence(Qt::Key_Escape));
    QVERIFY(!questions.confirm("&Restore", "Restore?"));
    answer(QKeySequence(Qt::Key_Return));
    QVERIFY(!questions.confirm("&Restore", "Restore?"));
}

// The interface, the simulated cartridge, the folder and the window's place come back;
// a file dialog opens in the last folder with a name from the cartridge, the dump
// database's once a check has named it.
void WindowUseTest::remembers_between_starts() {
    Target t = simulated(SimCartKind::FLASH);
    t.interface_name = "lptb";
    t.port = 2;
    t.cart.chip = "AT49F040";
    t.cart.mapper = "mbc5";
    t.cart.sram = file("cart.sav");
    t.cart.faults = {"slow-erase"};
    make_window(t);
    window_->resize(700, 500);
    window_->move(20, 30);
    QVERIFY(window_->close());
    window_ = std::make_unique<MainWindow>(questions_, *settings_);
    window_->show();
    const Target back = window_->target_panel()->target();
    QCOMPARE(back.interface_name, t.interface_name);
    QCOMPARE(back.port, t.port);
    QVERIFY(back.simulated);
    QCOMPARE(back.cart.kind, t.cart.kind);
    QCOMPARE(back.cart.chip, t.cart.chip);
    QCOMPARE(back.cart.mapper, t.cart.mapper);
    QCOMPARE(back.cart.sram, t.cart.sram);
    QCOMPARE(back.cart.faults, t.cart.faults);
    QCOMPARE(window_->size(), QSize(700, 500));

    window_.reset();
    make_window(simulated());
    questions_.files = {file("first.gb")};
    click(Operation::SAVE_ROM);
    write_file(file("gb.dat"),
               "<?xml version=\"1.0\"?>\n<datafile><header><name>t</name></header>"
               "<game name=\"Vorpelt Demo (World)\"><rom name=\"demo.gb\" size=\"131072\" "
               "crc=\"8c70c50b\"/></game></datafile>\n");
    Preferences p = window_->preferences();
    p.dat_files = QStringList{file("gb.dat")};
    window_->set_preferences(p);
    questions_.files = {file("second.gb")};
    click(Operation::SAVE_ROM);
    questions_.files = {};
    click(Operation::SAVE_ROM);
    QCOMPARE(questions_.starts.mid(1),
             (QStringList{file("VORPELT_DEMO.gb"), file("Vorpelt Demo (World).gb")}));
    questions_.files = {};
    QTest::mouseClick(window_->button(Operation::VERIFY), Qt::LeftButton);
    QCOMPARE(questions_.starts.last(), file("second.gb"));
}

void WindowUseTest::offers_the_simulator_without_a_parallel_port() {
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath("dev"));
    QVERIFY(!parallel_port_present(root.path()));
    QVERIFY(QDir(root.path()).mkpath("proc"));
    write_file(QDir(root.path()).filePath("proc/ioports"), "0378-037a : parport0\n");
    QVERIFY(parallel_port_present(root.path()));

    make_window(Target{});
    TargetPanel* panel = window_->target_panel();
    panel->set_port_probe([] { return false; });
    QVERIFY(panel->no_port_notice()->isVisible());
    QVERIFY(panel->no_port_notice()->text().contains("No parallel port was found"));
    QTest::mouseClick(panel->use_simulator_button(), Qt::LeftButton);
    QVERIFY(panel->target().simulated);
    QVERIFY(!panel->no_port_notice()->isVisible());
    // The cards have ports of their own.
    Target card;
    card.interface_name = "io48";
    panel->set_target(card);
    QVERIFY(!panel->no_port_notice()->isVisible());
}

// vorpelt-gui FILE: a ROM shows its header, a camera's save its album, and a save is
// what the next restore dialog offers.
void WindowUseTest::opens_a_file_it_is_given() {
    make_window(simulated());
    questions_.files = {file("game.gb")};
    click(Operation::SAVE_ROM);
    window_->target_panel()->set_target(simulated(SimCartKind::EMPTY));
    window_->open(file("game.gb"));
    QCOMPARE(window_->header_panel()->header().title, QString("VORPELT DEMO"));
    QCOMPARE(window_->header_panel()->header().source, QString("file"));
    QVERIFY(window_->header_panel()->header().header_checksum_ok);

    write_file(file("kept.sav"), pattern(8 * 1024, 3));
    window_->open(file("kept.sav"));
    QVERIFY(window_->outcome().contains("is a save"));
    questions_.files = {};
    QTest::mouseClick(window_->button(Operation::COMPARE), Qt::LeftButton);
    QCOMPARE(questions_.starts.last(), file("kept.sav"));

    window_->open(file("missing.gb"));
    QCOMPARE(window_->outcome_tone(), Tone::FAILURE);
}

// --version and --help print and end, without a window to wait on.
void WindowUseTest::prints_its_version_and_help() {
    const QString gui = QString::fromStdString(vorpelt::testing::binary_dir()) + "/vorpelt-gui";
    for (const char* option : {"--version", "--help"}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(gui, {option});
        QVERIFY2(process.waitForFinished(PATIENCE_MS), option);
        QCOMPARE(process.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        QVERIFY2(
            out.startsWith(std::string_view(option) == "--version" ? "vorpelt-gui 3." : "Usage: "),
            qPrintable(out));
    }
}

// A program that cannot be run is said so, and the window was never held up.
void WindowUseTest::tells_a_program_that_cannot_start() {
    QVERIFY(QDir().mkpath(file("bin")));
    write_file(file("bin/vorpelt-sim"), "#!/nonexistent/interpreter\n");
    QFile::setPermissions(file("bin/vorpelt-sim"), QFile::ReadOwner | QFile::ExeOwner);
    make_window(simulated());
    Preferences p = window_->preferences();
    p.programs_folder = file("bin");
    window_->set_preferences(p);
    click(Operation::ANALYSE);
    QCOMPARE(window_->outcome_tone(), Tone::FAILURE);
    QVERIFY2(window_->outcome().startsWith("vorpelt-sim could not be started: "),
             qPrintable(window_->outcome()));
    QVERIFY(window_->button(Operation::ANALYSE)->isEnabled());
}

// The chips the window offers are the simulator's table, row for row, its interfaces the
// deliverables', and each mapper it offers is one the simulator takes.
void WindowUseTest::offers_the_simulators_chips_and_mappers() {
    make_window(simulated());
    QStringList table;
    for (const sim::JedecChip& chip : sim::JEDEC_CHIPS)
        table << QString::fromLatin1(chip.name.data(), static_cast<qsizetype>(chip.name.size()));
    QTRY_COMPARE_WITH_TIMEOUT(window_->target_panel()->chips(), table, PATIENCE_MS);
    QTRY_VERIFY_WITH_TIMEOUT(window_->target_panel()->mappers().size() > 1, PATIENCE_MS);
    const QStringList deliverables{
#define VORPELT_DELIVERABLE_NAME(name) #name,
#include "programs/deliverable_names.def"
#undef VORPELT_DELIVERABLE_NAME
    };
    QTRY_COMPARE_WITH_TIMEOUT(window_->target_panel()->interface_names(), deliverables,
                              PATIENCE_MS);
    write_file(file("rom.gb"), mbc5_rom(64 * 1024, 1));
    const QString sim = QString::fromStdString(vorpelt::testing::binary_dir()) + "/vorpelt-sim";
    for (const QString& mapper : window_->target_panel()->mappers()) {
        QProcess run;
        run.start(sim, {"--rom", file("rom.gb"), "--mapper", mapper, "--", "-d", "1"});
        QVERIFY(run.waitForFinished(PATIENCE_MS));
        QVERIFY2(run.exitCode() == 0, qPrintable(mapper + run.readAllStandardError()));
    }
}

// NOLINTEND(readability-convert-member-functions-to-static)

}  // namespace

int run_use_tests(int argc, char** argv) {
    WindowUseTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace vorpelt::gui::testing

#include "window_use_test.moc"
