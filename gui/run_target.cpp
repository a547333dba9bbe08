// SPDX-License-Identifier: MIT
#include "gui/run_target.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>

namespace vorpelt::gui {
namespace {

constexpr std::array<InterfaceInfo, 5> INTERFACES{{
    {"lpt", QT_TRANSLATE_NOOP("vorpelt::gui::TargetPanel", "Cartridge reader on a parallel port")},
    {"lptb", QT_TRANSLATE_NOOP("vorpelt::gui::TargetPanel", "Cartridge reader, second wiring")},
    {"io48", QT_TRANSLATE_NOOP("vorpelt::gui::TargetPanel", "IO-48 programming card")},
    {"io56", QT_TRANSLATE_NOOP("vorpelt::gui::TargetPanel", "IO-56 programming card")},
    {"xc", QT_TRANSLATE_NOOP("vorpelt::gui::TargetPanel", "Bung GB-Xchanger")},
}};

QString quoted(const QString& argument) {
    static const QString plain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=:,+%@";
    const bool needs_quotes =
        argument.isEmpty() ||
        std::any_of(argument.begin(), argument.end(), [](QChar c) { return !plain.contains(c); });
    if (!needs_quotes) return argument;
    QString inner = argument;
    inner.replace("'", "'\\''");
    return "'" + inner + "'";
}

QStringList cart_arguments(const SimCart& cart) {
    QStringList a;
    switch (cart.kind) {
        case SimCartKind::DEMO:
            break;
        case SimCartKind::ROM:
            a << "--rom" << cart.rom;
            if (!cart.mapper.isEmpty()) a << "--mapper" << cart.mapper;
            break;
        case SimCartKind::FLASH:
            a << "--flash" << cart.chip;
            if (cart.mapper == "mbc5") a << "--mapper" << cart.mapper;
            if (!cart.flash_image.isEmpty()) a << "--flash-image" << cart.flash_image;
            break;
        case SimCartKind::NINTENDO_FLASH:
            a << "--nintendo-flash" << QString::number(cart.nintendo_type);
            if (!cart.flash_image.isEmpty()) a << "--flash-image" << cart.flash_image;
            break;
        case SimCartKind::MODULE64:
            a << "--module64" << cart.rom;
            break;
        case SimCartKind::EMPTY:
            a << "--no-cart";
            break;
    }
    if (!cart.sram.isEmpty() && cart.kind != SimCartKind::EMPTY) a << "--sram" << cart.sram;
    for (const QString& fault : cart.faults)
        a << "--fault" << fault;
    return a;
}

}  // namespace

std::span<const InterfaceInfo> interfaces() {
    return INTERFACES;
}

QString interface_label(const InterfaceInfo& info) {
    return QCoreApplication::translate("vorpelt::gui::TargetPanel", info.label);
}

const InterfaceInfo* interface_named(const QString& name) {
    for (const InterfaceInfo& info : INTERFACES) {
        if (name == QLatin1String(info.name)) return &info;
    }
    return nullptr;
}

QString CommandLine::shown() const {
    QStringList words{QFileInfo(program).fileName()};
    for (const QString& argument : arguments)
        words << quoted(argument);
    return words.join(' ');
}

QString program_name(const Target& target) {
    return target.simulated ? QStringLiteral("vorpelt-sim") : "vorpelt-" + target.interface_name;
}

QStringList sim_arguments(const Target& target) {
    QStringList a{"--interface", target.interface_name};
    a << cart_arguments(target.cart);
    return a;
}

CommandLine command_line(const Target& target, const QStringList& options,
                         const QString& program_path) {
    QStringList program_options;
    if (target.port != 1) program_options << "-l" << QString::number(target.port);
    program_options << options;
    CommandLine line{program_path, {}};
    if (target.simulated) line.arguments << sim_arguments(target) << "--";
    line.arguments << program_options;
    return line;
}

QString find_program(const QString& name, const QString& preferred_folder) {
    const auto runnable = [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    };
    if (!preferred_folder.isEmpty()) {
        const QString path = QDir(preferred_folder).filePath(name);
        return runnable(path) ? path : QString();
    }
    QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    if (runnable(beside)) return beside;
    return QStandardPaths::findExecutable(name);
}

}  // namespace vorpelt::gui
