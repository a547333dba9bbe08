// SPDX-License-Identifier: MIT
// Everything the window asks the user, behind one seam, so that a test can answer.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QDialogButtonBox;
class QWidget;

namespace vorpelt::gui {

struct ProgramChoice {
    QString image;      // the one image, or the start-up image
    QStringList games;  // up to three games behind a start-up image
    bool new_mapping = false;
};

class Questions {
  public:
    virtual ~Questions() = default;
    // An empty name: the user changed their mind. start is the folder the dialog opens
    // in, with the name it proposes.
    virtual QString file_to_write(const QString& title, const QString& filter,
                                  const QString& start) = 0;
    virtual QString file_to_read(const QString& title, const QString& filter,
                                 const QString& start) = 0;
    virtual QString folder(const QString& title, const QString& start) = 0;
    virtual bool confirm(const QString& title, const QString& text) = 0;
    virtual std::optional<int> number(const QString& title, const QString& label, int value,
                                      int low, int high) = 0;
    virtual std::optional<int> choice(const QString& title, const QString& label,
                                      const QStringList& items) = 0;
    virtual std::optional<ProgramChoice> program_choice(const QString& start) = 0;
};

// The window names the OK and Cancel buttons of its dialogs itself, so that they speak
// its language where Qt's own translations are not installed.
void name_buttons(QDialogButtonBox* buttons);

// The dialogs a person answers.
class DialogQuestions : public Questions {
  public:
    explicit DialogQuestions(QWidget* parent) : parent_(parent) {}
    void set_parent(QWidget* parent) { parent_ = parent; }
    QString file_to_write(const QString& title, const QString& filter,
                          const QString& start) override;
    QString file_to_read(const QString& title, const QString& filter,
                         const QString& start) override;
    QString folder(const QString& title, const QString& start) override;
    bool confirm(const QString& title, const QString& text) override;
    std::optional<int> number(const QString& title, const QString& label, int value, int low,
                              int high) override;
    std::optional<int> choice(const QString& title, const QString& label,
                              const QStringList& items) override;
    std::optional<ProgramChoice> program_choice(const QString& start) override;

  private:
    QWidget* parent_;
};

}  // namespace vorpelt::gui
