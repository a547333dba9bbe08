// SPDX-License-Identifier: MIT
#include "gui/album_page.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>

#include "check/saves/camera_album.h"
#include "check/saves/photo_export.h"

namespace vorpelt::gui {
namespace {

constexpr int SHOWN_SCALE = 2;

QImage photo_image(const saves::CameraPhoto& photo) {
    QImage image(saves::PHOTO_WIDTH, saves::PHOTO_HEIGHT, QImage::Format_Grayscale8);
    for (int y = 0; y < saves::PHOTO_HEIGHT; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < saves::PHOTO_WIDTH; ++x)
            line[x] =
                photo.grey[static_cast<size_t>(y) * saves::PHOTO_WIDTH + static_cast<size_t>(x)];
    }
    return image;
}

}  // namespace

AlbumPage::AlbumPage(QWidget* parent)
    : QWidget(parent),
      status_(new QLabel("Open the 128 KB save of a Game Boy Camera to see its photos.", this)),
      photos_(new QListWidget(this)),
      open_(new QPushButton("Open camera save...", this)),
      export_(new QPushButton("Export as PNG...", this)) {
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open_);
    buttons->addWidget(export_);
    buttons->addWidget(status_, 1);
    layout->addLayout(buttons);
    photos_->setViewMode(QListView::IconMode);
    photos_->setIconSize(
        QSize(saves::PHOTO_WIDTH * SHOWN_SCALE, saves::PHOTO_HEIGHT * SHOWN_SCALE));
    photos_->setResizeMode(QListView::Adjust);
    photos_->setMovement(QListView::Static);
    photos_->setSpacing(6);
    layout->addWidget(photos_, 1);
    export_->setEnabled(false);
    connect(open_, &QPushButton::clicked, this, &AlbumPage::open_requested);
    connect(export_, &QPushButton::clicked, this, &AlbumPage::export_requested);
}

bool AlbumPage::load(const QString& save_file) {
    photos_->clear();
    save_file_.clear();
    export_->setEnabled(false);
    QFile file(save_file);
    if (!file.open(QIODevice::ReadOnly)) {
        status_->setText(save_file + " cannot be read: " + file.errorString());
        return false;
    }
    // One byte more than a camera's save tells a longer file from one of the right size.
    const QByteArray bytes = file.read(saves::CAMERA_SAVE_BYTES + 1);
    const auto album = saves::camera_album(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())));
    if (!album) {
        status_->setText(QFileInfo(save_file).fileName() +
                         " is not a Game Boy Camera save (those are 128 KB).");
        return false;
    }
    for (const saves::CameraPhoto& photo : *album) {
        const QImage image = photo_image(photo);
        auto* item =
            new QListWidgetItem(QIcon(QPixmap::fromImage(image.scaled(image.size() * SHOWN_SCALE))),
                                QString("Photo %1").arg(photo.number));
        item->setData(Qt::UserRole, image);
        photos_->addItem(item);
    }
    save_file_ = save_file;
    export_->setEnabled(!album->empty());
    status_->setText(QString("%1: %2 photo%3")
                         .arg(QFileInfo(save_file).fileName())
                         .arg(album->size())
                         .arg(album->size() == 1 ? "" : "s"));
    return true;
}

QImage AlbumPage::photo(int index) const {
    return photos_->item(index)->data(Qt::UserRole).value<QImage>();
}

QString AlbumPage::export_to(const QString& folder) const {
    char* text = nullptr;
    size_t length = 0;
    std::FILE* report = open_memstream(&text, &length);
    if (report == nullptr) return "no memory for the report";
    std::string error;
    const bool ok =
        saves::export_photos(folder.toStdString(), save_file_.toStdString(), report, error);
    std::fclose(report);
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    if (!ok) return QString::fromStdString(error);
    return QString::fromLocal8Bit(text, static_cast<qsizetype>(length)).trimmed();
}

}  // namespace vorpelt::gui
