// SPDX-License-Identifier: MIT
#include "gui/dump_verdict.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorpelt::gui {
namespace {

struct DumpTexts {
    Q_DECLARE_TR_FUNCTIONS(DumpVerdict)
};

QStringList findings(const QJsonObject& report) {
    QStringList lines;
    const auto checksum = [&](const char* key, const QString& wrong) {
        const QJsonObject sum = report.value(key).toObject();
        if (!sum.value("ok").toBool()) {
            lines << wrong.arg(sum.value("stored").toInt()).arg(sum.value("computed").toInt());
        }
    };
    checksum("header_checksum",
             DumpTexts::tr("Header checksum wrong: %1 in the header, %2 computed"));
    checksum("global_checksum",
             DumpTexts::tr("Global checksum wrong: %1 in the header, %2 computed"));
    const int copier = report.value("copier_header").toInt();
    if (copier > 0)
        lines << DumpTexts::tr("A copier header of %1 bytes before the ROM").arg(copier);
    const QJsonObject size_facts = report.value("size").toObject();
    const QString size = size_facts.value("verdict").toString();
    if (size == "padded") lines << DumpTexts::tr("File length padded against the header");
    if (size == "cut") lines << DumpTexts::tr("File length cut against the header");
    if (size == "overdump") {
        lines << DumpTexts::tr("An overdump: the header's ROM %1 times over")
                     .arg(size_facts.value("copies").toInt());
    }
    if (size == "longer") lines << DumpTexts::tr("File longer than the header's ROM");
    return lines;
}

QString database_line(const QJsonObject& database) {
    const QString verdict = database.value("verdict").toString();
    const QString name = database.value("name").toString();
    if (verdict == "good") return DumpTexts::tr("Good dump: %1").arg(name);
    if (verdict == "bad") return DumpTexts::tr("Bad dump, closest: %1").arg(name);
    return DumpTexts::tr("Not in the database");
}

}  // namespace

QStringList check_arguments(const QStringList& dat_files, const QString& rom_file) {
    QStringList a{"--json"};
    for (const QString& dat : dat_files)
        a << "--dat" << dat;
    // The file name cannot be taken for an option.
    a << "--" << rom_file;
    return a;
}

DumpVerdict dump_verdict(const QByteArray& json_report) {
    const QJsonDocument document = QJsonDocument::fromJson(json_report);
    const QJsonArray reports = document.array();
    if (reports.isEmpty() || !reports.first().isObject())
        return {false, DumpTexts::tr("vorpelt-check gave no report on the file"), {}};
    const QJsonObject report = reports.first().toObject();
    DumpVerdict verdict;
    verdict.good = report.value("good").toBool();
    QStringList lines;
    const QJsonValue database = report.value("database");
    if (database.isObject()) {
        lines << database_line(database.toObject());
        if (verdict.good) verdict.name = database.toObject().value("name").toString();
        for (const auto& d : database.toObject().value("differences").toArray()) {
            const QJsonObject difference = d.toObject();
            lines << DumpTexts::tr("%1 %2, database %3")
                         .arg(difference.value("field").toString(),
                              difference.value("file").toString(),
                              difference.value("database").toString());
        }
    } else {
        lines << (verdict.good
                      ? DumpTexts::tr("Checksums and length hold (no dump database is set)")
                      : DumpTexts::tr("Not a good dump"));
    }
    lines << findings(report);
    verdict.text = lines.join('\n');
    return verdict;
}

}  // namespace vorpelt::gui
