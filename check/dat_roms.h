// SPDX-License-Identifier: MIT
// The roms of a run's databases as they are kept: hashes as bytes, names in one block of
// text, a title once per game. A database of 250,000 roms is some 30 MB here, where a
// DatRom each would take three times that.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check/digests.h"

namespace vorpelt::check {

// Which database an entry came from, as its header names it.
struct DatSource {
    std::string name;     // the header's name, else the file's
    std::string version;  // empty where the header gives none
};

// One rom as the report gives it.
struct DatRom {
    std::string game;       // the title the database gives the set
    std::string file_name;  // the rom's own name in the set
    uint64_t size = 0;
    // Lower-case hex; empty where the database gives none (at least one is given).
    std::string crc32;
    std::string md5;
    std::string sha1;
    std::string sha256;
    bool known_bad = false;  // the database's own "baddump" status
    std::shared_ptr<const DatSource> source;
};

// The four hashes of a rom as bytes, and which of them are given: CRC32 (big-endian, as
// written), MD5, SHA-1 and SHA-256 at the offsets of DAT_HASHES.
struct RomHashes {
    std::array<uint8_t, 72> bytes{};
    uint8_t given = 0;  // one bit per entry of DAT_HASHES
};

// A sequence grown a block at a time: it never moves what it holds, so that growing it
// never needs room for it twice.
template <class T>
class Blocks {
  public:
    static constexpr std::size_t BLOCK = 16384;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const { return blocks_[i / BLOCK][i % BLOCK]; }
    T& operator[](std::size_t i) { return blocks_[i / BLOCK][i % BLOCK]; }

    T& push_back(const T& value) {
        if (size_ == blocks_.size() * BLOCK) blocks_.emplace_back().reserve(BLOCK);
        blocks_.back().push_back(value);
        return (*this)[size_++];
    }

    // Back to its first size values.
    void shrink(std::size_t size) {
        blocks_.resize((size + BLOCK - 1) / BLOCK);
        if (!blocks_.empty()) blocks_.back().resize(size - (blocks_.size() - 1) * BLOCK);
        size_ = size;
    }

  private:
    std::vector<std::vector<T>> blocks_;
    std::size_t size_ = 0;
};

class DatRoms {
  public:
    // Where the roms stand, to go back to when a database is refused.
    struct Mark {
        std::size_t roms, games, sha256, text, sources;
    };

    std::size_t size() const { return roms_.size(); }
    bool empty() const { return roms_.empty(); }

    // The rom at i with its hashes in hex, as the report gives it.
    DatRom operator[](std::size_t i) const;

    std::string_view game(std::size_t i) const;
    std::string_view file_name(std::size_t i) const;
    uint64_t rom_size(std::size_t i) const { return roms_[i].size; }
    bool known_bad(std::size_t i) const { return roms_[i].known_bad; }
    const DatSource* source(std::size_t i) const { return sources_[roms_[i].source].get(); }
    // Whether the hash of DAT_HASHES at hash is given, and equal to the file's.
    bool given(std::size_t i, std::size_t hash) const { return (roms_[i].given >> hash & 1U) != 0; }
    bool same_hash(std::size_t i, std::size_t hash, const RomHashes& file) const;

    // The parsers' side: a source, a game's title, then its roms; every rom added since
    // a place is given that game, for a form that names a game after its roms.
    uint32_t add_source(DatSource source);
    void name_source(uint32_t source, DatSource named);
    uint32_t add_game(std::string_view title);
    void add(uint32_t source, std::string_view file_name, uint64_t size, const RomHashes& hashes,
             bool known_bad);
    void name_game(std::size_t since, uint32_t game);
    void add(const DatRom& rom);

    Mark mark() const;
    void back_to(const Mark& mark);

  private:
    struct Span {
        uint32_t offset;
        uint32_t size;
    };
    struct Rom {
        uint64_t size;
        uint32_t game;
        Span name;
        uint32_t sha256;  // one past its place in sha256_, 0 for none
        uint32_t source;
        std::array<uint8_t, 40> hashes;  // CRC32, MD5, SHA-1
        uint8_t given;
        bool known_bad;
    };

    // The names are kept in blocks of TEXT_BLOCK bytes, one never split between two: a
    // longer one has a block of its own, and the places of the blocks it would have
    // filled stay empty.
    static constexpr std::size_t TEXT_BLOCK = std::size_t{1} << 20;
    Span keep(std::string_view text);
    std::string_view text(Span span) const {
        if (span.size == 0) return {};
        return {text_[span.offset / TEXT_BLOCK].data() + span.offset % TEXT_BLOCK, span.size};
    }

    Blocks<Rom> roms_;
    Blocks<Span> games_;
    Blocks<std::array<uint8_t, 32>> sha256_;  // few databases give it
    std::vector<std::string> text_;
    std::size_t text_size_ = 0;  // the place of the next name
    std::vector<std::shared_ptr<const DatSource>> sources_;
};

// The hashes of a file's digests, as the roms keep them.
RomHashes rom_hashes(const Digests& digests);

}  // namespace vorpelt::check
