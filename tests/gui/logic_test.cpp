// SPDX-License-Identifier: MIT
// What the window reads and decides without a window: the channel's lines, the command
// lines it builds, the rate it shows, the verdict it reads and what it says at the end.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "gui/cartridge_text.h"
#include "gui/dump_verdict.h"
#include "gui/file_names.h"
#include "gui/outcome.h"
#include "gui/progress_event.h"
#include "gui/rate_meter.h"
#include "gui/request.h"
#include "gui/run_target.h"
#include "gui/sim_lists.h"
#include "gui/tone_colour.h"
#include "tests/gui/suites.h"

namespace vorpelt::gui::testing {
namespace {

using Kind = ProgressEvent::Kind;

class LogicTest : public QObject {
    Q_OBJECT

  private slots:
    void reads_every_event();
    void ignores_what_it_does_not_know();
    void splits_lines_in_pieces();
    void builds_the_command_lines_data();
    void builds_the_command_lines();
    void builds_the_simulators_cartridge();
    void lists_every_deliverable();
    void measures_rate_and_time_left();
    void reads_the_dump_verdict_data();
    void reads_the_dump_verdict();
    void says_what_happened_data();
    void says_what_happened();
    void follows_the_results();
    void names_the_file_the_program_takes_data();
    void names_the_file_the_program_takes();
    void names_the_cartridge();
    void makes_backups_under_new_names();
    void picks_readable_colours();
    void reads_the_simulators_lists();
};

// QtTest calls the slots on the object, so they stay members.
// NOLINTBEGIN(readability-convert-member-functions-to-static)
void LogicTest::reads_every_event() {
    const auto start = parse_progress_event(
        R"j({"event":"start","program":"vorpelt-lpt","interface":"lpt","version":"3.32"})j");
    QVERIFY(start);
    QCOMPARE(start->kind, Kind::START);
    QCOMPARE(start->program, QString("vorpelt-lpt"));
    QCOMPARE(start->interface_name, QString("lpt"));
    QCOMPARE(start->version, QString("3.32"));

    const QByteArray logo(48, '\xCE');
    const auto header = parse_progress_event(
        R"j({"event":"header","source":"cartridge","title":"VORPELT DEMO","licensee":"Nintendo",)j"
        R"j("cgb":"no","sgb":true,"type_code":16,"type":"ROM+MBC3(Timer)+SRAM(Battery)",)j"
        R"j("rom_code":2,"rom_bytes":131072,"ram_code":3,"ram_bytes":32768,"logo":")j" +
        logo.toHex() +
        R"j(","logo_ok":false,"header_checksum_ok":true,"global_checksum_ok":null,)j"
        R"j("clock":{"hours":1,"minutes":2}})j");
    QVERIFY(header);
    QCOMPARE(header->kind, Kind::HEADER);
    const CartHeaderInfo& h = header->header;
    QCOMPARE(h.source, QString("cartridge"));
    QCOMPARE(h.title, QString("VORPELT DEMO"));
    QCOMPARE(h.licensee, QString("Nintendo"));
    QVERIFY(h.sgb);
    QCOMPARE(h.type_code, 16);
    QCOMPARE(h.type, QString("ROM+MBC3(Timer)+SRAM(Battery)"));
    QCOMPARE(h.rom_code, 2);
    QCOMPARE(h.rom_bytes, 131072);
    QCOMPARE(h.ram_code, 3);
    QCOMPARE(h.ram_bytes, 32768);
    QCOMPARE(h.logo, logo);
    QVERIFY(!h.logo_ok);
    QVERIFY(h.header_checksum_ok);
    QVERIFY(!h.global_checksum_ok.has_value());
    QCOMPARE(h.clock.value("minutes").toInt(), 2);

    const auto phase = parse_progress_event(
        R"j({"event":"phase","phase":"line-test","file":"a.gb","step":"A0 - A7"})j");
    QVERIFY(phase);
    QCOMPARE(phase->kind, Kind::PHASE);
    QCOMPARE(phase->phase, QString("line-test"));
    QCOMPARE(phase->file, QString("a.gb"));
    QCOMPARE(phase->step, QString("A0 - A7"));

