// SPDX-License-Identifier: MIT
#include "check/rom_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cartinfo/code_tables.h"
#include "cartinfo/print_header.h"
#include "check/input.h"

namespace vorpelt::check {
namespace {

constexpr uint64_t HEADER_START = 0x100;
constexpr uint64_t HEADER_SUM_FIRST = 0x134;
constexpr uint64_t HEADER_SUM_LAST = 0x14C;
constexpr uint64_t HEADER_SUM_AT = 0x14D;
constexpr uint64_t GLOBAL_SUM_AT = 0x14E;

// The complement sum the boot ROM checks: x = x - byte - 1 over 0x0134-0x014C.
uint8_t header_sum(const CartHeader& header) {
    uint8_t x = 0;
    for (uint64_t address = HEADER_SUM_FIRST; address <= HEADER_SUM_LAST; ++address) {
        x = static_cast<uint8_t>(x - header.bytes[address - HEADER_START] - 1);
    }
    return x;
}

// Accumulates the parts of the file that the header and the global sum are made of.
class RomScan {
  public:
    RomScan() { header_.bytes.fill(0xFF); }

    void update(const uint8_t* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i, ++offset_) {
            if (offset_ >= HEADER_START && offset_ < HEADER_START + CartHeader::SIZE) {
                header_.bytes[offset_ - HEADER_START] = data[i];
                // Every ROM size lies beyond its own code, so the sum knows where to stop
                // before it gets there, also on a stream that cannot be read twice.
                if (offset_ == HEADER_START + CartHeader::ROM_SIZE) {
                    rom_length_ = static_cast<uint64_t>(rom_kb_of(data[i])) * 1024;
                }
            }
            // The sum leaves out its own two bytes; a padded file is summed over the ROM
            // the header names, so that the padding shows as a size fault of its own.
            const bool summed = rom_length_ == 0 || offset_ < rom_length_;
            if (summed && offset_ != GLOBAL_SUM_AT && offset_ != GLOBAL_SUM_AT + 1) {
                sum_ = static_cast<uint16_t>(sum_ + data[i]);
            }
        }
    }

    const CartHeader& header() const { return header_; }
    uint64_t rom_length() const { return rom_length_; }
    uint16_t sum() const { return sum_; }
    uint64_t length() const { return offset_; }

  private:
    CartHeader header_;
    uint64_t rom_length_ = 0;
    uint64_t offset_ = 0;
    uint16_t sum_ = 0;
};

}  // namespace

SizeVerdict RomFacts::size() const {
    if (rom_length == 0) return SizeVerdict::UNKNOWN;
    if (length > rom_length) return SizeVerdict::PADDED;
    if (length < rom_length) return SizeVerdict::CUT;
    return SizeVerdict::MATCHES;
}

bool read_rom(const std::string& path, RomFacts& facts, std::string& error) {
    const InputFile file = open_input(path, error);
    if (!file) return false;
    RomScan scan;
    DigestStream digests;
    std::array<uint8_t, 64 * 1024> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        scan.update(buffer.data(), got);
        digests.update(buffer.data(), got);
    }
    if (std::ferror(file.get()) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }

    facts.path = path;
    facts.header = scan.header();
    facts.length = scan.length();
    facts.rom_length = scan.rom_length();
    facts.header_sum_stored = facts.header.bytes[HEADER_SUM_AT - HEADER_START];
    facts.header_sum_computed = header_sum(facts.header);
    facts.global_sum_stored = global_checksum_of(facts.header);
    facts.global_sum_computed = scan.sum();
    facts.digests = digests.finish();
    return true;
}

}  // namespace vorpelt::check
