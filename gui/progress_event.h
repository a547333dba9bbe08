// SPDX-License-Identifier: MIT
// One line of a program's progress channel, read into plain fields.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace vorpelt::gui {

struct CartHeaderInfo {
    QString source;  // "cartridge" or "file"
    QString file;
    QString title;
    QString licensee;
    QString cgb;
    bool sgb = false;
    int type_code = 0;
    QString type;
    int rom_code = 0;
    qint64 rom_bytes = 0;
    int ram_code = 0;
    qint64 ram_bytes = 0;
    QByteArray logo;  // the 48 bytes of 0104-0133
    bool logo_ok = false;
    bool header_checksum_ok = false;
    int global_checksum = -1;                // as the header holds it
    std::optional<bool> global_checksum_ok;  // unknown for a cartridge's header alone
    QJsonObject clock;                       // empty without a clock
};

struct ProgressEvent {
    enum class Kind { START, HEADER, PHASE, PROGRESS, CHIP, RESULT, END };
    Kind kind = Kind::START;
    // start
    QString program;
    QString interface_name;
    QString version;
    // header
    CartHeaderInfo header;
    // phase
    QString phase;
    QString file;
    QString step;
    QString level;  // line test: "low" or "high"
    QString pins;   // line test: the connector pins to measure
    // progress
    qint64 done = 0;
    qint64 total = 0;
    int bank = 0;
    // chip
    QString maker;
    QString device;
    int maker_code = 0;
    int device_code = 0;
    // result
    bool ok = false;
    bool fatal = false;  // the result that ends the run
    QString message;
    // end
    int status = 0;
};

// Nothing for a line that is not one of the events: a newer program may send more.
std::optional<ProgressEvent> parse_progress_event(const QByteArray& line);

// Cuts the channel's bytes, as they arrive in pieces, into lines.
class LineSplitter {
  public:
    // Every line completed by data, without its line feed.
    QList<QByteArray> feed(const QByteArray& data);
    // What is left when the channel ends: a last line without a line feed.
    QByteArray rest();

  private:
    QByteArray pending_;
};

}  // namespace vorpelt::gui