    const auto progress = parse_progress_event(
        R"j({"event":"progress","done":5000000000,"total":6000000000,"bank":255})j");
    QVERIFY(progress);
    QCOMPARE(progress->done, 5000000000LL);
    QCOMPARE(progress->total, 6000000000LL);
    QCOMPARE(progress->bank, 255);

    const auto chip = parse_progress_event(
        R"j({"event":"chip","maker":"AMD","device":"AM29F040","maker_code":1,"device_code":164})j");
    QVERIFY(chip);
    QCOMPARE(chip->maker, QString("AMD"));
    QCOMPARE(chip->device, QString("AM29F040"));
    QCOMPARE(chip->maker_code, 1);
    QCOMPARE(chip->device_code, 164);

    const auto result = parse_progress_event(
        R"j({"event":"result","ok":false,"message":"Cartridge erase failed!"})j");
    QVERIFY(result);
    QVERIFY(!result->ok);
    QCOMPARE(result->message, QString("Cartridge erase failed!"));

    const auto end = parse_progress_event(R"j({"event":"end","status":130})j");
    QVERIFY(end);
    QCOMPARE(end->kind, Kind::END);
    QCOMPARE(end->status, 130);
}

void LogicTest::ignores_what_it_does_not_know() {
    QVERIFY(!parse_progress_event(R"j({"event":"sparkle","x":1})j"));
    QVERIFY(!parse_progress_event(R"j({"done":1})j"));
    QVERIFY(!parse_progress_event(R"j([1,2])j"));
    QVERIFY(!parse_progress_event(R"j({"event":"progress","done":)j"));
    QVERIFY(!parse_progress_event(""));
}

void LogicTest::splits_lines_in_pieces() {
    LineSplitter splitter;
    QCOMPARE(splitter.feed("{\"a\":1}\n{\"b\""), QList<QByteArray>{"{\"a\":1}"});
    QCOMPARE(splitter.feed(":2}\n\n{\"c\""), (QList<QByteArray>{"{\"b\":2}", ""}));
    QCOMPARE(splitter.rest(), QByteArray("{\"c\""));
    QCOMPARE(splitter.rest(), QByteArray());
}

void LogicTest::builds_the_command_lines_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("games");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("new_mapping");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QStringList>("expected");
    const auto row = [](const char* name, Operation op, const QString& file,
                        const QStringList& games, int number, bool new_mapping,
                        const QString& backup, const QStringList& expected) {
        QTest::newRow(name) << static_cast<int>(op) << file << games << number << new_mapping
                            << backup << expected;
    };
    row("analyse", Operation::ANALYSE, "", {}, 0, false, "", {"-a"});
    row("save", Operation::SAVE_ROM, "/d/g.gb", {}, 0, false, "", {"-s", "/d/g.gb"});
    row("verify", Operation::VERIFY, "/d/g.gb", {}, 0, false, "", {"-v", "/d/g.gb"});
    row("page", Operation::PAGE_VIEW, "", {}, 160, false, "", {"-d", "160"});
    row("backup", Operation::BACKUP, "/d/s.sav", {}, 0, false, "", {"-b", "/d/s.sav"});
    row("restore backed up", Operation::RESTORE, "/d/s.sav", {}, 0, false, "/b/old.sav",
        {"-b", "/b/old.sav", "-r", "/d/s.sav", "-f", "/d/s.sav"});
    row("compare", Operation::COMPARE, "/d/s.sav", {}, 0, false, "", {"-f", "/d/s.sav"});
    row("fill", Operation::FILL, "", {}, 255, false, "", {"-o", "255"});
    row("64in1", Operation::SAVE_64IN1, "/d/m.gb", {}, 0, false, "", {"-c", "/d/m.gb"});
    row("program", Operation::PROGRAM, "/d/g.gb", {}, 0, false, "", {"-p", "/d/g.gb"});
    row("program new", Operation::PROGRAM, "/d/g.gb", {}, 0, true, "/b/o.sav",
        {"-b", "/b/o.sav", "-n", "/d/g.gb"});
    row("multicart", Operation::PROGRAM, "/d/menu.gb", {"/d/1.gb", "/d/2.gb"}, 0, false, "",
        {"-a", "/d/menu.gb", "-m", "/d/1.gb", "/d/2.gb"});
    row("multicart of four", Operation::PROGRAM, "/d/menu.gb",
        {"/d/1.gb", "/d/2.gb", "/d/3.gb", "/d/4.gb"}, 0, false, "",
        {"-a", "/d/menu.gb", "-m", "/d/1.gb", "/d/2.gb", "/d/3.gb"});
    row("erase", Operation::ERASE, "", {}, 2, false, "", {"-e", "2"});
    row("line test", Operation::LINE_TEST, "", {}, 0, false, "", {"-t"});
}

