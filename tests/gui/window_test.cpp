// SPDX-License-Identifier: MIT
// The window clicked through real runs of vorpelt-sim, as a user would: the files and
// the simulated cartridge afterwards, and what the window says.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

#include "gui/main_window.h"
#include "tests/gui/patience.h"
#include "tests/gui/suites.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/camera_save.h"
#include "tests/support/test_roms.h"

namespace vorpelt::gui::testing {
namespace {

using vorpelt::testing::blank_camera_save;
using vorpelt::testing::put_test_photo;
using vorpelt::testing::test_photo_grey;

// A picture's grey levels, row by row.
QByteArray grey_rows(const QImage& picture) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray rows;
    for (int y = 0; y < grey.height(); ++y)
        rows.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    return rows;
}

class WindowTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { start(); }
    void cleanup() { finish(); }
    void saves_a_rom_and_shows_the_verdict();
    void backs_up_and_restores_with_an_automatic_backup();
    void programs_a_flash_cartridge();
    void cancels_a_save_and_keeps_the_old_file();
    void shows_the_message_of_a_failing_cartridge();
    void shows_a_page_and_the_line_test();
    void shows_and_exports_a_camera_album();
    void renders_the_main_views();
};

void WindowTest::saves_a_rom_and_shows_the_verdict() {
    make_window(simulated());
    questions_.files = {file("demo")};
    click(Operation::SAVE_ROM);
    QCOMPARE(read_file(file("demo.gb")).size(), 128 * 1024);
    QVERIFY2(window_->outcome().startsWith("Done"), qPrintable(window_->outcome()));
    QVERIFY(window_->log_text().contains("-- -s " + file("demo.gb") + "\n"));
    QVERIFY(window_->log_text().contains("Checksum OK\n"));
    QCOMPARE(window_->verdict(),
             QString("Dump check: Checksums and length hold (no dump database is set)"));
    QCOMPARE(window_->header_panel()->header().title, QString("VORPELT DEMO"));

    // Named against a database from the preferences.
    const QByteArray dat =
        "<?xml version=\"1.0\"?>\n<datafile><header><name>t</name></header>"
        "<game name=\"Vorpelt Demo (World)\"><rom name=\"demo.gb\" size=\"131072\" "
        "crc=\"8c70c50b\" md5=\"3f2cecd96ca904fe8624fe4e21d8d6bd\" "
        "sha1=\"68b826bea1792775277243553582c6ba32a8b12f\"/></game></datafile>\n";
    write_file(file("gb.dat"), dat);
    Preferences p = window_->preferences();
    p.dat_files = QStringList{file("gb.dat")};
    window_->set_preferences(p);
    questions_.files = {file("again.gb")};
    click(Operation::SAVE_ROM);
    QCOMPARE(window_->verdict(), QString("Dump check: Good dump: Vorpelt Demo (World)"));
}

