// SPDX-License-Identifier: MIT
#include "gui/tone_colour.h"

#include <cmath>

namespace vorpelt::gui {
namespace {

double luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

}  // namespace

double contrast_ratio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor tone_colour(Tone tone, const QPalette& palette) {
    const QColor text = palette.color(QPalette::WindowText);
    const QColor back = palette.color(QPalette::Window);
    const bool dark = luminance(back) < luminance(text);
    QColor colour;
    switch (tone) {
        case Tone::NEUTRAL:
            return text;
        case Tone::SUCCESS:
            colour = dark ? QColor(0x7C, 0xE0, 0x8A) : QColor(0x00, 0x60, 0x20);
            break;
        case Tone::WARNING:
            colour = dark ? QColor(0xFF, 0xC1, 0x4D) : QColor(0x8A, 0x45, 0x00);
            break;
        case Tone::FAILURE:
            colour = dark ? QColor(0xFF, 0x8A, 0x80) : QColor(0xB0, 0x00, 0x20);
            break;
    }
    // A theme of its own colours may still sit close to these: then its text colour reads.
    return contrast_ratio(colour, back) >= 4.5 ? colour : text;
}

}  // namespace vorpelt::gui
