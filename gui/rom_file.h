// SPDX-License-Identifier: MIT
// What a file given on the command line is: a ROM image (with its header), a camera's
// save or another save, told from its contents.
#pragma once

#include <QString>
#include <optional>

#include "gui/progress_event.h"

namespace vorpelt::gui {

enum class OpenedKind { ROM, CAMERA_SAVE, SAVE, UNKNOWN };

struct OpenedFile {
    OpenedKind kind = OpenedKind::UNKNOWN;
    CartHeaderInfo header;  // a ROM's
    QString error;          // why it could not be read
};

OpenedFile open_file(const QString& path);

}  // namespace vorpelt::gui
