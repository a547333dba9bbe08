// SPDX-License-Identifier: MIT
#include "gui/sim_lists.h"

#include <QProcess>
#include <QRegularExpression>

namespace vorpelt::gui {

// Asks the simulator for its chips, mappers and interfaces and cuts the answers into words. ask()
// starts one process for each list through run(), which does not wait, so the lists may arrive in
// any order. When a process ends, its output is parsed and sent with listed(); a failed or empty
// first answer leads to a second run in the older way, parsed by words_of_help() or
// chips_of_refusal().
QStringList words_of_list(const QByteArray& listed) {
    QStringList words;
    for (const QByteArray& line : listed.split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty()) words << word;
    }
    return words;
}

QStringList words_of_help(const QByteArray& help, const QString& option) {
    // Captures the first word after the option: "--mapper none|mbc5" gives none and mbc5.
    const QRegularExpression line(QRegularExpression::escape(option) + R"(\s+(\S+))");
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(help));
    return m.hasMatch() ? m.captured(1).split('|', Qt::SkipEmptyParts) : QStringList{};
}

QStringList chips_of_refusal(const QByteArray& refusal) {
    // "(chips: A, B)" gives A and B; the blanks are trimmed below.
    static const QRegularExpression list(R"(\(chips: ([^)]*)\))");
    const QRegularExpressionMatch m = list.match(QString::fromUtf8(refusal));
    if (!m.hasMatch()) return {};
    QStringList chips;
    for (const QString& chip : m.captured(1).split(','))
        chips << chip.trimmed();
    return chips;
}

SimLists::~SimLists() {
    // A question still open is only a list: it ends here.
    for (QProcess* process : findChildren<QProcess*>()) {
        // Disconnected first, because waitForFinished() emits finished, and the handler would then
        // work on an object being destroyed and might start another process.
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
    }
}

void SimLists::ask(const QString& simulator) {
    simulator_ = simulator;
    if (simulator.isEmpty()) return;
    run(SimList::CHIPS, {"--list", "chips"}, false);
    run(SimList::MAPPERS, {"--list", "mappers"}, false);
    run(SimList::INTERFACES, {"--list", "interfaces"}, false);
}

void SimLists::run(SimList list, const QStringList& arguments, bool fallback) {
    auto* process = new QProcess(this);
    connect(process, &QProcess::finished, this, [this, process, list, fallback](int status) {
        // Deletion waits for the event loop, so the output can still be read below.
        process->deleteLater();
        const QByteArray out = process->readAllStandardOutput();
        const QByteArray errors = process->readAllStandardError();
        QStringList words;
        if (!fallback) {
            words = status == 0 ? words_of_list(out) : QStringList{};
        } else {
            // The exit status is not looked at here: a refusal is the expected answer to the
            // question about chips.
            words = list == SimList::CHIPS     ? chips_of_refusal(errors)
                    : list == SimList::MAPPERS ? words_of_help(out, "--mapper")
                                               : words_of_help(out, "--interface");
        }
        // A fallback's result is sent even when empty, which limits each list to two runs.
        if (!words.isEmpty() || fallback) {
            emit listed(list, words);
            return;
        }
        // A simulator older than --list still names them.
        if (list == SimList::CHIPS) {
            run(list, {"--flash", "?", "--", "-a"}, true);
        } else {
            run(list, {"--help"}, true);
        }
    });
    connect(process, &QProcess::errorOccurred, this, [process](QProcess::ProcessError error) {
        // A process that never started does not emit finished, so it is released here. After a
        // crash finished still comes and does it.
        if (error == QProcess::FailedToStart) process->deleteLater();
    });
    process->start(simulator_, arguments);
}

}  // namespace vorpelt::gui
