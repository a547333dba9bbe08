// SPDX-License-Identifier: MIT
// The window in German, as a German user meets it: no text of the window is left in
// English, and the translation holds every text of the sources, finished.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <memory>

#include "gui/language.h"
#include "gui/main_window.h"
#include "tests/gui/patience.h"
#include "tests/gui/scripted_questions.h"
#include "tests/gui/suites.h"
#include "tests/support/build_paths.h"

namespace vorpelt::gui::testing {
namespace {

const QString TS_FILE = "gui/translations/vorpelt-gui_de.ts";

struct Shown {
    QString where;  // which widget and which of its texts, the same in every language
    QString text;
};

using Add = std::function<void(const QObject*, const QString&, const QString&)>;

// The texts of one widget of its own kind: a label's, a button's, a list's items.
void kind_texts(QWidget* w, const Add& add) {
    if (auto* l = qobject_cast<QLabel*>(w)) add(l, "text", l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) add(b, "text", b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) add(g, "title", g->title());
    if (auto* e = qobject_cast<QLineEdit*>(w)) add(e, "placeholder", e->placeholderText());
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) add(e, "placeholder", e->placeholderText());
    if (auto* m = qobject_cast<QMenu*>(w)) add(m, "title", m->title());
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < c->count(); ++i)
            add(c, QString("item %1").arg(i), c->itemText(i));
    }
    if (auto* t = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < t->count(); ++i) {
            add(t, QString("tab %1").arg(i), t->tabText(i));
            add(t, QString("tab tip %1").arg(i), t->tabToolTip(i));
        }
    }
}

// Where an object is below root: its class and place among its parent's children, up
// to root.
QString path_of(const QObject* o, const QObject* root) {
    QStringList steps;
    for (; o != nullptr && o != root; o = o->parent()) {
        const QObject* parent = o->parent();
        const qsizetype place = parent == nullptr ? 0 : parent->children().indexOf(o);
        steps.prepend(QString("%1[%2]").arg(o->metaObject()->className()).arg(place));
    }
    return steps.join('/');
}

// Every text a person can read on the widgets under root; at names the moment.
QList<Shown> shown_texts(QWidget* root, const QString& at) {
    QList<Shown> out;
    const Add add = [&out, root, &at](const QObject* o, const QString& what, const QString& text) {
        if (!text.isEmpty()) out << Shown{at + ": " + path_of(o, root) + " " + what, text};
    };
    QList<QWidget*> widgets{root};
    widgets += root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        add(w, "tool tip", w->toolTip());
        add(w, "status tip", w->statusTip());
        add(w, "what's this", w->whatsThis());
        if (w->isWindow()) add(w, "title", w->windowTitle());
        kind_texts(w, add);
        const QList<QAction*> actions = w->actions();
        for (qsizetype i = 0; i < actions.size(); ++i)
            add(w, QString("action %1").arg(i), actions[i]->text());
    }
    return out;
}

// Names, codes and numbers read the same in every language, and so do the few words
// German shares with English.
bool same_in_every_language(QString text) {
    text.remove('&');  // a mnemonic's mark
    static const QRegularExpression letters("[A-Za-z]");
    static const QRegularExpression code(
        "^(?:[A-Z0-9][A-Z0-9_.+/()-]*|[a-z]+[0-9]+|Vorpelt|vorpelt-[a-z0-9]+|"
        "Bung GB-Xchanger \\(vorpelt-xc\\)|Port|Mapper)$");
    return !letters.match(text).hasMatch() || code.match(text).hasMatch();
}

// The texts of german that read as they do in english, each with where it is. The
// programs' own texts stay as they print them (the log pane shows them so). A text one
// language has and the other not (a tip that only an elided text gets) is not compared,
// but the two windows must hold nearly all of their texts in the same places.
QStringList left_in_english(const QList<Shown>& english, const QList<Shown>& german,
                            const QString& program_text) {
    QHash<QString, QString> in_english;
    for (const Shown& s : english)
        in_english.insert(s.where, s.text);
    QStringList left;
    qsizetype compared = 0;
    for (const Shown& s : german) {
        const auto it = in_english.constFind(s.where);
        if (it == in_english.constEnd()) continue;
        ++compared;
        if (*it == s.text && !same_in_every_language(s.text) && !program_text.contains(s.text)) {
            left << s.where + ": " + s.text;
        }
    }
    if (compared < english.size() * 9 / 10) {
        left << QString("only %1 of the %2 texts in English have their place in German")
                    .arg(compared)
                    .arg(english.size());
    }
    return left;
}

