// SPDX-License-Identifier: MIT
// Where the cartridge is: the interface and its port, or the simulated machine with a
// cartridge of the user's choice.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

#include "gui/file_field.h"
#include "gui/run_target.h"

namespace vorpelt::gui {

class TargetPanel : public QGroupBox {
    Q_OBJECT

  public:
    explicit TargetPanel(QWidget* parent = nullptr);
    Target target() const;
    void set_target(const Target& target);

  signals:
    void changed();

  private:
    void update_rows();

    QComboBox* interface_ = nullptr;
    QSpinBox* port_ = nullptr;
    QCheckBox* simulated_ = nullptr;
    QGroupBox* sim_box_ = nullptr;
    QComboBox* cart_kind_ = nullptr;
    FileField* rom_ = nullptr;
    QComboBox* mapper_ = nullptr;
    QComboBox* chip_ = nullptr;
    QComboBox* nintendo_type_ = nullptr;
    FileField* flash_image_ = nullptr;
    FileField* sram_ = nullptr;
    QLineEdit* faults_ = nullptr;
};

}  // namespace vorpelt::gui
