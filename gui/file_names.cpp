// SPDX-License-Identifier: MIT
#include "gui/file_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace vorpelt::gui {
namespace {

// Works out the file names handed to the programs and creates backup files. as_the_program_takes()
// repeats the programs' own rule on extensions, and program_file() shapes a chosen path so that
// this rule leaves it alone. Cartridge titles go through plain_name() before they become part of a
// file name, with "cartridge" as the fallback when nothing is left.
struct FileNames {
    Q_DECLARE_TR_FUNCTIONS(FileNames)
};

// Letters, digits and the underscore; anything else becomes an underscore.
QString plain_name(const QString& text) {
    QString name;
    for (const QChar c : text.trimmed())
        name += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QChar('_');
    // One pass only halves a run of underscores, so it repeats: four become two, then one.
    while (name.contains("__"))
        name.replace("__", "_");
    // Text made only of odd characters comes down to one underscore; clearing it lets the callers
    // use their fallback.
    if (name == "_") name.clear();
    return name;
}

}  // namespace

QString extension_of(FileKind kind) {
    switch (kind) {
        case FileKind::ROM:
            return ".gb";
        case FileKind::SAVE:
            return ".sav";
        case FileKind::NONE:
            break;
    }
    return {};
}

QString as_the_program_takes(const QString& argument, FileKind kind) {
    // The dot may be anywhere in the path: "roms.d/game" is left without an extension.
    if (argument.contains('.')) return argument;
    return argument + extension_of(kind);
}

QString program_file(const QString& chosen, FileKind kind, bool reading) {
    if (chosen.isEmpty()) return chosen;
    // A file to be written gets the extension its dialog's filter offers.
    if (!reading)
        return QFileInfo(chosen).fileName().contains('.') ? chosen : chosen + extension_of(kind);
    if (chosen.contains('.')) return chosen;
    // A dot in a folder keeps the extension off, and "/./" leaves the path as it is.
    const QFileInfo info(chosen);
    // A bare "game" becomes "./game" and "/roms/game" becomes "/roms/./game": the same file, now
    // with a dot in its path.
    if (info.path() == ".") return "./" + info.fileName();
    return info.path() + "/./" + info.fileName();
}

QString proposed_name(const CartHeaderInfo& header, const QString& database_name, FileKind kind) {
    QString base = database_name.trimmed();
    // A slash in the database's name would otherwise be read as a folder.
    base.replace('/', '_');
    if (base.isEmpty()) base = plain_name(header.title);
    if (base.isEmpty()) base = "cartridge";
    return base + extension_of(kind);
}

QString create_backup_file(const QString& folder, const QString& title, const QDateTime& when,
                           QString* error) {
    QString base = plain_name(title);
    if (base.isEmpty()) base = "cartridge";
    base += "-" + when.toString("yyyyMMdd-HHmmss-zzz");
    // The names tried are base.sav, then base-2.sav up to base-100.sav.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            base + (attempt == 0 ? QString() : QString("-%1").arg(attempt + 1)) + ".sav";
        QString path = QDir(folder).filePath(name);
        // O_EXCL fails on any name that is there, a link included, and never follows one.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only the descriptor is closed; the empty file stays and keeps the name taken.
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another try; a missing folder would fail the same way each
        // time.
        if (errno != EEXIST) {
            if (error != nullptr) {
                *error = FileNames::tr("%1 cannot be made: %2")
                             .arg(QDir::toNativeSeparators(path),
                                  QString::fromLocal8Bit(std::strerror(errno)));
            }
            return {};
        }
    }
    if (error != nullptr) {
        *error =
            FileNames::tr("no free name for a backup in %1").arg(QDir::toNativeSeparators(folder));
    }
    return {};
}

}  // namespace vorpelt::gui
