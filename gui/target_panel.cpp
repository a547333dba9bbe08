// SPDX-License-Identifier: MIT
#include "gui/target_panel.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <array>

namespace vorpelt::gui {
namespace {

constexpr std::array<std::pair<SimCartKind, const char*>, 6> CART_KINDS{{
    {SimCartKind::DEMO, "Demo cartridge (MBC3 with clock, 32 KB RAM)"},
    {SimCartKind::ROM, "ROM cartridge from a file"},
    {SimCartKind::FLASH, "Flash cartridge"},
    {SimCartKind::NINTENDO_FLASH, "Nintendo flash cartridge"},
    {SimCartKind::MODULE64, "64-in-1 module"},
    {SimCartKind::EMPTY, "Empty slot"},
}};

constexpr std::array<const char*, 19> CHIPS{
    "AM29F010",  "AM29F040",  "AM29F080",  "AM29F016B", "AM29F032B", "AM29F100",  "AM29F200T",
    "AM29F200B", "AM29F400T", "AM29F400B", "AT49F010",  "AT49F040",  "AT49F040T", "M29F040",
    "MBM29F040", "AS29F040",  "W29C040",   "MX29F1610", "UNKNOWN-ID"};

constexpr std::array<const char*, 9> MAPPERS{"none",  "mbc1", "mbc2",   "mbc3", "mbc5",
                                             "mmm01", "huc1", "camera", "huc3"};

const QString ROM_FILTER = "ROM images (*.gb *.gbc);;All files (*)";
const QString BIN_FILTER = "Images (*.bin *.gb);;All files (*)";
const QString SAV_FILTER = "Save files (*.sav);;All files (*)";

}  // namespace

TargetPanel::TargetPanel(QWidget* parent) : QGroupBox("Interface", parent) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    interface_ = new QComboBox(this);
    for (const InterfaceInfo& info : interfaces())
        interface_->addItem(QString("%1 (vorpelt-%2)").arg(info.label, info.name), info.name);
    port_ = new QSpinBox(this);
    port_->setRange(0, 9);
    port_->setValue(1);
    port_->setToolTip("The port (1 = LPT1); on the cards 1 is the default base, 0 is 0x310");
    simulated_ = new QCheckBox("Simulated machine (vorpelt-sim)", this);
    form->addRow("Interface", interface_);
    form->addRow("Port", port_);
    form->addRow(simulated_);
    layout->addLayout(form);

    sim_box_ = new QGroupBox("Simulated cartridge", this);
    auto* sim_form = new QFormLayout(sim_box_);
    cart_kind_ = new QComboBox(sim_box_);
    for (const auto& [kind, label] : CART_KINDS)
        cart_kind_->addItem(label, static_cast<int>(kind));
    rom_ = new FileField(ROM_FILTER, false, sim_box_);
    mapper_ = new QComboBox(sim_box_);
    mapper_->addItem("as the header says", QString());
    for (const char* mapper : MAPPERS)
        mapper_->addItem(mapper, mapper);
    chip_ = new QComboBox(sim_box_);
    for (const char* chip : CHIPS)
        chip_->addItem(chip, chip);
    chip_->setCurrentText("AM29F040");
    nintendo_type_ = new QComboBox(sim_box_);
    nintendo_type_->addItem("Type 1 (Sharp LH28F032SU)", 1);
    nintendo_type_->addItem("Type 2 (Intel 28F320J5)", 2);
    flash_image_ = new FileField(BIN_FILTER, true, sim_box_);
    sram_ = new FileField(SAV_FILTER, true, sim_box_);
    faults_ = new QLineEdit(sim_box_);
    faults_->setPlaceholderText("e.g. stuck-byte:100 erase-fail pull-after:5000");
    sim_form->addRow("Cartridge", cart_kind_);
    sim_form->addRow("ROM file", rom_);
    sim_form->addRow("Mapper", mapper_);
    sim_form->addRow("Flash chip", chip_);
    sim_form->addRow("Nintendo type", nintendo_type_);
    sim_form->addRow("Flash contents", flash_image_);
    sim_form->addRow("Battery RAM file", sram_);
    sim_form->addRow("Faults", faults_);
    layout->addWidget(sim_box_);

    const auto notify = [this] {
        update_rows();
        emit changed();
    };
    connect(interface_, &QComboBox::currentIndexChanged, this, notify);
    connect(port_, &QSpinBox::valueChanged, this, notify);
    connect(simulated_, &QCheckBox::toggled, this, notify);
    connect(cart_kind_, &QComboBox::currentIndexChanged, this, notify);
    update_rows();
}

void TargetPanel::update_rows() {
    sim_box_->setVisible(simulated_->isChecked());
    const auto kind = static_cast<SimCartKind>(cart_kind_->currentData().toInt());
    const auto show = [](QWidget* field, bool shown) { field->setEnabled(shown); };
    show(rom_, kind == SimCartKind::ROM || kind == SimCartKind::MODULE64);
    show(mapper_, kind == SimCartKind::ROM || kind == SimCartKind::FLASH);
    show(chip_, kind == SimCartKind::FLASH);
    show(nintendo_type_, kind == SimCartKind::NINTENDO_FLASH);
    show(flash_image_, kind == SimCartKind::FLASH || kind == SimCartKind::NINTENDO_FLASH);
    show(sram_, kind != SimCartKind::EMPTY);
}

Target TargetPanel::target() const {
    Target t;
    t.interface_name = interface_->currentData().toString();
    t.port = port_->value();
    t.simulated = simulated_->isChecked();
    t.cart.kind = static_cast<SimCartKind>(cart_kind_->currentData().toInt());
    t.cart.rom = rom_->path();
    t.cart.mapper = mapper_->currentData().toString();
    t.cart.chip = chip_->currentData().toString();
    t.cart.nintendo_type = nintendo_type_->currentData().toInt();
    t.cart.flash_image = flash_image_->path();
    t.cart.sram = sram_->path();
    t.cart.faults = faults_->text().split(' ', Qt::SkipEmptyParts);
    return t;
}

void TargetPanel::set_target(const Target& t) {
    interface_->setCurrentIndex(interface_->findData(t.interface_name));
    port_->setValue(t.port);
    simulated_->setChecked(t.simulated);
    cart_kind_->setCurrentIndex(cart_kind_->findData(static_cast<int>(t.cart.kind)));
    rom_->set_path(t.cart.rom);
    mapper_->setCurrentIndex(mapper_->findData(t.cart.mapper));
    chip_->setCurrentIndex(chip_->findData(t.cart.chip));
    nintendo_type_->setCurrentIndex(nintendo_type_->findData(t.cart.nintendo_type));
    flash_image_->set_path(t.cart.flash_image);
    sram_->set_path(t.cart.sram);
    faults_->setText(t.cart.faults.join(' '));
    update_rows();
}

}  // namespace vorpelt::gui
