// SPDX-License-Identifier: MIT
// The window clicked through real runs of vorpelt-sim, as a user would: the files and
// the simulated cartridge afterwards, and what the window says.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "gui/main_window.h"
#include "tests/gui/scripted_questions.h"
#include "tests/gui/suites.h"
#include "tests/support/build_paths.h"
#include "tests/support/camera_save.h"
#include "tests/support/test_roms.h"

namespace vorpelt::gui::testing {
namespace {

using vorpelt::testing::blank_camera_save;
using vorpelt::testing::put_test_photo;
using vorpelt::testing::test_photo_grey;

// How long a step may take before the test gives up on it: only a guard against a hang,
// which a passing run never waits out however busy the machine.
constexpr int PATIENCE_MS = 60000;

QByteArray read_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A picture's grey levels, row by row.
QByteArray grey_rows(const QImage& picture) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray rows;
    for (int y = 0; y < grey.height(); ++y)
        rows.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    return rows;
}

QByteArray pattern(qsizetype size, int seed) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

// An MBC5 ROM of size bytes with a header that holds.
QByteArray mbc5_rom(qsizetype size, int size_code, int type = 0x19, int ram_code = 0) {
    QByteArray rom = pattern(size, 3);
    const QByteArray title("BIG ROM");
    rom.replace(0x134, 16, title + QByteArray(16 - title.size(), '\0'));
    rom[0x147] = static_cast<char>(type);
    rom[0x148] = static_cast<char>(size_code);
    rom[0x149] = static_cast<char>(ram_code);
    int sum = 0;
    for (int i = 0x134; i <= 0x14C; ++i)
        sum = sum - static_cast<unsigned char>(rom[i]) - 1;
    rom[0x14D] = static_cast<char>(sum & 0xFF);
    return rom;
}

class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void saves_a_rom_and_shows_the_verdict();
    void backs_up_and_restores_with_an_automatic_backup();
    void programs_a_flash_cartridge();
    void cancels_a_save_and_keeps_the_old_file();
    void shows_the_message_of_a_failing_cartridge();
    void shows_a_page_and_the_line_test();
    void shows_and_exports_a_camera_album();
    void renders_the_main_views();

  private:  // NOLINT(readability-redundant-access-specifiers): the slots end above
    QString file(const QString& name) const { return QDir(dir_->path()).filePath(name); }
    void make_window(const Target& target);
    void click(Operation operation);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QSettings> settings_;
    ScriptedQuestions questions_;
    std::unique_ptr<MainWindow> window_;
};

void WindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    settings_ = std::make_unique<QSettings>(file("settings.ini"), QSettings::IniFormat);
    questions_ = ScriptedQuestions{};
}

void WindowTest::cleanup() {
    window_.reset();
    settings_.reset();
    dir_.reset();
}

void WindowTest::make_window(const Target& target) {
    window_ = std::make_unique<MainWindow>(questions_, *settings_);
    Preferences p;
    p.programs_folder = QString::fromStdString(vorpelt::testing::binary_dir());
    p.backup_folder = file("backups");
    window_->set_preferences(p);
    window_->target_panel()->set_target(target);
    window_->show();
}

void WindowTest::click(Operation operation) {
    QSignalSpy idle(window_.get(), &MainWindow::idle);
    QTest::mouseClick(window_->button(operation), Qt::LeftButton);
    QVERIFY2(idle.wait(PATIENCE_MS), qPrintable(window_->log_text()));
}

Target simulated(SimCartKind kind = SimCartKind::DEMO) {
    Target t;
    t.simulated = true;
    t.cart.kind = kind;
    return t;
}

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
    QVERIFY2(window_->outcome().startsWith("Done"), qPrintable(window_->outcome()));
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

    // Said no to: nothing is run, nothing changes.
    questions_.confirm_answer = false;
    questions_.files = {file("backup.sav")};
    click(Operation::RESTORE);
    QCOMPARE(read_file(t.cart.sram), wanted);
    QCOMPARE(window_->outcome(), QString("Nothing was written."));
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
    QVERIFY2(window_->outcome().startsWith("Done"), qPrintable(window_->log_text()));
    QCOMPARE(read_file(file("flash.bin")).left(game.size()), game);
    QCOMPARE(questions_.confirmations.size(), 1);
    QVERIFY(questions_.confirmations.first().contains("game.gb"));
    // A blank chip's header names no RAM that could be backed up.
    QVERIFY(!QDir(file("backups")).exists());

    // Programmed again, the cartridge's header names its RAM, and that is backed up first.
    window_->target_panel()->set_target(t);
    click(Operation::PROGRAM);
    QVERIFY2(window_->outcome().startsWith("Done"), qPrintable(window_->log_text()));
    QVERIFY(
        questions_.confirmations.last().contains("VORPELT DEMO, ROM+MBC3(Timer)+SRAM(Battery)"));
    QCOMPARE(QDir(file("backups")).entryList({"VORPELT_DEMO-*.sav"}).size(), 1);
}