void LogicTest::builds_the_command_lines() {
    QFETCH(int, operation);
    QFETCH(QString, file);
    QFETCH(QStringList, games);
    QFETCH(int, number);
    QFETCH(bool, new_mapping);
    QFETCH(QString, backup);
    QFETCH(QStringList, expected);
    const Request r{static_cast<Operation>(operation), file, games, number, new_mapping, backup};
    QCOMPARE(option_arguments(r), expected);

    // On the second port of a real interface the program is told so first.
    Target target;
    target.interface_name = "io56";
    target.port = 0;
    const CommandLine line = command_line(target, expected, "/usr/bin/vorpelt-io56");
    QCOMPARE(line.program, QString("/usr/bin/vorpelt-io56"));
    QCOMPARE(line.arguments, QStringList({"-l", "0"}) + expected);
}

void LogicTest::builds_the_simulators_cartridge() {
    Target t;
    t.simulated = true;
    t.interface_name = "lptb";
    t.cart.kind = SimCartKind::FLASH;
    t.cart.chip = "AM29F016B";
    t.cart.flash_image = "/d/my flash.bin";
    t.cart.sram = "/d/cart.sav";
    t.cart.faults = QStringList{"erase-fail", "pull-after:100"};
    const CommandLine line = command_line(t, {"-e", "1"}, "/b/vorpelt-sim");
    QCOMPARE(line.arguments,
             QStringList({"--interface", "lptb", "--flash", "AM29F016B", "--flash-image",
                          "/d/my flash.bin", "--sram", "/d/cart.sav", "--fault", "erase-fail",
                          "--fault", "pull-after:100", "--", "-e", "1"}));
    QCOMPARE(line.shown(), QString("vorpelt-sim --interface lptb --flash AM29F016B --flash-image "
                                   "'/d/my flash.bin' --sram /d/cart.sav --fault erase-fail "
                                   "--fault pull-after:100 -- -e 1"));

    t.cart = SimCart{};
    t.cart.kind = SimCartKind::ROM;
    t.cart.rom = "/d/it's.gb";
    t.cart.mapper = "mbc1";
    t.port = 2;
    const CommandLine rom = command_line(t, {"-s", "/d/x.gb"}, "/b/vorpelt-sim");
    QCOMPARE(rom.arguments, QStringList({"--interface", "lptb", "--rom", "/d/it's.gb", "--mapper",
                                         "mbc1", "--", "-l", "2", "-s", "/d/x.gb"}));
    QVERIFY(rom.shown().contains(R"j('/d/it'\''s.gb')j"));

    t.cart = SimCart{};
    t.cart.kind = SimCartKind::EMPTY;
    t.cart.sram = "/d/ignored.sav";
    QCOMPARE(sim_arguments(t), QStringList({"--interface", "lptb", "--no-cart"}));
}

// The window's list of interfaces is its own (labels, pictures), but its names are the
// deliverables', in their order: a new program must show in the window too.
void LogicTest::lists_every_deliverable() {
    const QStringList deliverables{
#define VORPELT_DELIVERABLE_NAME(name) #name,
#include "programs/deliverable_names.def"
#undef VORPELT_DELIVERABLE_NAME
    };
    QStringList listed;
    for (const InterfaceInfo& info : interfaces())
        listed << info.name;
    QCOMPARE(listed, deliverables);
}

