// SPDX-License-Identifier: MIT
#include "gui/header_panel.h"

#include <QFileInfo>
#include <QPainter>
#include <QVBoxLayout>
#include <span>

#include "cartinfo/logo_picture.h"

namespace vorpelt::gui {
namespace {

const QColor SCREEN(0xC4, 0xCF, 0xA1);
const QColor DOT(0x2B, 0x3A, 0x24);

QString size_text(qint64 bytes) {
    if (bytes == 0) return "none";
    if (bytes % (1024 * 1024) == 0) return QString("%1 MB").arg(bytes / (1024 * 1024));
    return QString("%1 KB").arg(static_cast<double>(bytes) / 1024.0, 0, 'g', 4);
}

QString row(const QString& label, const QString& value) {
    return QString("<tr><td><b>%1</b></td><td>%2</td></tr>")
        .arg(label.toHtmlEscaped(), value.toHtmlEscaped());
}

QString clock_text(const QJsonObject& clock) {
    if (clock.isEmpty()) return {};
    QStringList parts;
    for (auto it = clock.begin(); it != clock.end(); ++it)
        parts << it.key() + " " + it.value().toVariant().toString();
    return parts.join(", ");
}

QString check_text(bool ok) {
    return ok ? "ok" : "wrong";
}

}  // namespace

QImage logo_image(const QByteArray& logo_bytes, int scale) {
    QImage image(LOGO_WIDTH * scale, LOGO_HEIGHT * scale, QImage::Format_RGB32);
    image.fill(SCREEN);
    if (logo_bytes.size() != LOGO_BYTES) return image;
    const auto* data = reinterpret_cast<const uint8_t*>(logo_bytes.constData());
    const LogoPicture picture =
        logo_picture(std::span<const uint8_t, LOGO_BYTES>(data, LOGO_BYTES));
    QPainter painter(&image);
    for (int y = 0; y < LOGO_HEIGHT; ++y) {
        for (int x = 0; x < LOGO_WIDTH; ++x) {
            if (picture[static_cast<size_t>(y)][static_cast<size_t>(x)])
                painter.fillRect(x * scale, y * scale, scale, scale, DOT);
        }
    }
    return image;
}

HeaderPanel::HeaderPanel(QWidget* parent) : QGroupBox("Cartridge header", parent) {
    auto* layout = new QVBoxLayout(this);
    logo_ = new QLabel(this);
    logo_->setAlignment(Qt::AlignCenter);
    logo_verdict_ = new QLabel(this);
    logo_verdict_->setAlignment(Qt::AlignCenter);
    fields_ = new QLabel(this);
    fields_->setTextFormat(Qt::RichText);
    fields_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fields_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(logo_);
    layout->addWidget(logo_verdict_);
    layout->addWidget(fields_, 1);
    clear_header();
}

void HeaderPanel::clear_header() {
    has_header_ = false;
    header_ = {};
    setTitle("Cartridge header");
    logo_->setPixmap(QPixmap::fromImage(logo_image({}, 5)));
    logo_verdict_->setText("No header read yet");
    fields_->setText("Read the header to see the cartridge.");
}

void HeaderPanel::show_header(const CartHeaderInfo& h) {
    header_ = h;
    has_header_ = true;
    setTitle(h.source == "file" ? "Header of " + QFileInfo(h.file).fileName() : "Cartridge header");
    logo_->setPixmap(QPixmap::fromImage(logo_image(h.logo, 5)));
    logo_verdict_->setText(h.logo_ok ? "The Nintendo logo: right"
                                     : "Not the Nintendo logo: a console will not start it");
    QString html = "<table cellspacing='2'>";
    html += row("Title", h.title.isEmpty() ? "(none)" : h.title);
    html += row("Licensee", h.licensee);
    html += row("Colour", h.cgb.isEmpty() ? "no" : h.cgb);
    html += row("Super Game Boy", h.sgb ? "yes" : "no");
    html += row("Type", QString("%1 (%2)").arg(h.type_code).arg(h.type));
    html += row("ROM", QString("%1 (code %2)").arg(size_text(h.rom_bytes)).arg(h.rom_code));
    html += row("RAM", QString("%1 (code %2)").arg(size_text(h.ram_bytes)).arg(h.ram_code));
    const QString clock = clock_text(h.clock);
    if (!clock.isEmpty()) html += row("Clock", clock);
    html += row("Header checksum", check_text(h.header_checksum_ok));
    if (h.global_checksum_ok) html += row("Global checksum", check_text(*h.global_checksum_ok));
    html += "</table>";
    fields_->setText(html);
}

}  // namespace vorpelt::gui
