// SPDX-License-Identifier: MIT
#include "check/dat_roms.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "check/dat_fields.h"

namespace vorpelt::check {
namespace {

constexpr std::size_t SHA256 = 3;  // its place in DAT_HASHES
constexpr std::size_t KEPT_IN_ROM = 40;

std::string hex(const uint8_t* bytes, std::size_t size) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text(2 * size, '0');
    for (std::size_t i = 0; i < size; ++i) {
        text[2 * i] = DIGITS[bytes[i] >> 4];
        text[2 * i + 1] = DIGITS[bytes[i] & 0xF];
    }
    return text;
}

uint32_t place(std::size_t at) {
    // The databases of a run hold 256 MB of text at most, far below this.
    if (at > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
    return static_cast<uint32_t>(at);
}

}  // namespace

DatRom DatRoms::operator[](std::size_t i) const {
    const Rom& rom = roms_[i];
    DatRom unpacked;
    unpacked.game = game(i);
    unpacked.file_name = file_name(i);
    unpacked.size = rom.size;
    unpacked.known_bad = rom.known_bad;
    unpacked.source = sources_[rom.source];
    for (std::size_t h = 0; h < std::size(DAT_HASHES); ++h) {
        if (!given(i, h)) continue;
        const DatHash& hash = DAT_HASHES[h];
        const uint8_t* bytes =
            h == SHA256 ? sha256_[rom.sha256 - 1].data() : rom.hashes.data() + hash.offset;
        unpacked.*hash.field = hex(bytes, hash.digits / 2);
    }
    return unpacked;
}

std::string_view DatRoms::game(std::size_t i) const {
    return text(games_[roms_[i].game]);
}

std::string_view DatRoms::file_name(std::size_t i) const {
    return text(roms_[i].name);
}

bool DatRoms::same_hash(std::size_t i, std::size_t hash, const RomHashes& file) const {
    const Rom& rom = roms_[i];
    if (!given(i, hash) || (file.given >> hash & 1U) == 0) return false;
    const DatHash& field = DAT_HASHES[hash];
    const uint8_t* mine =
        hash == SHA256 ? sha256_[rom.sha256 - 1].data() : rom.hashes.data() + field.offset;
    return std::memcmp(mine, file.bytes.data() + field.offset, field.digits / 2) == 0;
}

DatRoms::Span DatRoms::keep(std::string_view text) {
    if (text.empty()) return {0, 0};
    const std::size_t room = text_.size() * TEXT_BLOCK - text_size_;
    if (text.size() > room) {
        // A new block, or as many places as the name needs (the first holds all of it).
        text_size_ = text_.size() * TEXT_BLOCK;
        const std::size_t blocks =
            std::max<std::size_t>(1, (text.size() + TEXT_BLOCK - 1) / TEXT_BLOCK);
        text_.resize(text_.size() + blocks);
        text_[text_size_ / TEXT_BLOCK].reserve(std::max(text.size(), TEXT_BLOCK));
    }
    const Span span{place(text_size_), place(text.size())};
    text_[text_size_ / TEXT_BLOCK].append(text);
    // A block of one long name is full: the next name begins a block of its own.
    text_size_ = text.size() > TEXT_BLOCK ? text_.size() * TEXT_BLOCK : text_size_ + text.size();
    return span;
}

uint32_t DatRoms::add_source(DatSource source) {
    sources_.push_back(std::make_shared<const DatSource>(std::move(source)));
    return place(sources_.size() - 1);
}

void DatRoms::name_source(uint32_t source, DatSource named) {
    sources_[source] = std::make_shared<const DatSource>(std::move(named));
}

uint32_t DatRoms::add_game(std::string_view title) {
    games_.push_back(keep(title));
    return place(games_.size() - 1);
}

void DatRoms::add(uint32_t source, std::string_view file_name, uint64_t size,
                  const RomHashes& hashes, bool known_bad) {
    Rom rom{};
    rom.size = size;
    rom.game = games_.empty() ? 0 : place(games_.size() - 1);
    rom.name = keep(file_name);
    rom.source = source;
    std::copy_n(hashes.bytes.begin(), KEPT_IN_ROM, rom.hashes.begin());
    rom.given = hashes.given;
    rom.known_bad = known_bad;
    if ((hashes.given >> SHA256 & 1U) != 0) {
        std::array<uint8_t, 32> sha256{};
        std::copy_n(hashes.bytes.begin() + DAT_HASHES[SHA256].offset, sha256.size(),
                    sha256.begin());
        sha256_.push_back(sha256);
        rom.sha256 = place(sha256_.size());
    }
    roms_.push_back(rom);
}

void DatRoms::name_game(std::size_t since, uint32_t game) {
    for (std::size_t i = since; i < roms_.size(); ++i)
        roms_[i].game = game;
}

void DatRoms::add(const DatRom& rom) {
    RomHashes hashes;
    for (const DatHash& hash : DAT_HASHES) {
        const std::string& value = rom.*hash.field;
        if (!value.empty() && !parse_hash(value, hash, hashes)) throw std::invalid_argument(value);
    }
    const auto known = std::find_if(sources_.begin(), sources_.end(),
                                    [&](const auto& source) { return source == rom.source; });
    uint32_t source = place(known - sources_.begin());
    if (known == sources_.end()) {
        sources_.push_back(rom.source);
        source = place(sources_.size() - 1);
    }
    add_game(rom.game);
    add(source, rom.file_name, rom.size, hashes, rom.known_bad);
}

DatRoms::Mark DatRoms::mark() const {
    return {roms_.size(), games_.size(), sha256_.size(), text_size_, sources_.size()};
}

void DatRoms::back_to(const Mark& mark) {
    roms_.shrink(mark.roms);
    games_.shrink(mark.games);
    sha256_.shrink(mark.sha256);
    // A mark is where a name begins: never inside a block of one long name.
    text_.resize((mark.text + TEXT_BLOCK - 1) / TEXT_BLOCK);
    if (mark.text % TEXT_BLOCK != 0) text_.back().resize(mark.text % TEXT_BLOCK);
    text_size_ = mark.text;
    sources_.resize(mark.sources);
}

RomHashes rom_hashes(const Digests& digests) {
    RomHashes hashes;
    const std::string* values[] = {&digests.crc32, &digests.md5, &digests.sha1, &digests.sha256};
    for (std::size_t h = 0; h < std::size(DAT_HASHES); ++h) {
        if (!values[h]->empty()) parse_hash(*values[h], DAT_HASHES[h], hashes);
    }
    return hashes;
}

}  // namespace vorpelt::check
