// SPDX-License-Identifier: MIT
// vorpelt-gui: the programs in a window. It runs them as a user would and holds no
// privilege of its own.
#include <QApplication>
#include <QCommandLineParser>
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

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Reads and writes Game Boy cartridges through the vorpelt programs."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        "file",
        QCoreApplication::translate("main", "a ROM image, a save or a camera's save to open"),
        "[file]");
    // --help and --version print and end here, before any window.
    parser.process(app);

    QSettings settings;
    vorpelt::gui::DialogQuestions questions(nullptr);
    vorpelt::gui::MainWindow window(questions, settings);
    questions.set_parent(&window);
    window.show();
    if (!parser.positionalArguments().isEmpty()) window.open(parser.positionalArguments().first());
    return QApplication::exec();
}