void LogicTest::measures_rate_and_time_left() {
    RateMeter meter;
    meter.sample(0, 4096, 1000);
    QVERIFY(!meter.seconds_left());
    meter.sample(1024, 4096, 2000);
    QCOMPARE(meter.bytes_per_second(), 1024.0);
    QCOMPARE(meter.seconds_left(), std::optional<qint64>(3));
    // The next phase counts from its own start.
    meter.sample(0, 8192, 5000);
    meter.sample(4096, 8192, 5500);
    QCOMPARE(meter.bytes_per_second(), 8192.0);
    QCOMPARE(meter.seconds_left(), std::optional<qint64>(1));

    QCOMPARE(rate_text(512), QString("512 bytes/s"));
    QCOMPARE(rate_text(1536), QString("1.5 KB/s"));
    QCOMPARE(rate_text(3.0 * 1024 * 1024), QString("3.0 MB/s"));
    QCOMPARE(time_left_text(std::nullopt), QString("time left: unknown"));
    QCOMPARE(time_left_text(65), QString("1:05 left"));
    QCOMPARE(time_left_text(3725), QString("1:02:05 left"));
}

void LogicTest::reads_the_dump_verdict_data() {
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<bool>("good");
    QTest::addColumn<QString>("text");
    const QByteArray sums_ok =
        R"j("header_checksum":{"stored":95,"computed":95,"ok":true},)j"
        R"j("global_checksum":{"stored":1,"computed":1,"ok":true},"size":{"verdict":"matches"})j";
    QTest::newRow("no database") << "[{" + sums_ok + R"j(,"database":null,"good":true}])j" << true
                                 << "Checksums and length hold (no dump database is set)";
    QTest::newRow("good") << "[{" + sums_ok +
                                 R"j(,"database":{"verdict":"good","name":"Demo (World)",)j"
                                 R"j("differences":[]},"good":true}])j"
                          << true << "Good dump: Demo (World)";
    QTest::newRow("bad") << "[{" + sums_ok +
                                R"j(,"database":{"verdict":"bad","name":"Demo (World)",)j"
                                R"j("differences":[{"field":"CRC32","file":"1","database":"2"}]},)j"
                                R"j("good":false}])j"
                         << false << "Bad dump, closest: Demo (World)\nCRC32 1, database 2";
    QTest::newRow("unknown, cut")
        << QByteArray(
               R"j([{"header_checksum":{"stored":1,"computed":2,"ok":false},)j"
               R"j("global_checksum":{"stored":3,"computed":3,"ok":true},)j"
               R"j("size":{"verdict":"cut"},"database":{"verdict":"unknown"},"good":false}])j")
        << false
        << "Not in the database\nHeader checksum wrong: 1 in the header, 2 computed\n"
           "File length cut against the header";
    QTest::newRow("headered overdump")
        << "[{" +
               QByteArray(sums_ok).replace(R"j("verdict":"matches")j",
                                           R"j("verdict":"overdump","copies":2)j") +
               R"j(,"copier_header":512,"database":{"verdict":"unknown"},"good":false}])j"
        << false
        << "Not in the database\nA copier header of 512 bytes before the ROM\n"
           "An overdump: the header's ROM 2 times over";
    QTest::newRow("longer") << "[{" +
                                   QByteArray(sums_ok).replace(R"j("verdict":"matches")j",
                                                               R"j("verdict":"longer")j") +
                                   R"j(,"database":{"verdict":"unknown"},"good":false}])j"
                            << false << "Not in the database\nFile longer than the header's ROM";
    QTest::newRow("no report") << QByteArray("[]") << false
                               << "vorpelt-check gave no report on the file";
}

void LogicTest::reads_the_dump_verdict() {
    QFETCH(QByteArray, report);
    QFETCH(bool, good);
    QFETCH(QString, text);
    const DumpVerdict verdict = dump_verdict(report);
    QCOMPARE(verdict.good, good);
    QCOMPARE(verdict.text, text);
}

