// SPDX-License-Identifier: MIT
#include "gui/header_panel.h"

#include <QFileInfo>
#include <QPainter>
#include <QVBoxLayout>
#include <span>

#include "cartinfo/logo_picture.h"
#include "gui/cartridge_text.h"

namespace vorpelt::gui {
namespace {

const QColor SCREEN(0xC4, 0xCF, 0xA1);
const QColor DOT(0x2B, 0x3A, 0x24);

QString size_text(qint64 bytes) {
    if (bytes == 0) return HeaderPanel::tr("none");
    if (bytes % (1024 * 1024) == 0) return HeaderPanel::tr("%1 MB").arg(bytes / (1024 * 1024));
    return HeaderPanel::tr("%1 KB").arg(static_cast<double>(bytes) / 1024.0, 0, 'g', 4);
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
    return ok ? HeaderPanel::tr("ok") : HeaderPanel::tr("wrong");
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

HeaderPanel::HeaderPanel(QWidget* parent) : QGroupBox(tr("Cartridge header"), parent) {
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
    setTitle(tr("Cartridge header"));
    logo_->setPixmap(QPixmap::fromImage(logo_image({}, 5)));
    logo_verdict_->setText(tr("No header read yet"));
    fields_->setText(tr("Read the header to see the cartridge."));
}

void HeaderPanel::show_header(const CartHeaderInfo& h) {
    header_ = h;
    has_header_ = true;
    setTitle(h.source == "file" ? tr("Header of %1").arg(QFileInfo(h.file).fileName())
                                : tr("Cartridge header"));
    logo_->setPixmap(QPixmap::fromImage(logo_image(h.logo, 5)));
    logo_verdict_->setText(h.logo_ok ? tr("The Nintendo logo: right")
                                     : tr("Not the Nintendo logo: a console will not start it"));
    QString html = "<table cellspacing='2'>";
    html += row(tr("Title"), shown_title(h.title));
    html += row(tr("Licensee"), h.licensee);
    html += row(tr("Colour"), h.cgb.isEmpty() ? tr("no") : h.cgb);
    html += row(tr("Super Game Boy"), h.sgb ? tr("yes") : tr("no"));
    html += row(tr("Type"), QString("%1 (%2)").arg(h.type_code).arg(h.type));
    html += row(tr("ROM"), tr("%1 (code %2)").arg(size_text(h.rom_bytes)).arg(h.rom_code));
    html += row(tr("RAM"), tr("%1 (code %2)").arg(size_text(h.ram_bytes)).arg(h.ram_code));
    const QString clock = clock_text(h.clock);
    if (!clock.isEmpty()) html += row(tr("Clock"), clock);
    html += row(tr("Header checksum"), check_text(h.header_checksum_ok));
    if (h.global_checksum_ok) html += row(tr("Global checksum"), check_text(*h.global_checksum_ok));
    html += "</table>";
    fields_->setText(html);
}

}  // namespace vorpelt::gui
