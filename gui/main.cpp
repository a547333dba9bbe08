// SPDX-License-Identifier: MIT
// vorpelt-gui: the programs in a window. It runs them as a user would and holds no
// privilege of its own.
#include <QApplication>
#include <QSettings>

#include "gui/language.h"
#include "gui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vorpelt::gui::install_translations(app);
    QApplication::setOrganizationName("vorpelt");
    QApplication::setApplicationName("vorpelt-gui");
    QApplication::setApplicationVersion(VORPELT_VERSION);
    QApplication::setDesktopFileName("vorpelt-gui");
    QSettings settings;
    vorpelt::gui::DialogQuestions questions(nullptr);
    vorpelt::gui::MainWindow window(questions, settings);
    questions.set_parent(&window);
    window.show();
    return QApplication::exec();
}
