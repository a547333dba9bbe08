// SPDX-License-Identifier: MIT
#include "gui/cartridge_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "cartinfo/code_tables.h"

namespace vorpelt::gui {
namespace {

// Builds the wording the window uses for a cartridge and for the runs that overwrite one.
// confirmation() picks a question by operation, fills in the cartridge's name with its RAM size or
// the file names, and adds a sentence on the backup. The two predicates on save RAM read the
// cartridge type through the same code table. This struct only gives the free functions a tr() in
// the MainWindow context.
struct CartridgeText {
    Q_DECLARE_TR_FUNCTIONS(vorpelt::gui::MainWindow)
};

QString size_of_ram(const CartHeaderInfo& h) {
    // RAM can be there although its size reads 0, as on an MBC2, so no number is shown.
    if (h.ram_bytes == 0) return CartridgeText::tr("battery RAM");
    // Whole-number division would turn 512 into 0 KB, so sizes below 1024 stay in bytes; 8192
    // becomes 8 KB.
    if (h.ram_bytes < 1024) return CartridgeText::tr("%1 bytes of battery RAM").arg(h.ram_bytes);
    return CartridgeText::tr("%1 KB of battery RAM").arg(h.ram_bytes / 1024);
}

QString file_names(const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths)
        names << QDir::toNativeSeparators(QDir::cleanPath(path));
    // The four spaces match the indent confirmation() puts before the first name, so the list
    // lines up.
    return names.join(",\n    ");
}

}  // namespace

QString shown_title(const QString& title) {
    QString shown;
    bool printable = false;
    for (const QChar c : title) {
        const bool plain = c.unicode() >= 0x20 && c.unicode() <= 0x7E;
        shown += plain ? c : QChar('.');
        // A space is shown as it is but does not count as printable, so a title of spaces alone
        // ends up as (blank).
        printable = printable || (plain && c != ' ');
    }
    // Must come before the next test: an empty title has printable false too and would be named
    // (blank).
    if (title.isEmpty()) return CartridgeText::tr("(no title)");
    if (!printable) return CartridgeText::tr("%1 (blank)").arg(shown);
    return shown;
}

QString cartridge_named(const CartHeaderInfo& h) {
    // One arg() call fills both places in a single pass, so a title that contains "%2" is not
    // replaced again.
    return QString("%1, %2").arg(shown_title(h.title), h.type);
}

bool is_mbc2(const CartHeaderInfo& h) {
    return save_kind_of(static_cast<uint8_t>(h.type_code)) == SAVE_MBC2;
}

bool has_save_ram(const CartHeaderInfo& h) {
    // The type decides first: a RAM size in the header counts for nothing when the type has no
    // save.
    if (save_kind_of(static_cast<uint8_t>(h.type_code)) == SAVE_NONE) return false;
    // An MBC2's RAM is inside the controller, and its header names no RAM size.
    return h.ram_bytes > 0 || is_mbc2(h);
}

QString confirmation(const Request& r, const CartHeaderInfo& h) {
    QString what;
    switch (r.operation) {
        case Operation::RESTORE:
            what = CartridgeText::tr(
                       "Restore the save game of\n\n    %1\n\nfrom %2?\n\nThis overwrites its %3.")
                       .arg(cartridge_named(h), QDir::toNativeSeparators(QDir::cleanPath(r.file)),
                            size_of_ram(h));
            break;
        case Operation::FILL:
            what = CartridgeText::tr(
                       "Fill the save game of\n\n    %1\n\nwith the byte %2?\n\nThis overwrites "
                       "its %3.")
                       .arg(cartridge_named(h))
                       .arg(r.number)
                       .arg(size_of_ram(h));
            break;
        case Operation::PROGRAM:
            what = CartridgeText::tr(
                       "Program the flash cartridge\n\n    %1\n\nwith\n    %2?\n\nThis erases "
                       "and overwrites all of its flash memory.")
                       .arg(cartridge_named(h), file_names(images_of(r)));
            break;
        default:
            what = CartridgeText::tr(
                       "Erase the flash cartridge\n\n    %1?\n\nThis erases all of its flash "
                       "memory.")
                       .arg(cartridge_named(h));
            break;
    }
    // Without a backup, restore, fill and program say so, while an erase adds nothing.
    if (!r.backup.isEmpty()) {
        what += "\n\n" + CartridgeText::tr("Its battery RAM is backed up first into %1.")
                             .arg(QDir::toNativeSeparators(r.backup));
    } else if (r.operation != Operation::ERASE) {
        what += "\n\n" + CartridgeText::tr("No backup of its battery RAM is made first.");
    }
    return what;
}

// The & marks the letter that Qt makes the keyboard shortcut.
QString confirm_title(Operation operation) {
    switch (operation) {
        case Operation::RESTORE:
            return CartridgeText::tr("&Restore");
        case Operation::FILL:
            return CartridgeText::tr("&Fill");
        case Operation::PROGRAM:
            return CartridgeText::tr("&Program");
        default:
            return CartridgeText::tr("&Erase");
    }
}

}  // namespace vorpelt::gui
