// SPDX-License-Identifier: MIT
#include "check/rom_file.h"

#include "cartinfo/code_tables.h"
#include "cartinfo/print_header.h"
#include "check/input.h"

namespace vorpelt::check {
namespace {

constexpr uint64_t HEADER_START = 0x100;
constexpr uint64_t HEADER_SUM_AT = 0x14D;
constexpr uint64_t GLOBAL_SUM_AT = 0x14E;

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
    if (!has_header() || rom_length == 0) return SizeVerdict::UNKNOWN;
    if (length > rom_length) return SizeVerdict::PADDED;
    if (length < rom_length) return SizeVerdict::CUT;
    return SizeVerdict::MATCHES;
}

bool RomFacts::has_header() const {
    return length >= HEADER_START + CartHeader::SIZE;
}

RomFacts rom_facts(std::string_view bytes, const std::string& path, const std::string& file_name) {
    RomScan scan;
    DigestStream digests;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    scan.update(data, bytes.size());
    digests.update(data, bytes.size());

    RomFacts facts;
    facts.path = path;
    facts.file_name = file_name;
    facts.header = scan.header();
    facts.length = scan.length();
    facts.rom_length = scan.rom_length();
    facts.header_sum_stored = facts.header.bytes[HEADER_SUM_AT - HEADER_START];
    facts.header_sum_computed = header_checksum_of(facts.header);
    facts.global_sum_stored = global_checksum_of(facts.header);
    facts.global_sum_computed = scan.sum();
    facts.digests = digests.finish();
    return facts;
}

bool read_rom(const std::string& path, RomFacts& facts, std::string& error) {
    std::string bytes;
    if (!read_bounded(path, ROM_LIMIT, ROM_LIMIT, bytes, error)) return false;
    facts = rom_facts(bytes, path, base_name(path));
    return true;
}

}  // namespace vorpelt::check