void LogicTest::says_what_happened_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("file");  // "same", "new", "changed" or "none" afterwards
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, Operation op, const QString& backup, int status,
                        bool cancelled, bool written, const QString& file,
                        const QStringList& warnings, Tone tone, const QString& text) {
        QTest::newRow(name) << static_cast<int>(op) << backup << status << cancelled << written
                            << file << warnings << static_cast<int>(tone) << text;
    };
    row("saved", Operation::SAVE_ROM, "", 0, false, false, "new", {}, Tone::SUCCESS,
        "Done: Checksum OK\n/d/f was written.");
    // The program reported success: a Cancel that came after its end changed nothing.
    row("cancelled too late", Operation::SAVE_ROM, "", 0, true, false, "changed", {}, Tone::SUCCESS,
        "Cancel came too late: the program had already finished.\nDone: Checksum OK\n/d/f was "
        "written.");
    row("saved with a warning", Operation::SAVE_ROM, "", 0, false, false, "new",
        {"Warning: checksum is wrong (waiting for 1X, got 2X)"}, Tone::WARNING,
        "Warning: checksum is wrong (waiting for 1X, got 2X)\nDone: Checksum OK\n/d/f was "
        "written.");
    row("save cancelled over a file", Operation::SAVE_ROM, "", 130, true, false, "same", {},
        Tone::WARNING, "Cancelled. /d/f is as it was before.");
    row("save cancelled", Operation::BACKUP, "", 130, true, false, "none", {}, Tone::WARNING,
        "Cancelled. No file was made.");
    row("stopped by another signal", Operation::BACKUP, "", 143, false, false, "changed", {},
        Tone::WARNING,
        "The program was stopped by a signal. /d/f was changed: do not take it for a whole copy.");
    row("verify failed", Operation::VERIFY, "", 1, false, false, "", {}, Tone::FAILURE,
        "Failed: Checksum OK\nThe cartridge was not changed.");
    row("restore cancelled in its backup", Operation::RESTORE, "/b/o.sav", 130, true, false, "", {},
        Tone::WARNING, "Cancelled. The cartridge was not changed.");
    row("restore cancelled", Operation::RESTORE, "/b/o.sav", 130, true, true, "", {}, Tone::WARNING,
        "Cancelled. The cartridge's save is partly overwritten; /b/o.sav holds it as it was, "
        "restore it from there.");
    row("fill cancelled", Operation::FILL, "", 130, true, true, "", {}, Tone::WARNING,
        "Cancelled. The cartridge's save is partly overwritten: restore it from a backup.");
    row("erase failed", Operation::ERASE, "", 1, false, true, "", {}, Tone::FAILURE,
        "Failed: Checksum OK\nThe flash cartridge is partly erased or programmed: program it "
        "again before you use it.");
}

void LogicTest::says_what_happened() {
    QFETCH(int, operation);
    QFETCH(QString, backup);
    QFETCH(int, status);
    QFETCH(bool, cancelled);
    QFETCH(bool, written);
    QFETCH(QString, file);
    QFETCH(QStringList, warnings);
    QFETCH(int, tone);
    QFETCH(QString, text);
    Request r;
    r.operation = static_cast<Operation>(operation);
    r.file = "/d/f";
    r.backup = backup;
    RunEnd end;
    end.status = status;
    end.cancel_requested = cancelled;
    end.cartridge_written = written;
    end.message = "Checksum OK";
    end.warnings = warnings;
    const FileStamp old{true, 1000, 7, 1};
    end.file_before = file == "same" || file == "changed" ? old : FileStamp{};
    end.file_after = file == "same" ? old : file == "none" ? FileStamp{} : FileStamp{true, 9, 8, 2};
    const Outcome outcome = outcome_of(r, end);
    QCOMPARE(outcome.text, text);
    QCOMPARE(static_cast<int>(outcome.tone), tone);
}

