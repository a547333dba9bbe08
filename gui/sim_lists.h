// SPDX-License-Identifier: MIT
// The flash chips, bank controllers and interfaces the simulator offers, asked of
// vorpelt-sim itself,
// so that the window never keeps a copy of its tables. The answer comes without blocking
// the window.
#pragma once

#include <QObject>
#include <QStringList>

namespace vorpelt::gui {

enum class SimList { CHIPS, MAPPERS, INTERFACES };

// What vorpelt-sim printed for a list, or for the older ways of telling it: an option's
// line of --help, and the chips it names when it refuses one.
QStringList words_of_list(const QByteArray& listed);
QStringList words_of_help(const QByteArray& help, const QString& option);
QStringList chips_of_refusal(const QByteArray& refusal);

class SimLists : public QObject {
    Q_OBJECT

  public:
    explicit SimLists(QObject* parent = nullptr) : QObject(parent) {}
    ~SimLists() override;
    SimLists(const SimLists&) = delete;
    SimLists& operator=(const SimLists&) = delete;
    // Asks the simulator at that path; each list arrives by itself.
    void ask(const QString& simulator);

  signals:
    void listed(vorpelt::gui::SimList list, const QStringList& words);

  private:
    void run(SimList list, const QStringList& arguments, bool fallback);
    QString simulator_;
};

}  // namespace vorpelt::gui
