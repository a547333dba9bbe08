// SPDX-License-Identifier: MIT
#include "gui/rom_file.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

#include "cartinfo/code_tables.h"
#include "cartinfo/licensees.h"
#include "cartinfo/print_header.h"
#include "check/saves/camera_album.h"

namespace vorpelt::gui {
namespace {

// Tells what a file is from its contents and size, whatever its name. open_file() tries a ROM
// first: it reads the header of a file that is large enough, header_info() decodes it, and the
// header checksum decides. What does not pass is judged by its size alone, as a camera's save,
// another save or unknown.
struct OpenedText {
    Q_DECLARE_TR_FUNCTIONS(OpenedText)
};

constexpr qint64 HEADER_START = 0x100;
// No ROM is smaller than one bank pair; no save is larger than a camera's.
constexpr qint64 SMALLEST_ROM = 0x8000;

CartHeaderInfo header_info(const CartHeader& header, const QString& path) {
    const auto& b = header.bytes;
    CartHeaderInfo h;
    h.source = "file";
    h.file = path;
    h.title = QString::fromLatin1(game_title(header));
    h.licensee = QString::fromStdString(licensee_text(licensee_code_of(header)));
    // A null text leaves h.cgb at its default.
    if (const char* cgb = cgb_text(header)) h.cgb = cgb;
    h.sgb = sgb_text(header) != nullptr;
    h.type_code = header.cart_type();
    h.type = cart_type_name(header.cart_type());
    h.rom_code = header.rom_size();
    h.rom_bytes = qint64{rom_kb_of(header.rom_size())} * 1024;
    h.ram_code = header.ram_size();
    // An MBC2 has its RAM built in and its header declares none, so the cartridge type decides
    // here and the RAM code is passed over.
    const bool mbc2 = save_kind_of(header.cart_type()) == SAVE_MBC2;
    h.ram_bytes = mbc2 ? 512 : qint64{ram_kb_of(header.ram_size())} * 1024;
    // Copies the logo's bytes, so the result does not depend on the header, a local variable of
    // open_file().
    h.logo = QByteArray(reinterpret_cast<const char*>(b.data() + CartHeader::LOGO),
                        CartHeader::LOGO_LENGTH);
    h.logo_ok = logo_is_nintendo(header);
    h.header_checksum_ok = header_checksum_of(header) == b[CartHeader::HEADER_CHECKSUM];
    h.global_checksum = global_checksum_of(header);
    return h;
}

}  // namespace

OpenedFile open_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {OpenedKind::UNKNOWN, {}, file.errorString()};
    const qint64 size = file.size();
    if (size >= SMALLEST_ROM && file.seek(HEADER_START)) {
        const QByteArray bytes = file.read(CartHeader::SIZE);
        // A short read falls through to the size tests below.
        if (bytes.size() == static_cast<qsizetype>(CartHeader::SIZE)) {
            CartHeader header;
            std::copy(bytes.begin(), bytes.end(), header.bytes.begin());
            const CartHeaderInfo h = header_info(header, path);
            // A 32 KB save has 0x8000 bytes and gets this far too; the checksum is what tells it
            // from a ROM.
            if (h.header_checksum_ok) return {OpenedKind::ROM, h, {}};
        }
    }
    // Asked before the range test below, which would accept this size as well.
    if (size == static_cast<qint64>(saves::CAMERA_SAVE_BYTES))
        return {OpenedKind::CAMERA_SAVE, {}, {}};
    if (size > 0 && size <= static_cast<qint64>(saves::CAMERA_SAVE_BYTES))
        return {OpenedKind::SAVE, {}, {}};
    return {OpenedKind::UNKNOWN, {}, OpenedText::tr("neither a ROM image nor a save")};
}

}  // namespace vorpelt::gui
