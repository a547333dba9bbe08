// SPDX-License-Identifier: MIT
// Where the cartridge is: the interface and its port, or the simulated machine with a
// cartridge of the user's choice.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <functional>

#include "gui/file_field.h"
#include "gui/run_target.h"
#include "gui/sim_lists.h"

namespace vorpelt::gui {

// Whether this machine has a parallel port the programs could use.
bool parallel_port_present(const QString& root = "/");

class TargetPanel : public QGroupBox {
    Q_OBJECT

  public:
    explicit TargetPanel(QWidget* parent = nullptr);
    Target target() const;
    void set_target(const Target& target);
    // The simulator's own words for the chips and mappers it offers.
    void set_sim_list(SimList list, const QStringList& words);
    QStringList chips() const;
    QStringList mappers() const;
    QStringList interface_names() const;
    // How the panel learns whether there is a parallel port; asked on every change.
    void set_port_probe(std::function<bool()> probe);
    // Shown when a parallel-port interface is chosen on a machine without one.
    QLabel* no_port_notice() const { return no_port_; }
    QPushButton* use_simulator_button() const { return use_sim_; }

  signals:
    void changed();

  private:
    void update_rows();

    QComboBox* interface_ = nullptr;
    QSpinBox* port_ = nullptr;
    QCheckBox* simulated_ = nullptr;
    QLabel* no_port_ = nullptr;
    QPushButton* use_sim_ = nullptr;
    QGroupBox* sim_box_ = nullptr;
    QComboBox* cart_kind_ = nullptr;
    FileField* rom_ = nullptr;
    QComboBox* mapper_ = nullptr;
    QComboBox* chip_ = nullptr;
    QComboBox* nintendo_type_ = nullptr;
    FileField* flash_image_ = nullptr;
    FileField* sram_ = nullptr;
    QLineEdit* faults_ = nullptr;
    std::function<bool()> port_probe_;
};

}  // namespace vorpelt::gui