void WindowTest::backs_up_and_restores_with_an_automatic_backup() {
    Target t = simulated();
    t.cart.sram = file("cart.sav");
    const QByteArray before = pattern(32 * 1024, 1);
    const QByteArray wanted = pattern(32 * 1024, 2);
    write_file(t.cart.sram, before);
    write_file(file("wanted.sav"), wanted);
    make_window(t);

    questions_.files = {file("backup.sav")};
    click(Operation::BACKUP);
    QCOMPARE(read_file(file("backup.sav")), before);

    questions_.files = {file("wanted.sav")};
    click(Operation::RESTORE);
    // It names the backup, and the program's own compare afterwards held.
    QVERIFY2(window_->outcome().startsWith("Restored from " + file("wanted.sav") +
                                           ": the battery RAM now equals the file."),
             qPrintable(window_->outcome()));
    QCOMPARE(window_->outcome_tone(), Tone::SUCCESS);
    QCOMPARE(read_file(t.cart.sram), wanted);
    QCOMPARE(questions_.confirmations.size(), 1);
    const QString asked = questions_.confirmations.first();
    QVERIFY2(asked.contains("VORPELT DEMO, ROM+MBC3(Timer)+SRAM(Battery)"), qPrintable(asked));
    QVERIFY(asked.contains("32 KB of battery RAM"));
    QVERIFY(asked.contains(file("wanted.sav")));
    const QStringList backups = QDir(file("backups")).entryList({"VORPELT_DEMO-*.sav"});
    QCOMPARE(backups.size(), 1);
    QCOMPARE(read_file(QDir(file("backups")).filePath(backups.first())), before);
    QVERIFY(asked.contains(QDir(file("backups")).filePath(backups.first())));
    QVERIFY(window_->outcome().endsWith("The save it held before is in " +
                                        QDir(file("backups")).filePath(backups.first()) + "."));

    // Said no to: nothing is run, nothing changes.
    questions_.confirm_answer = false;
    questions_.files = {file("backup.sav")};
    click(Operation::RESTORE);
    QCOMPARE(read_file(t.cart.sram), wanted);
    QCOMPARE(window_->outcome(), QString("Nothing was written."));
    // The backup made for the run that was declined goes again.
    QCOMPARE(QDir(file("backups")).entryList({"VORPELT_DEMO-*.sav"}).size(), 1);
}

void WindowTest::programs_a_flash_cartridge() {
    make_window(simulated());
    questions_.files = {file("game.gb")};
    click(Operation::SAVE_ROM);
    const QByteArray game = read_file(file("game.gb"));
    QCOMPARE(game.size(), 128 * 1024);

    Target t = simulated(SimCartKind::FLASH);
    t.cart.chip = "AM29F040";
    t.cart.flash_image = file("flash.bin");
    window_->target_panel()->set_target(t);
    questions_.program = ProgramChoice{file("game.gb"), {}, false};
    click(Operation::PROGRAM);
    QVERIFY2(window_->outcome().startsWith("Programmed game.gb."), qPrintable(window_->log_text()));
    QCOMPARE(read_file(file("flash.bin")).left(game.size()), game);
    QCOMPARE(questions_.confirmations.size(), 1);
    QVERIFY(questions_.confirmations.first().contains("game.gb"));
    // A blank chip's header names no RAM that could be backed up.
    QVERIFY(!QDir(file("backups")).exists());

    // Programmed again, the cartridge's header names its RAM, and that is backed up first.
    window_->target_panel()->set_target(t);
    click(Operation::PROGRAM);
    QVERIFY2(window_->outcome().startsWith("Programmed"), qPrintable(window_->log_text()));
    QVERIFY(
        questions_.confirmations.last().contains("VORPELT DEMO, ROM+MBC3(Timer)+SRAM(Battery)"));
    QCOMPARE(QDir(file("backups")).entryList({"VORPELT_DEMO-*.sav"}).size(), 1);
}

// Started as a launcher's "&" starts it, with SIGINT ignored, Cancel still stops the
// program: the window hands it the default disposition.
void WindowTest::cancels_a_save_and_keeps_the_old_file() {
    const QByteArray old = pattern(1000, 9);
    write_file(file("out.gb"), old);
    make_window(big_rom_cartridge());
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    QCOMPARE(sigaction(SIGINT, &ignore, &before), 0);
    connect(window_.get(), &MainWindow::progress_shown, this, [this] {
        if (window_->cancel_button()->isEnabled())
            QTest::mouseClick(window_->cancel_button(), Qt::LeftButton);
    });
    questions_.files = {file("out.gb")};
    click(Operation::SAVE_ROM);
    sigaction(SIGINT, &before, nullptr);
    QCOMPARE(read_file(file("out.gb")), old);
    QCOMPARE(window_->outcome(), "Cancelled. " + file("out.gb") + " is as it was before.");
    QCOMPARE(window_->outcome_tone(), Tone::WARNING);
    QVERIFY(window_->verdict().isEmpty());
    QCOMPARE(QDir(dir_->path()).entryList({"out.gb*", ".vorpelt-*"}, QDir::Files | QDir::Hidden),
             QStringList{"out.gb"});
}

