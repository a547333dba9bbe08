// SPDX-License-Identifier: MIT
// Which program runs, against which interface or simulated cartridge, and the command
// line that results: the one a user would type.
#pragma once

#include <QString>
#include <QStringList>
#include <span>

namespace vorpelt::gui {

struct InterfaceInfo {
    const char* name;   // the program's suffix and vorpelt-sim's --interface
    const char* label;  // as the window lists it, before translation
};

std::span<const InterfaceInfo> interfaces();
const InterfaceInfo* interface_named(const QString& name);
QString interface_label(const InterfaceInfo& info);

enum class SimCartKind { DEMO, ROM, FLASH, NINTENDO_FLASH, MODULE64, EMPTY };

struct SimCart {
    SimCartKind kind = SimCartKind::DEMO;
    QString rom;     // the ROM cartridge's or the 64-in-1 module's contents
    QString mapper;  // empty: the one the ROM's header names
    QString chip = "AM29F040";
    int nintendo_type = 1;
    QString flash_image;  // the flash contents between runs; empty: erased
    QString sram;         // the battery RAM between runs; empty: fresh every run
    QStringList faults;   // KIND[:ARG] each
};

struct Target {
    QString interface_name = "lpt";
    int port = 1;  // -l N, left out for the default 1
    bool simulated = false;
    SimCart cart;
};

struct CommandLine {
    QString program;  // the full path that runs
    QStringList arguments;
    // As it would be typed: the program's name and the arguments, quoted where needed.
    QString shown() const;
};

QString program_name(const Target& target);

// The simulator's own options for the cartridge, everything before its "--".
QStringList sim_arguments(const Target& target);

// options are the program's own arguments (without -l, which the target adds).
CommandLine command_line(const Target& target, const QStringList& options,
                         const QString& program_path);

// The installed program: in the folder the preferences name, else beside this program,
// else on PATH. Empty when none is found.
QString find_program(const QString& name, const QString& preferred_folder);

}  // namespace vorpelt::gui
