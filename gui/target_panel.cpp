// SPDX-License-Identifier: MIT
#include "gui/target_panel.h"

#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QVBoxLayout>
#include <array>

namespace vorpelt::gui {
namespace {

constexpr std::array<std::pair<SimCartKind, const char*>, 6> CART_KINDS{{
    {SimCartKind::DEMO,
     QT_TRANSLATE_NOOP("vorpelt::gui::TargetPanel", "Demo cartridge (MBC3 with clock, 32 KB RAM)")},
    {SimCartKind::ROM, QT_TRANSLATE_NOOP("vorpelt::gui::TargetPanel", "ROM cartridge from a file")},
    {SimCartKind::FLASH, QT_TRANSLATE_NOOP("vorpelt::gui::TargetPanel", "Flash cartridge")},
    {SimCartKind::NINTENDO_FLASH,
     QT_TRANSLATE_NOOP("vorpelt::gui::TargetPanel", "Nintendo flash cartridge")},
    {SimCartKind::MODULE64, QT_TRANSLATE_NOOP("vorpelt::gui::TargetPanel", "64-in-1 module")},
    {SimCartKind::EMPTY, QT_TRANSLATE_NOOP("vorpelt::gui::TargetPanel", "Empty slot")},
}};

// The interfaces that hang on a parallel port (the cards have ports of their own).
bool on_parallel_port(const QString& interface_name) {
    return interface_name != "io48" && interface_name != "io56";
}

// The simulator's words that are words of a language; the others are names and codes.
QString word_label(const QString& word) {
    static const char* const WORDS[] = {
        QT_TRANSLATE_NOOP("vorpelt::gui::TargetPanel", "none"),
        QT_TRANSLATE_NOOP("vorpelt::gui::TargetPanel", "camera"),
    };
    for (const char* known : WORDS) {
        if (word == QLatin1String(known)) return TargetPanel::tr(known);
    }
    return word;
}

// Keeps the chosen word where the new list still has it.
void fill_words(QComboBox* box, const QStringList& words, int first_row) {
    const QString current = box->currentData().toString();
    while (box->count() > first_row)
        box->removeItem(box->count() - 1);
    for (const QString& word : words)
        box->addItem(word_label(word), word);
    if (box->findData(current) < 0 && !current.isEmpty()) box->addItem(current, current);
    box->setCurrentIndex(qMax(0, box->findData(current)));
}

QStringList words_in(const QComboBox* box, int first_row) {
    QStringList words;
    for (int i = first_row; i < box->count(); ++i)
        words << box->itemData(i).toString();
    return words;
}

}  // namespace

bool parallel_port_present(const QString& root) {
    const QDir dev(QDir(root).filePath("dev"));
    if (!dev.entryList({"parport*"}, QDir::System | QDir::Files).isEmpty()) return true;
    // Ports the kernel's parport driver has not taken are still in the I/O table.
    QFile ioports(QDir(root).filePath("proc/ioports"));
    if (ioports.open(QIODevice::ReadOnly)) return ioports.readAll().contains("parport");
    return false;
}

TargetPanel::TargetPanel(QWidget* parent) : QGroupBox(tr("Interface"), parent) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    interface_ = new QComboBox(this);
    for (const InterfaceInfo& info : interfaces()) {
        interface_->addItem(QString("%1 (vorpelt-%2)").arg(interface_label(info), info.name),
                            info.name);
    }
    port_ = new QSpinBox(this);
    port_->setRange(0, 9);
    port_->setValue(1);
    port_->setToolTip(tr("The port (1 = LPT1); on the cards 1 is the default base, 0 is 0x310"));
    simulated_ = new QCheckBox(tr("Si&mulated machine (vorpelt-sim)"), this);
    form->addRow(tr("&Interface"), interface_);
    form->addRow(tr("Por&t"), port_);
    form->addRow(simulated_);
    layout->addLayout(form);

    no_port_ = new QLabel(
        tr("No parallel port was found on this machine. Try the programs on the simulated "
           "machine meanwhile."),
        this);
    no_port_->setWordWrap(true);
    use_sim_ = new QPushButton(tr("&Use the simulated machine"), this);
    layout->addWidget(no_port_);
    layout->addWidget(use_sim_);
    connect(use_sim_, &QPushButton::clicked, this, [this] { simulated_->setChecked(true); });

