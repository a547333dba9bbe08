// SPDX-License-Identifier: MIT
// The window in the user's language: its own translation where one ships for the locale,
// and Qt's own texts (standard buttons, file dialogs) where they are installed.
#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace vorpelt::gui {

// Loads the window's translation for locale into translator; false where none ships.
bool load_window_translation(QTranslator& translator, const QLocale& locale);

// Installs the translators for locale; they belong to app.
void install_translations(QCoreApplication& app, const QLocale& locale = QLocale());

}  // namespace vorpelt::gui
