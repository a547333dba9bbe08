// SPDX-License-Identifier: MIT
// The photos of a Game Boy Camera's save, as the camera's album holds them.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "gui/progress_event.h"

namespace vorpelt::gui {

// The cartridge is the camera's own.
bool is_camera_cartridge(const CartHeaderInfo& header);

class AlbumPage : public QWidget {
    Q_OBJECT

  public:
    explicit AlbumPage(QWidget* parent = nullptr);
    // False when the file is no camera save; the page says why. A save read from a
    // camera's cartridge (camera_cartridge) is one by its size alone.
    bool load(const QString& save_file, bool camera_cartridge = false);
    QString status() const { return status_->text(); }
    // Every photo as photo-NN.png in folder; the report or the reason it failed.
    QString export_to(const QString& folder) const;
    int photo_count() const { return photos_->count(); }
    QImage photo(int index) const;
    QPushButton* open_button() const { return open_; }
    QPushButton* export_button() const { return export_; }

  signals:
    void open_requested();
    void export_requested();

  private:
    QLabel* status_;
    QListWidget* photos_;
    QPushButton* open_;
    QPushButton* export_;
    QString save_file_;
};

}  // namespace vorpelt::gui
