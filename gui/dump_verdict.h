// SPDX-License-Identifier: MIT
// vorpelt-check's answer on a saved ROM file, read from its --json report.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vorpelt::gui {

struct DumpVerdict {
    bool good = false;
    QString text;  // one line for the window, then a line per finding
    QString name;  // the database's name for a good dump
};

QStringList check_arguments(const QStringList& dat_files, const QString& rom_file);

// From the report of one file; a report that cannot be read says so.
DumpVerdict dump_verdict(const QByteArray& json_report);

}  // namespace vorpelt::gui
