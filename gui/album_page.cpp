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

QString problem_text(saves::CameraSaveProblem problem) {
    using P = saves::CameraSaveProblem;
    switch (problem) {
        case P::TOO_SHORT:
        case P::TOO_LONG:
            return AlbumPage::tr("a camera's save holds 128 KB");
        case P::NO_MARKERS:
            return AlbumPage::tr("its album index has no camera marker");
        case P::BAD_CHECKSUMS:
            return AlbumPage::tr("the checksums of its album index do not hold");
        case P::NONE:
            break;
    }
    return {};
}

}  // namespace

bool is_camera_cartridge(const CartHeaderInfo& header) {
    return header.type_code == saves::CAMERA_CART_TYPE;
}

AlbumPage::AlbumPage(QWidget* parent)
    : QWidget(parent),
      status_(new QLabel(tr("Open the 128 KB save of a Game Boy Camera to see its photos."), this)),
      photos_(new QListWidget(this)),
      open_(new QPushButton(tr("Open camera save..."), this)),
      export_(new QPushButton(tr("Export as PNG..."), this)) {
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

bool AlbumPage::load(const QString& save_file, bool camera_cartridge) {
    photos_->clear();
    save_file_.clear();
    export_->setEnabled(false);
    const QString name = QFileInfo(save_file).fileName();
    QFile file(save_file);
    if (!file.open(QIODevice::ReadOnly)) {
        status_->setText(tr("%1 cannot be read: %2").arg(name, file.errorString()));
        return false;
    }
    // One byte more than a camera's save tells a longer file from one of the right size.
    const QByteArray bytes = file.read(saves::CAMERA_SAVE_BYTES + 1);
    const std::span<const uint8_t> save(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size()));
    const auto album = saves::camera_album(save, camera_cartridge);
    const saves::CameraSaveProblem problem = saves::camera_save_problem(save);
    if (!album) {
        status_->setText(
            tr("%1 is not a Game Boy Camera save: %2.").arg(name, problem_text(problem)));
        return false;
    }
    for (const saves::CameraPhoto& photo : *album) {
        const QImage image = photo_image(photo);
        auto* item =
            new QListWidgetItem(QIcon(QPixmap::fromImage(image.scaled(image.size() * SHOWN_SCALE))),
                                tr("Photo %1").arg(photo.number));
        item->setData(Qt::UserRole, image);
        photos_->addItem(item);
    }
    save_file_ = save_file;
    export_->setEnabled(!album->empty());
    QString text = album->size() == 1 ? tr("%1: 1 photo").arg(name)
                                      : tr("%1: %2 photos").arg(name).arg(album->size());
    // The camera's own cartridge, but the camera never wrote an index that holds.
    if (problem != saves::CameraSaveProblem::NONE) text += " (" + problem_text(problem) + ")";
    status_->setText(text);
    return true;
}

QImage AlbumPage::photo(int index) const {
    return photos_->item(index)->data(Qt::UserRole).value<QImage>();
}

QString AlbumPage::export_to(const QString& folder) const {
    // The report vorpelt-check prints is kept aside: the window says it in its own words.
    char* text = nullptr;
    size_t length = 0;
    std::FILE* report = open_memstream(&text, &length);
    if (report == nullptr) return tr("The photos could not be written: no memory for the report.");
    std::string error;
    const bool ok =
        saves::export_photos(folder.toStdString(), save_file_.toStdString(), report, error);
    std::fclose(report);
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    if (!ok) return tr("The photos could not be written: %1").arg(QString::fromStdString(error));
    if (photo_count() == 1) return tr("1 photo written to %1").arg(folder);
    return tr("%1 photos written to %2").arg(photo_count()).arg(folder);
}

}  // namespace vorpelt::gui
