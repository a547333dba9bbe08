// SPDX-License-Identifier: MIT
// Bytes per second and the time left of one phase of a transfer.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace vorpelt::gui {

class RateMeter {
  public:
    // A new phase, or a count that went back, starts the measurement again.
    void sample(qint64 done, qint64 total, qint64 now_ms);
    double bytes_per_second() const;
    std::optional<qint64> seconds_left() const;

  private:
    qint64 start_ms_ = 0;
    qint64 start_done_ = 0;
    qint64 done_ = 0;
    qint64 total_ = 0;
    qint64 now_ms_ = 0;
};

QString rate_text(double bytes_per_second);
QString time_left_text(std::optional<qint64> seconds);

}  // namespace vorpelt::gui
