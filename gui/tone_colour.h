// SPDX-License-Identifier: MIT
// The colours of success, warning and failure, picked for the palette they are shown on,
// so that a dark theme reads as well as a light one.
#pragma once

#include <QColor>
#include <QPalette>

#include "gui/outcome.h"

namespace vorpelt::gui {

QColor tone_colour(Tone tone, const QPalette& palette);
// The WCAG contrast ratio of two colours, 1 to 21.
double contrast_ratio(const QColor& a, const QColor& b);

}  // namespace vorpelt::gui