// The texts of the dialog that ask opens, which is then closed unanswered.
QList<Shown> dialog_texts(const std::function<void()>& ask, const QString& at) {
    QList<Shown> texts;
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&texts, &at] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            texts = shown_texts(dialog, at);
            dialog->close();
        }
    });
    look.start(0);
    ask();
    return texts;
}

// The texts of window whose mnemonics take the same key: the menus, the buttons, the
// labels that name a field and the tabs share one set of keys.
QStringList clashing_mnemonics(QMainWindow& window) {
    QStringList texts;
    for (const QAction* menu : window.menuBar()->actions())
        texts << menu->text();
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
        texts << b->text();
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) texts << label->text();
    }
    for (const QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    }
    QHash<QChar, QString> taken;
    QStringList clashes;
    for (const QString& text : texts) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty()) continue;
        const QChar letter = key.toString().back().toLower();
        if (taken.contains(letter)) clashes << taken.value(letter) + " and " + text;
        taken.insert(letter, text);
    }
    return clashes;
}

QString lupdate_program() {
    const QString beside_qt = QLibraryInfo::path(QLibraryInfo::BinariesPath);
    const QString found = QStandardPaths::findExecutable("lupdate", {beside_qt});
    return found.isEmpty() ? QStandardPaths::findExecutable("lupdate") : found;
}

class TranslationTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void holds_every_text_of_the_sources_finished();
    void leaves_no_text_of_the_window_in_english();
    void gives_each_key_one_mnemonic_in_german();

  private:  // NOLINT(readability-redundant-access-specifiers): the slots end above
    QString file(const QString& name) const { return QDir(dir_->path()).filePath(name); }
    // The window after a save from the simulated demo cartridge, with its line test
    // at its first step; the programs' own text into program_text.
    QList<Shown> window_texts(QString& program_text);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QTranslator> german_;
};

void TranslationTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TranslationTest::cleanup() {
    if (german_) QCoreApplication::removeTranslator(german_.get());
    german_.reset();
    dir_.reset();
}

