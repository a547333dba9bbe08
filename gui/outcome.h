// SPDX-License-Identifier: MIT
// What the window says when a run is over, taken from what the program reported (its
// exit status, its results and the files as they are afterwards), never from the buttons
// that were pressed.
#pragma once

#include <QString>
#include <QStringList>

#include "gui/progress_event.h"
#include "gui/request.h"

namespace vorpelt::gui {

// How an outcome is shown: the window picks the colours from its palette.
enum class Tone { NEUTRAL, SUCCESS, WARNING, FAILURE };

struct Outcome {
    Tone tone = Tone::NEUTRAL;
    QString text;
};

// Enough of a file to tell whether a run replaced or changed it.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    quint64 inode = 0;
    qint64 modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stamp_of(const QString& path);

// How a run ended, as the program told it.
struct RunEnd {
    int status = 0;                  // the exit status; -1 where a signal ended it
    bool cancel_requested = false;   // Cancel or Quit sent the stop signal
    bool cartridge_written = false;  // a phase that writes the cartridge had begun
    FileStamp file_before;           // the file to be written, before the run
    FileStamp file_after;            // and after it
    QString message;                 // the last result's line
    QStringList warnings;            // results that did not hold but did not end the run
    bool compared = false;           // the compare after a restore held
    QStringList programmed;          // the images whose programming held, in order

    // Follows the run's events: results and the phase each came in.
    void take(const ProgressEvent& event);

  private:
    QString phase_;
    QString phase_file_;
};

Outcome outcome_of(const Request& request, const RunEnd& end);

// Where the nth image of a multicartridge goes on the chip.
QString image_place(int slot);

}  // namespace vorpelt::gui
