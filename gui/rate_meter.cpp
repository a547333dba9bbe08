// SPDX-License-Identifier: MIT
#include "gui/rate_meter.h"

#include <QCoreApplication>
#include <cmath>

namespace vorpelt::gui {
namespace {

struct RateTexts {
    Q_DECLARE_TR_FUNCTIONS(RateMeter)
};

}  // namespace

void RateMeter::sample(qint64 done, qint64 total, qint64 now_ms) {
    if (done < done_ || total != total_) {
        start_ms_ = now_ms;
        start_done_ = done;
    }
    done_ = done;
    total_ = total;
    now_ms_ = now_ms;
}

double RateMeter::bytes_per_second() const {
    const qint64 elapsed = now_ms_ - start_ms_;
    if (elapsed <= 0) return 0;
    return static_cast<double>(done_ - start_done_) * 1000.0 / static_cast<double>(elapsed);
}

std::optional<qint64> RateMeter::seconds_left() const {
    const double rate = bytes_per_second();
    if (rate <= 0 || total_ <= 0) return std::nullopt;
    return static_cast<qint64>(std::ceil(static_cast<double>(total_ - done_) / rate));
}

QString rate_text(double bytes_per_second) {
    if (bytes_per_second >= 1024.0 * 1024.0)
        return RateTexts::tr("%1 MB/s").arg(bytes_per_second / (1024.0 * 1024.0), 0, 'f', 1);
    if (bytes_per_second >= 1024.0)
        return RateTexts::tr("%1 KB/s").arg(bytes_per_second / 1024.0, 0, 'f', 1);
    return RateTexts::tr("%1 bytes/s").arg(std::lround(bytes_per_second));
}

QString time_left_text(std::optional<qint64> seconds) {
    if (!seconds) return RateTexts::tr("time left: unknown");
    const qint64 s = *seconds;
    if (s >= 3600) {
        return RateTexts::tr("%1:%2:%3 left")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QChar('0'))
            .arg(s % 60, 2, 10, QChar('0'));
    }
    return RateTexts::tr("%1:%2 left").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}

}  // namespace vorpelt::gui
