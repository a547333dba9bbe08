// SPDX-License-Identifier: MIT
// Answers to the window's questions, given in advance, and a record of what it asked.
#pragma once

#include <QStringList>
#include <deque>

#include "gui/questions.h"

namespace vorpelt::gui::testing {

class ScriptedQuestions : public Questions {
  public:
    std::deque<QString> files;
    std::deque<int> numbers;
    std::optional<ProgramChoice> program;
    bool confirm_answer = true;
    QStringList confirmations;

    QStringList starts;  // where each file dialog opened

    QString file_to_write(const QString&, const QString&, const QString& start) override {
        starts << start;
        return next_file();
    }
    QString file_to_read(const QString&, const QString&, const QString& start) override {
        starts << start;
        return next_file();
    }
    QString folder(const QString&, const QString& start) override {
        starts << start;
        return next_file();
    }
    bool confirm(const QString& title, const QString& text) override {
        confirmations << title + "\n" + text;
        return confirm_answer;
    }
    std::optional<int> number(const QString&, const QString&, int, int, int) override {
        return next_number();
    }
    std::optional<int> choice(const QString&, const QString&, const QStringList&) override {
        return next_number();
    }
    std::optional<ProgramChoice> program_choice(const QString& start) override {
        starts << start;
        return program;
    }

  private:
    QString next_file() {
        if (files.empty()) return {};
        QString f = files.front();
        files.pop_front();
        return f;
    }
    std::optional<int> next_number() {
        if (numbers.empty()) return std::nullopt;
        const int n = numbers.front();
        numbers.pop_front();
        return n;
    }
};

}  // namespace vorpelt::gui::testing
