// SPDX-License-Identifier: MIT
#include "gui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vorpelt::gui {

// Loads the window's texts from the program's resources and Qt's own from its installed folder. A
// translator is installed only if its load succeeds; otherwise the source texts stay.
bool load_window_translation(QTranslator& translator, const QLocale& locale) {
    return translator.load(locale, "vorpelt-gui", "_", ":/translations");
}

void install_translations(QCoreApplication& app, const QLocale& locale) {
    auto* qt = new QTranslator(&app);
    if (qt->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    }
    auto* window = new QTranslator(&app);
    // Qt asks the translator installed last first, so the window's texts come before Qt's.
    if (load_window_translation(*window, locale)) QCoreApplication::installTranslator(window);
}

}  // namespace vorpelt::gui