    sim_box_ = new QGroupBox(tr("Simulated cartridge"), this);
    auto* sim_form = new QFormLayout(sim_box_);
    cart_kind_ = new QComboBox(sim_box_);
    for (const auto& [kind, label] : CART_KINDS)
        cart_kind_->addItem(tr(label), static_cast<int>(kind));
    rom_ = new FileField(tr("ROM images (*.gb *.gbc);;All files (*)"), false, sim_box_);
    mapper_ = new QComboBox(sim_box_);
    mapper_->addItem(tr("as the header says"), QString());
    chip_ = new QComboBox(sim_box_);
    chip_->addItem("AM29F040", "AM29F040");
    nintendo_type_ = new QComboBox(sim_box_);
    nintendo_type_->addItem(tr("Type 1 (Sharp LH28F032SU)"), 1);
    nintendo_type_->addItem(tr("Type 2 (Intel 28F320J5)"), 2);
    flash_image_ = new FileField(tr("Images (*.bin *.gb);;All files (*)"), true, sim_box_);
    sram_ = new FileField(tr("Save files (*.sav);;All files (*)"), true, sim_box_);
    faults_ = new QLineEdit(sim_box_);
    faults_->setPlaceholderText(tr("e.g. stuck-byte:100 erase-fail pull-after:5000"));
    sim_form->addRow(tr("Cartridge"), cart_kind_);
    sim_form->addRow(tr("ROM file"), rom_);
    sim_form->addRow(tr("Mapper"), mapper_);
    sim_form->addRow(tr("Flash chip"), chip_);
    sim_form->addRow(tr("Nintendo type"), nintendo_type_);
    sim_form->addRow(tr("Flash contents"), flash_image_);
    sim_form->addRow(tr("Battery RAM file"), sram_);
    sim_form->addRow(tr("Faults"), faults_);
    layout->addWidget(sim_box_);

    const auto notify = [this] {
        update_rows();
        emit changed();
    };
    connect(interface_, &QComboBox::currentIndexChanged, this, notify);
    connect(port_, &QSpinBox::valueChanged, this, notify);
    connect(simulated_, &QCheckBox::toggled, this, notify);
    connect(cart_kind_, &QComboBox::currentIndexChanged, this, notify);
    // Long item texts are elided in a narrow column rather than widening it.
    for (QComboBox* box : {interface_, cart_kind_, mapper_, chip_, nintendo_type_}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(16);
    }
    port_probe_ = [] { return parallel_port_present(); };
    update_rows();
}

void TargetPanel::set_port_probe(std::function<bool()> probe) {
    port_probe_ = std::move(probe);
    update_rows();
}

void TargetPanel::set_sim_list(SimList list, const QStringList& words) {
    if (words.isEmpty()) return;
    switch (list) {
        case SimList::CHIPS:
            fill_words(chip_, words, 0);
            break;
        case SimList::MAPPERS:
            fill_words(mapper_, words, 1);
            break;
        case SimList::INTERFACES:
            // A program the window has no label for yet is still offered, by its name.
            for (const QString& name : words) {
                if (interface_->findData(name) < 0)
                    interface_->addItem(QString("vorpelt-%1").arg(name), name);
            }
            break;
    }
}

QStringList TargetPanel::chips() const {
    return words_in(chip_, 0);
}

QStringList TargetPanel::interface_names() const {
    return words_in(interface_, 0);
}

QStringList TargetPanel::mappers() const {
    return words_in(mapper_, 1);
}

void TargetPanel::update_rows() {
    const bool simulated = simulated_->isChecked();
    sim_box_->setVisible(simulated);
    const bool no_port = !simulated && on_parallel_port(interface_->currentData().toString()) &&
                         port_probe_ && !port_probe_();
    no_port_->setVisible(no_port);
    use_sim_->setVisible(no_port);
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
    interface_->setCurrentIndex(qMax(0, interface_->findData(t.interface_name)));
    port_->setValue(t.port);
    simulated_->setChecked(t.simulated);
    cart_kind_->setCurrentIndex(qMax(0, cart_kind_->findData(static_cast<int>(t.cart.kind))));
    rom_->set_path(t.cart.rom);
    if (mapper_->findData(t.cart.mapper) < 0) mapper_->addItem(t.cart.mapper, t.cart.mapper);
    mapper_->setCurrentIndex(mapper_->findData(t.cart.mapper));
    if (chip_->findData(t.cart.chip) < 0) chip_->addItem(t.cart.chip, t.cart.chip);
    chip_->setCurrentIndex(chip_->findData(t.cart.chip));
    nintendo_type_->setCurrentIndex(qMax(0, nintendo_type_->findData(t.cart.nintendo_type)));
    flash_image_->set_path(t.cart.flash_image);
    sram_->set_path(t.cart.sram);
    faults_->setText(t.cart.faults.join(' '));
    update_rows();
}

}  // namespace vorpelt::gui
