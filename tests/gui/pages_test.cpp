// SPDX-License-Identifier: MIT
// The line test's page and the camera album as a person meets them, without a run: what
// each step's drawing lights, and which saves open as an album.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "gui/album_page.h"
#include "gui/line_test_page.h"
#include "gui/run_target.h"
#include "tests/gui/suites.h"

namespace vorpelt::gui::testing {
namespace {

// Drives a LineTestPage directly, without starting a run, and checks what it draws, says and
// enables for a given interface name. The first test is table-driven: its data slot supplies rows
// of interface, step, level and expected pins, and its body runs once for each row. The other two
// loop over interfaces themselves, one comparing rendered pictures and the other the state of the
// buttons. Each test builds its own pages, and in all of them the interface is set before anything
// is asked of the page.
class PagesTest : public QObject {
    Q_OBJECT

  private slots:
    void lights_the_pins_of_each_step_data();
    void lights_the_pins_of_each_step();
    void draws_each_step_its_own_picture();
    void has_no_line_test_for_the_xchanger();
};

// QtTest calls the slots on the object, so they stay members.
// NOLINTBEGIN(readability-convert-member-functions-to-static)
void PagesTest::lights_the_pins_of_each_step_data() {
    // The column names and types must match the QFETCH calls in lights_the_pins_of_each_step,
    // since QtTest looks values up by name at run time and a mismatch only shows then.
    QTest::addColumn<QString>("interface_name");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QList<int>>("cartridge");
    QTest::addColumn<QStringList>("interface_pins");
    // Shared by the rows where the data register is expected to light. A row adds its control pins
    // to it, so "lpt a8-a15" expects pin 17 and these eight, nine pins in all.
    const QStringList data_pins{"2", "3", "4", "5", "6", "7", "8", "9"};
    // The reader: the data register on pins 2-9, control bits 0-3 on pins 1, 14, 16, 17.
    QTest::newRow("lpt d0-d7 low") << "lpt"
                                   << "d0-d7"
                                   << "low" << QList<int>{22, 23, 24, 25, 26, 27, 28, 29}
                                   << (QStringList{"1", "14", "17"} + data_pins);
    QTest::newRow("lpt a0-a7 high")
        << "lpt"
        << "a0-a7"
        << "high" << QList<int>{6, 7, 8, 9, 10, 11, 12, 13} << (QStringList{"1", "17"} + data_pins);
    QTest::newRow("lpt a8-a15 low")
        << "lpt"
        << "a8-a15"
        << "low" << QList<int>{14, 15, 16, 17, 18, 19, 20, 21} << (QStringList{"17"} + data_pins);
    // A row without data_pins expects the data register to stay dark: here cartridge pin 5 lights
    // together with interface pin 16 alone.
    QTest::newRow("lpt cs low") << "lpt"
                                << "cs"
                                << "low" << QList<int>{5} << QStringList{"16"};
    QTest::newRow("lptb rd high") << "lptb"
                                  << "rd"
                                  << "high" << QList<int>{4} << QStringList{"1", "14"};
    QTest::newRow("lptb audio-in low")
        << "lptb"
        << "audio-in"
        << "low" << QList<int>{31} << (QStringList{"1", "14"} + data_pins);
    // The card: ports A, B and C of the first 8255, bits of the second one's port C.
    QTest::newRow("io48 d0-d7 low")
        << "io48"
        << "d0-d7"
        << "low" << QList<int>{22, 23, 24, 25, 26, 27, 28, 29}
        << QStringList{"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "B0", "B1", "B2", "B3",
                       "B4", "B5", "B6", "B7", "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7"};
    QTest::newRow("io56 a8-a15 high")
        << "io56"
        << "a8-a15"
        << "high" << QList<int>{14, 15, 16, 17, 18, 19, 20, 21}
        << QStringList{"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7"};
    QTest::newRow("io48 wr low") << "io48"
                                 << "wr"
                                 << "low" << QList<int>{3} << QStringList{"L0"};
    QTest::newRow("io48 audio-in high") << "io48"
                                        << "audio-in"
                                        << "high" << QList<int>{31} << QStringList{"L3"};
}

void PagesTest::lights_the_pins_of_each_step() {
    QFETCH(QString, interface_name);
    QFETCH(QString, step);
    QFETCH(QString, level);
    QFETCH(QList<int>, cartridge);
    QFETCH(QStringList, interface_pins);
    LineTestPage page;
    page.set_interface(interface_name);
    QVERIFY(page.available());
    page.show_section(step, level);
    // Compared in order, so the drawing must list the cartridge pins ascending, as the rows do.
    QCOMPARE(page.drawing()->lit_cartridge_pins(), cartridge);
    QStringList lit = page.drawing()->lit_interface_pins();
    // Both lists are sorted because the order of the interface pins doesn't matter here. The sort
    // is by text, which puts "14" before "2", but it is the same on both sides.
    lit.sort();
    interface_pins.sort();
    QCOMPARE(lit, interface_pins);
    QVERIFY2(page.heading().contains(level == "high" ? "high" : "low"), qPrintable(page.heading()));
    // The caption names one pin or a range: {5} gives "pin 5 (" and 22 to 29 gives "pins 22-29 (".
    // The range uses only the first and last entry, so a row's pins must be consecutive. The
    // bracket ends the number, so that "pin 3 (" can't match "pin 31 (".
    const QString pins = cartridge.size() == 1
                             ? QString("pin %1 (").arg(cartridge.first())
                             : QString("pins %1-%2 (").arg(cartridge.first()).arg(cartridge.last());
    QVERIFY2(page.drawing()->caption().join('\n').contains(pins),
             qPrintable(page.drawing()->caption().join('\n')));
}

// Fourteen steps, fourteen pictures, on each wiring; before and after the test nothing
// is lit. The pictures go into VORPELT_GUI_PICTURES when it is set.
void PagesTest::draws_each_step_its_own_picture() {
    const QByteArray wanted = qgetenv("VORPELT_GUI_PICTURES");
    for (const char* name : {"lpt", "lptb", "io48"}) {
        LineTestPage page;
        page.resize(1000, 640);
        page.set_interface(name);
        page.show();
        // Made anew for each interface, so two interfaces may share a picture but two steps of one
        // may not.
        std::set<QByteArray> pictures;
        const auto picture = [&page] {
            // Only the drawing is grabbed, not the whole page; otherwise the changing heading or
            // message could make two pictures differ while their drawings were the same.
            const QImage image = page.drawing()->grab().toImage();
            return QCryptographicHash::hash(
                QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()),
                QCryptographicHash::Sha1);
        };
        // The unlit drawing goes in first, so a step that lights nothing visible fails as a
        // duplicate too.
        pictures.insert(picture());
        // Taken in page coordinates before the first step, as the place the button must keep while
        // the texts around it change.
        QPoint next_at = page.next_button()->mapTo(&page, QPoint(0, 0));
        for (const LineTestSection& section : line_test_sections()) {
            for (const char* level : {"low", "high"}) {
                page.show_section(section.step, level);
                page.show_step(QString("%1 line check !\nThey should be %2. Press <RETURN>")
                                   .arg(section.lines, level),
                               true);
                // The insert reports false when an equal hash is already in the set, which means
                // this step looks like an earlier one or like the unlit drawing.
                QVERIFY2(pictures.insert(picture()).second,
                         qPrintable(QString("%1 %2 %3").arg(name, section.step, level)));
                QCOMPARE(page.next_button()->mapTo(&page, QPoint(0, 0)), next_at);
                // One step at both levels is saved for each interface, which gives six files, such
                // as line-test-lpt-a0-a7-low.png.
                if (!wanted.isEmpty() && QString(section.step) == "a0-a7") {
                    page.grab().save(
                        QDir(QString::fromLocal8Bit(wanted))
                            .filePath(
                                QString("line-test-%1-%2-%3.png").arg(name, section.step, level)));
                }
            }
        }
        // The page still shows the last section here, so this checks that the closing message
        // itself clears both sets of lit pins.
        page.show_step("\n\n\nTest complete !", false);
        QVERIFY(page.drawing()->lit_cartridge_pins().isEmpty());
        QVERIFY(page.drawing()->lit_interface_pins().isEmpty());
    }
}

void PagesTest::has_no_line_test_for_the_xchanger() {
    LineTestPage page;
    QPushButton operation;
    page.set_interface("xc");
    // The true argument alone doesn't enable the button: for "xc" it stays disabled, and its tool
    // tip becomes the reason that line_test_unavailable returns.
    page.offer(&operation, true);
    QVERIFY(!page.available());
    QVERIFY(!operation.isEnabled());
    QVERIFY(!page.start_button()->isEnabled());
    QVERIFY(!line_test_unavailable("xc").isEmpty());
    QCOMPARE(operation.toolTip(), line_test_unavailable("xc"));
    QVERIFY(line_test_unavailable("xc").contains("GB-Xchanger"));

    // Another interface, and the buttons come back with their own tips.
    page.set_interface("lptb");
    page.offer(&operation, true);
    QVERIFY(page.available());
    QVERIFY(operation.isEnabled());
    QVERIFY(line_test_unavailable("lptb").isEmpty());
    // The reverse case: the interface has a line test, but the caller's false still disables the
    // button.
    page.offer(&operation, false);
    QVERIFY(!operation.isEnabled());

    // Every interface but the GB-Xchanger has a drawing of its line test.
    for (const InterfaceInfo& info : interfaces())
        QCOMPARE(line_test_unavailable(info.name).isEmpty(), QString(info.name) != "xc");
}
// NOLINTEND(readability-convert-member-functions-to-static)

}  // namespace

// Returns what qExec returns, zero when all tests passed, so that main can add it to the other
// suites' results.
int run_page_tests(int argc, char** argv) {
    PagesTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace vorpelt::gui::testing

#include "pages_test.moc"