// What a run's events make of a restore with its compare and of a multicartridge.
void LogicTest::follows_the_results() {
    const auto event = [](const char* json) { return *parse_progress_event(json); };
    Request restore{Operation::RESTORE, "/d/s.sav", {}, 0, false, "/b/old.sav"};
    RunEnd end;
    end.take(event(R"j({"event":"phase","phase":"backup","file":"/b/old.sav","total":8})j"));
    end.take(event(R"j({"event":"result","ok":true,"message":""})j"));
    end.take(event(R"j({"event":"phase","phase":"restore","file":"/d/s.sav","total":8})j"));
    end.take(event(R"j({"event":"result","ok":true,"message":""})j"));
    end.take(event(R"j({"event":"phase","phase":"compare","file":"/d/s.sav","total":8})j"));
    end.take(event(R"j({"event":"result","ok":true,"message":"verify ok !"})j"));
    QCOMPARE(outcome_of(restore, end).text,
             QString("Restored from /d/s.sav: the battery RAM now equals the file.\nThe save it "
                     "held before is in /b/old.sav."));

    Request multi{Operation::PROGRAM, "/d/menu.gb", {"/d/a.gb", "/d/b.gb"}, 0, false, {}};
    RunEnd programmed;
    for (const char* file : {"/d/menu.gb", "/d/a.gb", "/d/b.gb"}) {
        programmed.take(
            event(QByteArray(R"j({"event":"phase","phase":"program","file":")j") + file + "\"}"));
        programmed.take(event(R"j({"event":"result","ok":true,"message":"Done."})j"));
    }
    QCOMPARE(outcome_of(multi, programmed).text,
             QString("Programmed 3 image(s):\nmenu.gb into block 0 (0x000000-0x07FFFF)\n"
                     "a.gb into block 1 (0x080000-0x0FFFFF)\nb.gb into block 2 "
                     "(0x100000-0x17FFFF)"));
    // A fatal result is the failure's message, not a warning.
    RunEnd failed;
    failed.take(event(R"j({"event":"result","ok":false,"message":"Verify error","fatal":true})j"));
    failed.status = 1;
    QVERIFY(failed.warnings.isEmpty());
    QCOMPARE(outcome_of(restore, failed).tone, Tone::FAILURE);
}

// The programs add ".gb" or ".sav" to a name with no dot anywhere; what the window hands
// them is taken unchanged, and a file to read is the one chosen.
void LogicTest::names_the_file_the_program_takes_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<QString>("handed");
    QTest::newRow("read, no dot") << "/home/user/saves/zelda" << true << "/home/user/saves/./zelda";
    QTest::newRow("read, dot in a folder") << "/home/u.v/zelda" << true << "/home/u.v/zelda";
    QTest::newRow("read, with extension") << "/home/user/z.sav" << true << "/home/user/z.sav";
    QTest::newRow("read, relative") << "zelda" << true << "./zelda";
    QTest::newRow("write, no dot") << "/home/user/zelda" << false << "/home/user/zelda.sav";
    QTest::newRow("write, dot in a folder") << "/home/u.v/zelda" << false << "/home/u.v/zelda.sav";
    QTest::newRow("write, own extension") << "/home/user/z.bin" << false << "/home/user/z.bin";
}

void LogicTest::names_the_file_the_program_takes() {
    QFETCH(QString, chosen);
    QFETCH(bool, reading);
    QFETCH(QString, handed);
    QCOMPARE(program_file(chosen, FileKind::SAVE, reading), handed);
    QCOMPARE(as_the_program_takes(handed, FileKind::SAVE), handed);
    if (reading) QCOMPARE(QDir::cleanPath(handed), QDir::cleanPath(chosen));
}