void WindowTest::shows_the_message_of_a_failing_cartridge() {
    Target t = simulated(SimCartKind::FLASH);
    t.cart.faults = QStringList{"erase-fail"};
    make_window(t);
    questions_.numbers = {0};
    click(Operation::ERASE);
    QVERIFY2(window_->outcome().startsWith(
                 "Failed: Erasing GameBoy cartridge...Cartridge erase failed!\n"),
             qPrintable(window_->outcome()));
    QVERIFY(window_->outcome().contains("partly erased"));
}

void WindowTest::shows_a_page_and_the_line_test() {
    make_window(simulated());
    questions_.numbers = {1};
    click(Operation::PAGE_VIEW);
    QVERIFY2(window_->page_text().startsWith("Base address : 100\n00 - 00 c3 50 01"),
             qPrintable(window_->page_text()));

    QSignalSpy idle(window_.get(), &MainWindow::idle);
    LineTestPage* page = window_->line_test_page();
    window_->show_page(page);
    const QPoint next_at = page->next_button()->mapTo(page, QPoint(0, 0));
    QTest::mouseClick(page->start_button(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(page->next_button()->isEnabled(), PATIENCE_MS);
    QVERIFY(page->instruction().contains(
        "D0 - D7 data lines check !\nCheck pins <22 up to 29> of GB connector\n"
        "They should all be low. Press <RETURN>"));
    // Each step's drawing lights the pins the program's own text names, and the button
    // to go on stays where it was.
    const QRegularExpression named(R"(pins? <(\d+)(?: up to (\d+))?>)");
    QString pins_line;
    for (int step = 1; step <= 14; ++step) {
        const QRegularExpressionMatch m = named.match(page->instruction());
        if (m.hasMatch()) pins_line = m.captured(0);
        QVERIFY2(!pins_line.isEmpty(), qPrintable(page->instruction()));
        const QRegularExpressionMatch pins = named.match(pins_line);
        const int first = pins.captured(1).toInt();
        const int last = pins.captured(2).isEmpty() ? first : pins.captured(2).toInt();
        const QList<int> lit = page->drawing()->lit_cartridge_pins();
        QVERIFY2(!lit.isEmpty() && lit.first() == first && lit.last() == last,
                 qPrintable(page->instruction()));
        QVERIFY(page->heading().startsWith(QString("Step %1 of 14").arg(step)));
        QCOMPARE(page->next_button()->mapTo(page, QPoint(0, 0)), next_at);
        QTest::mouseClick(page->next_button(), Qt::LeftButton);
        if (step < 14) QTRY_VERIFY_WITH_TIMEOUT(page->next_button()->isEnabled(), PATIENCE_MS);
    }
    QVERIFY(idle.wait(PATIENCE_MS));
    QVERIFY(page->instruction().contains("Test complete !"));
    QVERIFY(page->drawing()->lit_cartridge_pins().isEmpty());
    QVERIFY(window_->outcome().startsWith("Done"));

    // The GB-Xchanger has none: nothing runs, and the button says why.
    Target xc = simulated();
    xc.interface_name = "xc";
    window_->target_panel()->set_target(xc);
    QPushButton* line_test = window_->button(Operation::LINE_TEST);
    QVERIFY(!line_test->isEnabled());
    QVERIFY(!page->start_button()->isEnabled());
    QCOMPARE(line_test->toolTip(), line_test_unavailable("xc"));
    const QString log = window_->log_text();
    line_test->click();
    page->start_button()->click();
    QTest::qWait(0);
    QVERIFY(!window_->busy());
    QCOMPARE(window_->log_text(), log);
    window_->target_panel()->set_target(simulated());
    QVERIFY(line_test->isEnabled());
}

// A cartridge with 128 KB of battery RAM holding a camera's album: its backup is shown as
// photos, and each exported PNG holds the photo's pixels.
void WindowTest::shows_and_exports_a_camera_album() {
    std::vector<uint8_t> save = blank_camera_save();
    put_test_photo(save, 4, 1);
    put_test_photo(save, 0, 2);
    write_file(file("camera.sav"), QByteArray(reinterpret_cast<const char*>(save.data()),
                                              static_cast<qsizetype>(save.size())));
    write_file(file("camera.gb"), mbc5_rom(1024 * 1024, 5, 0x1B, 4));
    Target t = simulated(SimCartKind::ROM);
    t.cart.rom = file("camera.gb");
    t.cart.sram = file("camera.sav");
    make_window(t);
    questions_.files = {file("album.sav")};
    click(Operation::BACKUP);
    QVERIFY2(window_->outcome().startsWith("Done"), qPrintable(window_->log_text()));
    AlbumPage* album = window_->album_page();
    QCOMPARE(window_->current_page(), album);
    QCOMPARE(album->photo_count(), 2);
    const int slot_of[] = {4, 0};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(album->photo(i).size(), QSize(128, 112));
        const std::vector<uint8_t> grey = test_photo_grey(slot_of[i]);
        QCOMPARE(grey_rows(album->photo(i)), QByteArray(reinterpret_cast<const char*>(grey.data()),
                                                        static_cast<qsizetype>(grey.size())));
    }

    questions_.files = {file("photos")};
    QTest::mouseClick(album->export_button(), Qt::LeftButton);
    QCOMPARE(window_->outcome(), "2 photos written to " + file("photos"));
    for (int i = 0; i < 2; ++i) {
        const QImage png(file(QString("photos/photo-%1.png").arg(i + 1, 2, 10, QChar('0'))));
        QCOMPARE(grey_rows(png), grey_rows(album->photo(i)));
    }

    // A save of another size is no album, and says so.
    questions_.files = {file("album.gb")};
    write_file(file("album.gb"), QByteArray(32 * 1024, '\0'));
    QTest::mouseClick(album->open_button(), Qt::LeftButton);
    QCOMPARE(album->photo_count(), 0);
    QVERIFY(!album->export_button()->isEnabled());

    // Nor is an MBC5 game's blank save of the camera's size: its backup shows no 30 white
    // photos, and opened, it says why.
    write_file(file("blank.sav"), QByteArray(128 * 1024, '\0'));
    t.cart.sram = file("blank.sav");
    window_->target_panel()->set_target(t);
    window_->tabs()->setCurrentIndex(0);
    questions_.files = {file("blank-backup.sav")};
    click(Operation::BACKUP);
    QCOMPARE(read_file(file("blank-backup.sav")).size(), 128 * 1024);
    QVERIFY(window_->current_page() != album);
    questions_.files = {file("blank-backup.sav")};
    QTest::mouseClick(album->open_button(), Qt::LeftButton);
    QCOMPARE(album->photo_count(), 0);
    QCOMPARE(album->status(), QString("blank-backup.sav is not a Game Boy Camera save: its album "
                                      "index has no camera marker."));

    // The camera's own cartridge is a camera by its type: its album opens even where its
    // index does not hold, and says so.
    std::vector<uint8_t> damaged = save;
    damaged[0x11B2] ^= 1;
    damaged[0x11D7] ^= 1;
    write_file(file("damaged.sav"), QByteArray(reinterpret_cast<const char*>(damaged.data()),
                                               static_cast<qsizetype>(damaged.size())));
    write_file(file("pocket.gb"), mbc5_rom(1024 * 1024, 5, 0xFC, 4));
    t.cart.rom = file("pocket.gb");
    t.cart.mapper = "mbc5";
    t.cart.sram = file("damaged.sav");
    window_->target_panel()->set_target(t);
    questions_.files = {file("pocket.sav")};
    click(Operation::BACKUP);
    QVERIFY2(window_->outcome().startsWith("Done"), qPrintable(window_->log_text()));
    QCOMPARE(window_->header_panel()->header().type_code, 0xFC);
    QCOMPARE(album->photo_count(), 0);
    QCOMPARE(album->status(),
             QString("pocket.sav: 0 photos (the checksums of its album index do not hold)"));
}

// The pictures the README shows: into VORPELT_GUI_PICTURES when it is set (make
// gui-pictures), else into the scratch folder, so that rendering is tried on every run.
// The scratch folder stands in as the user's home and working folder, so that the
// pictures show relative names and no folder of the machine they were made on.
void WindowTest::renders_the_main_views() {
    const QByteArray wanted = qgetenv("VORPELT_GUI_PICTURES");
    const QDir out(wanted.isEmpty() ? file("pictures") : QString::fromLocal8Bit(wanted));
    QVERIFY(QDir().mkpath(out.path()));
    const QString real_rom =
        QFileInfo(qEnvironmentVariable(
                      "VORPELT_PICTURE_ROM",
                      QString::fromStdString(vorpelt::testing::test_roms()) + "dmg_sound.gb"))
            .absoluteFilePath();
    const QString home = file("home/user");
    QVERIFY(QDir().mkpath(home));
    const QByteArray old_home = qgetenv("HOME");
    const QString old_folder = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(home));
    QVERIFY(QDir::setCurrent(home));
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", old_home);
        QDir::setCurrent(old_folder);
        QApplication::setPalette(QApplication::style()->standardPalette());
    });

    Target t = simulated();
    if (QFile::exists(real_rom)) {
        QVERIFY(QFile::copy(real_rom, "dmg_sound.gb"));
        t.cart.kind = SimCartKind::ROM;
        t.cart.rom = "dmg_sound.gb";
    }
    t.cart.sram = "cart.sav";
    make_window(t);
    struct View {
        QSize size;
        const char* picture;
        bool dark;
    };
    for (const View& view : {View{{1280, 800}, "main-window.png", false},
                             View{{1024, 600}, "main-window-1024x600.png", false},
                             View{{1024, 600}, "main-window-dark.png", true}}) {
        QApplication::setPalette(view.dark ? dark_palette()
                                           : QApplication::style()->standardPalette());
        window_->resize(view.size);
        questions_.files = {"game.gb"};
        click(Operation::SAVE_ROM);
        QVERIFY2(window_->outcome().contains("game.gb was written."),
                 qPrintable(window_->outcome()));
        QVERIFY(window_->grab().save(out.filePath(view.picture)));
    }
    QApplication::setPalette(QApplication::style()->standardPalette());
    window_->resize(1280, 800);

    QSignalSpy idle(window_.get(), &MainWindow::idle);
    window_->show_page(window_->line_test_page());
    QTest::mouseClick(window_->line_test_page()->start_button(), Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(window_->line_test_page()->next_button()->isEnabled(),
                              qPrintable(window_->log_text()), PATIENCE_MS);
    QTest::mouseClick(window_->line_test_page()->next_button(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window_->line_test_page()->next_button()->isEnabled(), PATIENCE_MS);
    QVERIFY(window_->grab().save(out.filePath("line-test.png")));
    window_->cancel_button()->click();
    QVERIFY(idle.wait(PATIENCE_MS));

    std::vector<uint8_t> save = blank_camera_save();
    for (int slot = 0; slot < 6; ++slot)
        put_test_photo(save, slot, slot + 1);
    write_file("camera.sav", QByteArray(reinterpret_cast<const char*>(save.data()),
                                        static_cast<qsizetype>(save.size())));
    questions_.files = {"camera.sav"};
    window_->show_page(window_->album_page());
    QTest::mouseClick(window_->album_page()->open_button(), Qt::LeftButton);
    QVERIFY(window_->grab().save(out.filePath("camera-album.png")));
}

}  // namespace

int run_window_tests(int argc, char** argv) {
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace vorpelt::gui::testing

#include "window_test.moc"
