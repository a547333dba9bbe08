// SPDX-License-Identifier: MIT
// What the window's tests share: a scratch folder with its settings, scripted answers, a
// window on the programs of this build, and files to give it.
#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "gui/main_window.h"
#include "tests/gui/patience.h"
#include "tests/gui/scripted_questions.h"
#include "tests/support/build_paths.h"

namespace vorpelt::gui::testing {

// Gives each window test its ground: small file helpers and a QObject base that owns a scratch
// folder, settings, scripted answers and the window. start() makes the folder and the settings in
// it, make_window() puts a window on the shared answers and settings, and finish() takes them
// down. In between, a test fills questions_, calls click() to run one operation to its end, and
// looks at the files and the window.
inline QByteArray read_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A failed check returns from this helper alone: the failure is recorded, but the calling test
// goes on.
inline void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Repeatable bytes: seed 3 gives 3, 10, 17 and so on, repeating after 256. Seeds 1 and 2 differ at
// every position, so two such files cannot pass for each other.
inline QByteArray pattern(qsizetype size, int seed) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

// An MBC5 ROM of size bytes with a header that holds.
inline QByteArray mbc5_rom(qsizetype size, int size_code, int type = 0x19, int ram_code = 0) {
    QByteArray rom = pattern(size, 3);
    const QByteArray title("BIG ROM");
    rom.replace(0x134, 16, title + QByteArray(16 - title.size(), '\0'));
    rom[0x147] = static_cast<char>(type);
    rom[0x148] = static_cast<char>(size_code);
    rom[0x149] = static_cast<char>(ram_code);
    // Comes last, since it covers the title, type and size bytes set above. Each byte b turns sum
    // into sum - b - 1, and the low eight bits are kept; the cast stops bytes from 0x80 up
    // counting as negative.
    int sum = 0;
    for (int i = 0x134; i <= 0x14C; ++i)
        sum = sum - static_cast<unsigned char>(rom[i]) - 1;
    rom[0x14D] = static_cast<char>(sum & 0xFF);
    return rom;
}

// A dark theme, as a user's desktop may set it.
inline QPalette dark_palette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    p.setColor(QPalette::WindowText, QColor(0xDD, 0xDD, 0xDD));
    p.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    p.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
    p.setColor(QPalette::Text, QColor(0xDD, 0xDD, 0xDD));
    p.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
    p.setColor(QPalette::ButtonText, QColor(0xDD, 0xDD, 0xDD));
    p.setColor(QPalette::Highlight, QColor(0x3D, 0x6E, 0xA8));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0x3A, 0x3A, 0x3A));
    p.setColor(QPalette::ToolTipText, QColor(0xDD, 0xDD, 0xDD));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

class WindowFixture : public QObject {
  protected:
    void start();
    void finish();
    QString file(const QString& name) const { return QDir(dir_->path()).filePath(name); }
    void make_window(const Target& target);
    void click(Operation operation);
    // A simulated cartridge whose save takes long enough to be stopped halfway.
    Target big_rom_cartridge();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QSettings> settings_;
    ScriptedQuestions questions_;
    std::unique_ptr<MainWindow> window_;
};

inline void WindowFixture::start() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    settings_ = std::make_unique<QSettings>(file("settings.ini"), QSettings::IniFormat);
    questions_ = ScriptedQuestions{};
}

// The window goes first because it was built on settings_, and the folder last because QSettings
// may still write its file there while being destroyed.
inline void WindowFixture::finish() {
    window_.reset();
    settings_.reset();
    dir_.reset();
}

inline void WindowFixture::make_window(const Target& target) {
    window_ = std::make_unique<MainWindow>(questions_, *settings_);
    Preferences p;
    p.programs_folder = QString::fromStdString(vorpelt::testing::binary_dir());
    p.backup_folder = file("backups");
    window_->set_preferences(p);
    window_->target_panel()->set_target(target);
    window_->show();
}

inline void WindowFixture::click(Operation operation) {
    // wait() counts only signals that come after it is entered, so the run must still be going
    // when the click returns. A timeout fails with the log as its message.
    QSignalSpy idle(window_.get(), &MainWindow::idle);
    QTest::mouseClick(window_->button(operation), Qt::LeftButton);
    QVERIFY2(idle.wait(PATIENCE_MS), qPrintable(window_->log_text()));
}

inline Target simulated(SimCartKind kind = SimCartKind::DEMO) {
    Target t;
    t.simulated = true;
    t.cart.kind = kind;
    return t;
}

inline Target WindowFixture::big_rom_cartridge() {
    // Size code 7 stands for 32 KB << 7, the 4 MB written here.
    write_file(file("big.gb"), mbc5_rom(4 * 1024 * 1024, 7));
    Target t = simulated(SimCartKind::ROM);
    t.cart.rom = file("big.gb");
    return t;
}

}  // namespace vorpelt::gui::testing
