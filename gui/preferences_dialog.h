// SPDX-License-Identifier: MIT
// The dialog that edits the preferences.
#pragma once

#include <QWidget>
#include <optional>

#include "gui/preferences.h"

namespace vorpelt::gui {

// The preferences as the user left them, nothing when they cancelled.
std::optional<Preferences> edit_preferences(QWidget* parent, const Preferences& current);

}  // namespace vorpelt::gui
