// SPDX-License-Identifier: MIT
// How the window names a cartridge: its title as the page view's text column shows bytes,
// the confirmations before a run that overwrites it, and what its battery RAM is.
#pragma once

#include <QString>

#include "gui/progress_event.h"
#include "gui/request.h"

namespace vorpelt::gui {

// Every character outside printable ASCII as a dot; a title with nothing printable (an
// erased chip's 0xFF bytes) is named (blank).
QString shown_title(const QString& title);
// Title and type, as the confirmations name the cartridge.
QString cartridge_named(const CartHeaderInfo& header);

bool is_mbc2(const CartHeaderInfo& header);
// What a backup can read: a battery RAM of a size the tables know.
bool has_save_ram(const CartHeaderInfo& header);

QString confirmation(const Request& request, const CartHeaderInfo& header);
QString confirm_title(Operation operation);

}  // namespace vorpelt::gui