// lupdate over the sources finds nothing new, nothing gone and nothing unfinished.
void TranslationTest::holds_every_text_of_the_sources_finished() {
    const QString lupdate = lupdate_program();
    QVERIFY2(!lupdate.isEmpty(), "lupdate (qt6-l10n-tools) is not installed");
    const QDir source(QString::fromStdString(vorpelt::testing::source_dir()));
    const QString committed = source.filePath(TS_FILE);
    const QString fresh = file("fresh_de.ts");
    QVERIFY(QFile::copy(committed, fresh));
    QProcess run;
    run.start(lupdate, {"-silent", "-locations", "none", "-no-obsolete", "-I", source.path(),
                        source.filePath("gui"), "-ts", fresh});
    QVERIFY(run.waitForFinished(PATIENCE_MS));
    QCOMPARE(run.exitCode(), 0);
    QFile a(committed);
    QFile b(fresh);
    QVERIFY(a.open(QIODevice::ReadOnly));
    QVERIFY(b.open(QIODevice::ReadOnly));
    const QString before = QString::fromUtf8(a.readAll());
    const QString after = QString::fromUtf8(b.readAll());
    // Each message that is unfinished, or that the sources no longer hold.
    static const QRegularExpression message(
        "<source>(.*?)</source>\\s*<translation( type=\"(unfinished|vanished|obsolete)\")?",
        QRegularExpression::DotMatchesEverythingOption);
    QStringList wrong;
    for (auto m = message.globalMatch(after); m.hasNext();) {
        const QRegularExpressionMatch one = m.next();
        if (!one.captured(2).isEmpty()) wrong << one.captured(3) + ": " + one.captured(1);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    QVERIFY2(before == after,
             qPrintable(TS_FILE + " is not current: build the target vorpelt_gui_lupdate"));
}

QList<Shown> TranslationTest::window_texts(QString& program_text) {
    QSettings settings(file("settings.ini"), QSettings::IniFormat);
    ScriptedQuestions questions;
    MainWindow window(questions, settings);
    Preferences p;
    p.programs_folder = QString::fromStdString(vorpelt::testing::binary_dir());
    p.backup_folder = file("backups");
    window.set_preferences(p);
    Target t;
    t.simulated = true;
    window.target_panel()->set_target(t);
    window.show();
    QList<Shown> texts = shown_texts(&window, "new window");
    questions.files = {file("demo.gb")};
    QSignalSpy idle(&window, &MainWindow::idle);
    window.button(Operation::SAVE_ROM)->click();
    if (!idle.wait(PATIENCE_MS)) return {};
    texts += shown_texts(&window, "after a save");
    LineTestPage* page = window.line_test_page();
    window.show_page(page);
    page->start_button()->click();
    if (!QTest::qWaitFor([page] { return page->next_button()->isEnabled(); }, PATIENCE_MS))
        return {};
    texts += shown_texts(&window, "line test");
    const QStringList caption = page->drawing()->caption();
    for (qsizetype i = 0; i < caption.size(); ++i)
        texts << Shown{QString("line test drawing, line %1").arg(i), caption[i]};

    // The dialogs, each as it opens; one that does not open fails the test.
    DialogQuestions dialogs(&window);
    std::vector<std::function<void()>> asks{
        [&dialogs] { dialogs.program_choice(QString()); },
        [&dialogs] { dialogs.confirm(MainWindow::tr("Erase"), "-"); },
        [&dialogs] { dialogs.number(MainWindow::tr("Fill save"), "-", 0, 0, 9); },
        [&dialogs] { dialogs.choice(MainWindow::tr("Erase"), "-", {"-"}); },
    };
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == MainWindow::tr("&Preferences...")) {
            asks.emplace_back([action] { action->trigger(); });
        }
    }
    if (asks.size() != 5) return {};
    for (std::size_t i = 0; i < asks.size(); ++i) {
        const QList<Shown> dialog = dialog_texts(asks[i], QString("dialog %1").arg(i));
        if (dialog.isEmpty()) return {};
        texts += dialog;
    }
    window.cancel_button()->click();
    if (!idle.wait(PATIENCE_MS)) return {};
    // The simulator's own words for its chips and bank controllers are listed as it
    // prints them.
    program_text = window.log_text() + '\n' + window.target_panel()->chips().join('\n') + '\n' +
                   window.target_panel()->mappers().join('\n');
    return texts;
}

void TranslationTest::leaves_no_text_of_the_window_in_english() {
    QString program_text;
    const QList<Shown> english = window_texts(program_text);
    QVERIFY(!english.isEmpty());
    german_ = std::make_unique<QTranslator>();
    QVERIFY(load_window_translation(*german_, QLocale(QLocale::German, QLocale::Germany)));
    QVERIFY(QCoreApplication::installTranslator(german_.get()));
    const QList<Shown> german = window_texts(program_text);
    QVERIFY(!german.isEmpty());
    const QStringList left = left_in_english(english, german, program_text);
    QVERIFY2(left.isEmpty(), qPrintable("left in English:\n" + left.join('\n')));
}

void TranslationTest::gives_each_key_one_mnemonic_in_german() {
    german_ = std::make_unique<QTranslator>();
    QVERIFY(load_window_translation(*german_, QLocale(QLocale::German, QLocale::Germany)));
    QVERIFY(QCoreApplication::installTranslator(german_.get()));
    QSettings settings(file("settings.ini"), QSettings::IniFormat);
    ScriptedQuestions questions;
    MainWindow window(questions, settings);
    const QStringList clashes = clashing_mnemonics(window);
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join('\n')));
}

}  // namespace

int run_translation_tests(int argc, char** argv) {
    TranslationTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace vorpelt::gui::testing

#include "translation_test.moc"