void LogicTest::names_the_cartridge() {
    QCOMPARE(shown_title("VORPELT DEMO"), QString("VORPELT DEMO"));
    QCOMPARE(shown_title(QString(16, QChar(0xFFFD))), QString("................ (blank)"));
    QCOMPARE(shown_title(QString("AB") + QChar(1) + QChar(0xE9)), QString("AB.."));
    QCOMPARE(shown_title(""), QString("(no title)"));

    // The save kind is the header table's: an MBC2 without battery keeps no save.
    const auto of_type = [](int type, qint64 ram) {
        CartHeaderInfo h;
        h.type_code = type;
        h.ram_bytes = ram;
        return h;
    };
    QVERIFY(is_mbc2(of_type(0x06, 512)));
    QVERIFY(!is_mbc2(of_type(0x05, 0)));
    QVERIFY(has_save_ram(of_type(0x06, 512)));
    QVERIFY(!has_save_ram(of_type(0x05, 0)));
    QVERIFY(!has_save_ram(of_type(0x02, 8192)));
    QVERIFY(has_save_ram(of_type(0x03, 8192)));
    QVERIFY(!has_save_ram(of_type(0x1B, 0)));
}

// A name taken in the backup folder, a planted link above all, is never written through.
void LogicTest::makes_backups_under_new_names() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDateTime when(QDate(2027, 1, 5), QTime(1, 2, 3, 4));
    const QString taken = dir.filePath("VORPELT_DEMO-20270105-010203-004.sav");
    const QString victim = dir.filePath("victim");
    QFile v(victim);
    QVERIFY(v.open(QIODevice::WriteOnly));
    v.write("keep");
    v.close();
    QVERIFY(QFile::link(victim, taken));
    QString error;
    const QString made = create_backup_file(dir.path(), "VORPELT DEMO", when, &error);
    QCOMPARE(made, dir.filePath("VORPELT_DEMO-20270105-010203-004-2.sav"));
    QVERIFY(QFileInfo(taken).isSymLink());
    QCOMPARE(QFileInfo(victim).size(), 4);
    QCOMPARE(QFileInfo(made).size(), 0);
    QCOMPARE(QFile::permissions(made) & 0x0077, QFileDevice::Permissions{});
    // A dangling link is a taken name too.
    QVERIFY(QFile::remove(victim));
    QCOMPARE(create_backup_file(dir.path(), "VORPELT DEMO", when, &error),
             dir.filePath("VORPELT_DEMO-20270105-010203-004-3.sav"));
    QVERIFY(!QFileInfo::exists(victim));
    QVERIFY(create_backup_file(dir.filePath("none"), "X", when, &error).isEmpty());
    QVERIFY(error.contains("none"));
}

void LogicTest::picks_readable_colours() {
    const QPalette light(QColor(Qt::black), QColor(0xEF, 0xEF, 0xEF));
    QPalette dark(QColor(0xE0, 0xE0, 0xE0), QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    for (const QPalette& palette : {light, dark}) {
        for (const Tone tone : {Tone::NEUTRAL, Tone::SUCCESS, Tone::WARNING, Tone::FAILURE}) {
            QVERIFY2(
                contrast_ratio(tone_colour(tone, palette), palette.color(QPalette::Window)) >= 4.5,
                qPrintable(QString::number(static_cast<int>(tone))));
        }
        // Success and failure are told apart by more than their words.
        QVERIFY(tone_colour(Tone::SUCCESS, palette) != tone_colour(Tone::FAILURE, palette));
    }
}

// The simulator's words for its lists, in each way it has told them.
void LogicTest::reads_the_simulators_lists() {
    QCOMPARE(words_of_list("AM29F010\nAM29F040\n\n"), (QStringList{"AM29F010", "AM29F040"}));
    const QByteArray help =
        "  --interface lpt|xc   which program\n  --mapper none|mbc1|mbc5  the bank controller\n";
    QCOMPARE(words_of_help(help, "--mapper"), (QStringList{"none", "mbc1", "mbc5"}));
    QCOMPARE(words_of_help(help, "--interface"), (QStringList{"lpt", "xc"}));
    QCOMPARE(chips_of_refusal("vorpelt-sim: bad value for --flash: '?' (chips: A1, B2, C-3)\n"),
             (QStringList{"A1", "B2", "C-3"}));
    QVERIFY(chips_of_refusal("vorpelt-sim: unknown option\n").isEmpty());
}

// NOLINTEND(readability-convert-member-functions-to-static)

}  // namespace

int run_logic_tests(int argc, char** argv) {
    LogicTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace vorpelt::gui::testing

#include "logic_test.moc"
