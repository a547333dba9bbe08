// SPDX-License-Identifier: MIT
#include "gui/progress_event.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <array>
#include <utility>

namespace vorpelt::gui {
namespace {

using Kind = ProgressEvent::Kind;

constexpr std::array<std::pair<const char*, Kind>, 7> KINDS{{
    {"start", Kind::START},
    {"header", Kind::HEADER},
    {"phase", Kind::PHASE},
    {"progress", Kind::PROGRESS},
    {"chip", Kind::CHIP},
    {"result", Kind::RESULT},
    {"end", Kind::END},
}};

std::optional<Kind> kind_of(const QString& name) {
    for (const auto& [text, kind] : KINDS) {
        if (name == QLatin1String(text)) return kind;
    }
    return std::nullopt;
}

CartHeaderInfo header_of(const QJsonObject& o) {
    CartHeaderInfo h;
    h.source = o.value("source").toString();
    h.file = o.value("file").toString();
    h.title = o.value("title").toString();
    h.licensee = o.value("licensee").toString();
    h.cgb = o.value("cgb").toString();
    h.sgb = o.value("sgb").toBool();
    h.type_code = o.value("type_code").toInt();
    h.type = o.value("type").toString();
    h.rom_code = o.value("rom_code").toInt();
    h.rom_bytes = o.value("rom_bytes").toInteger();
    h.ram_code = o.value("ram_code").toInt();
    h.ram_bytes = o.value("ram_bytes").toInteger();
    h.logo = QByteArray::fromHex(o.value("logo").toString().toLatin1());
    h.logo_ok = o.value("logo_ok").toBool();
    h.header_checksum_ok = o.value("header_checksum_ok").toBool();
    h.global_checksum = o.value("global_checksum").toInt(-1);
    const QJsonValue global = o.value("global_checksum_ok");
    if (global.isBool()) h.global_checksum_ok = global.toBool();
    h.clock = o.value("clock").toObject();
    return h;
}

}  // namespace

std::optional<ProgressEvent> parse_progress_event(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject o = document.object();
    const std::optional<Kind> kind = kind_of(o.value("event").toString());
    if (!kind) return std::nullopt;
    ProgressEvent e;
    e.kind = *kind;
    switch (e.kind) {
        case Kind::START:
            e.program = o.value("program").toString();
            e.interface_name = o.value("interface").toString();
            e.version = o.value("version").toString();
            break;
        case Kind::HEADER:
            e.header = header_of(o);
            break;
        case Kind::PHASE:
            e.phase = o.value("phase").toString();
            e.file = o.value("file").toString();
            e.step = o.value("step").toString();
            e.level = o.value("lines").toString();
            e.pins = o.value("pins").toString();
            break;
        case Kind::PROGRESS:
            e.done = o.value("done").toInteger();
            e.total = o.value("total").toInteger();
            e.bank = o.value("bank").toInt();
            break;
        case Kind::CHIP:
            e.maker = o.value("maker").toString();
            e.device = o.value("device").toString();
            e.maker_code = o.value("maker_code").toInt();
            e.device_code = o.value("device_code").toInt();
            break;
        case Kind::RESULT:
            e.ok = o.value("ok").toBool();
            e.fatal = o.value("fatal").toBool();
            e.message = o.value("message").toString();
            break;
        case Kind::END:
            e.status = o.value("status").toInt();
            break;
    }
    return e;
}

QList<QByteArray> LineSplitter::feed(const QByteArray& data) {
    pending_ += data;
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n', start)) {
        lines.append(pending_.mid(start, end - start));
        start = end + 1;
    }
    pending_.remove(0, start);
    return lines;
}

QByteArray LineSplitter::rest() {
    return std::exchange(pending_, {});
}

}  // namespace vorpelt::gui