void WindowTest::cancels_a_save_and_keeps_the_old_file() {
    write_file(file("big.gb"), mbc5_rom(4 * 1024 * 1024, 7));
    const QByteArray old = pattern(1000, 9);
    write_file(file("out.gb"), old);
    Target t = simulated(SimCartKind::ROM);
    t.cart.rom = file("big.gb");
    make_window(t);
    connect(window_.get(), &MainWindow::progress_shown, this, [this] {
        if (window_->cancel_button()->isEnabled())
            QTest::mouseClick(window_->cancel_button(), Qt::LeftButton);
    });
    questions_.files = {file("out.gb")};
    click(Operation::SAVE_ROM);
    QCOMPARE(read_file(file("out.gb")), old);
    QCOMPARE(window_->outcome(),
             "Cancelled. " + file("out.gb") +
                 " is as it was before: the program removed its unfinished copy.");
    QVERIFY(window_->verdict().isEmpty());
    QCOMPARE(QDir(dir_->path()).entryList({"out.gb*"}, QDir::Files | QDir::Hidden).size(), 1);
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
    window_->tabs()->setCurrentWidget(window_->line_test_page());
    QTest::mouseClick(window_->line_test_page()->start_button(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window_->line_test_page()->next_button()->isEnabled(), PATIENCE_MS);
    QVERIFY(window_->line_test_page()->instruction().contains(
        "D0 - D7 data lines check !\nCheck pins <22 up to 29> of GB connector\n"
        "They should all be low. Press <RETURN>"));
    for (int step = 1; step < 14; ++step) {
        QTest::mouseClick(window_->line_test_page()->next_button(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window_->line_test_page()->next_button()->isEnabled(),
                                 PATIENCE_MS);
    }
    QCOMPARE(window_->line_test_page()->heading(),
             QString("AUDIO-IN lines high: check pin <31> of GB connector"));
    QCOMPARE(window_->line_test_page()->instruction(), QString("Should be high. Press <RETURN>"));
    QTest::mouseClick(window_->line_test_page()->next_button(), Qt::LeftButton);
    QVERIFY(idle.wait(PATIENCE_MS));
    QVERIFY(window_->line_test_page()->instruction().contains("Test complete !"));
    QVERIFY(window_->outcome().startsWith("Done"));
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
    QCOMPARE(window_->tabs()->currentWidget(), album);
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
}

// The pictures the README shows: into VORPELT_GUI_PICTURES when it is set (make
// gui-pictures), else into the scratch folder, so that rendering is tried on every run.
void WindowTest::renders_the_main_views() {
    const QByteArray wanted = qgetenv("VORPELT_GUI_PICTURES");
    const QDir out(wanted.isEmpty() ? file("pictures") : QString::fromLocal8Bit(wanted));
    QVERIFY(QDir().mkpath(out.path()));
    const QString real_rom = QString::fromStdString(vorpelt::testing::test_roms() + "dmg_sound.gb");
    Target t = simulated();
    if (QFile::exists(real_rom)) {
        t.cart.kind = SimCartKind::ROM;
        t.cart.rom = real_rom;
    }
    t.cart.sram = file("cart.sav");
    make_window(t);
    window_->resize(1280, 800);
    questions_.files = {file("game.gb")};
    click(Operation::SAVE_ROM);
    QVERIFY(window_->grab().save(out.filePath("main-window.png")));

    QSignalSpy idle(window_.get(), &MainWindow::idle);
    window_->tabs()->setCurrentWidget(window_->line_test_page());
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
    write_file(file("camera.sav"), QByteArray(reinterpret_cast<const char*>(save.data()),
                                              static_cast<qsizetype>(save.size())));
    questions_.files = {file("camera.sav")};
    window_->tabs()->setCurrentWidget(window_->album_page());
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
