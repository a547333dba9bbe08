// SPDX-License-Identifier: MIT
#include "gui/window_memory.h"

#include <QDir>
#include <QFileInfo>

namespace vorpelt::gui {
namespace {

QString kind_key(FileKind kind) {
    return kind == FileKind::SAVE ? "files/save" : "files/rom";
}

}  // namespace

void store_target(QSettings& s, const Target& t) {
    s.setValue("target/interface", t.interface_name);
    s.setValue("target/port", t.port);
    s.setValue("target/simulated", t.simulated);
    s.setValue("sim/kind", static_cast<int>(t.cart.kind));
    s.setValue("sim/rom", t.cart.rom);
    s.setValue("sim/mapper", t.cart.mapper);
    s.setValue("sim/chip", t.cart.chip);
    s.setValue("sim/nintendo_type", t.cart.nintendo_type);
    s.setValue("sim/flash_image", t.cart.flash_image);
    s.setValue("sim/sram", t.cart.sram);
    s.setValue("sim/faults", t.cart.faults);
}

Target load_target(const QSettings& s) {
    Target t;
    t.interface_name = s.value("target/interface", t.interface_name).toString();
    if (interface_named(t.interface_name) == nullptr) t.interface_name = Target{}.interface_name;
    t.port = s.value("target/port", t.port).toInt();
    t.simulated = s.value("target/simulated", t.simulated).toBool();
    const int kind = s.value("sim/kind", static_cast<int>(t.cart.kind)).toInt();
    if (kind >= 0 && kind <= static_cast<int>(SimCartKind::EMPTY))
        t.cart.kind = static_cast<SimCartKind>(kind);
    t.cart.rom = s.value("sim/rom").toString();
    t.cart.mapper = s.value("sim/mapper").toString();
    t.cart.chip = s.value("sim/chip", t.cart.chip).toString();
    t.cart.nintendo_type = s.value("sim/nintendo_type", t.cart.nintendo_type).toInt();
    t.cart.flash_image = s.value("sim/flash_image").toString();
    t.cart.sram = s.value("sim/sram").toString();
    t.cart.faults = s.value("sim/faults").toStringList();
    return t;
}

QString last_folder(const QSettings& s) {
    const QString folder = s.value("files/folder").toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void remember_file(QSettings& s, FileKind kind, const QString& path) {
    if (path.isEmpty()) return;
    s.setValue(kind_key(kind), path);
    s.setValue("files/folder", QFileInfo(path).absolutePath());
}

QString last_file(const QSettings& s, FileKind kind) {
    return s.value(kind_key(kind)).toString();
}

void remember_database_name(QSettings& s, const QString& header_key, const QString& name) {
    if (!header_key.isEmpty() && !name.isEmpty()) s.setValue("names/" + header_key, name);
}

QString database_name(const QSettings& s, const QString& header_key) {
    return header_key.isEmpty() ? QString() : s.value("names/" + header_key).toString();
}

}  // namespace vorpelt::gui
