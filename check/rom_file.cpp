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
    if (length > rom_length && filled_beyond) return SizeVerdict::PADDED;
    if (length > rom_length) return copies > 1 ? SizeVerdict::OVERDUMP : SizeVerdict::LONGER;
    if (length < rom_length) return SizeVerdict::CUT;
    return SizeVerdict::MATCHES;
}

bool RomFacts::has_header() const {
    return length >= HEADER_START + CartHeader::SIZE;
}

namespace {

constexpr uint64_t BANK = 0x4000;

// The header the boot ROM would accept: the logo, and the sum over 0134-014C.
bool valid_header_at(std::string_view bytes, uint64_t at) {
    if (bytes.size() < at + HEADER_START + CartHeader::SIZE) return false;
    CartHeader header;
    for (std::size_t i = 0; i < CartHeader::SIZE; ++i)
        header.bytes[i] = static_cast<uint8_t>(bytes[at + HEADER_START + i]);
    return logo_is_nintendo(header) &&
           header_checksum_of(header) == header.bytes[HEADER_SUM_AT - HEADER_START];
}

bool behind_copier_header(std::string_view bytes) {
    return bytes.size() % BANK == COPIER_HEADER && !valid_header_at(bytes, 0) &&
           valid_header_at(bytes, COPIER_HEADER);
}

bool all_of_byte(std::string_view bytes, char value) {
    return bytes.find_first_not_of(value) == std::string_view::npos;
}

// How many times the first rom_length bytes make up the whole of bytes; 0 when they do not.
uint64_t copies_of(std::string_view bytes, uint64_t rom_length) {
    if (rom_length == 0 || bytes.size() % rom_length != 0) return 0;
    const std::string_view first = bytes.substr(0, rom_length);
    for (uint64_t at = rom_length; at < bytes.size(); at += rom_length) {
        if (bytes.substr(at, rom_length) != first) return 0;
    }
    return bytes.size() / rom_length;
}

}  // namespace

RomFacts rom_facts(std::string_view file, const std::string& path, const std::string& file_name) {
    const uint64_t copier = behind_copier_header(file) ? COPIER_HEADER : 0;
    const std::string_view bytes = file.substr(copier);
    RomScan scan;
    DigestStream digests;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    scan.update(data, bytes.size());
    digests.update(data, bytes.size());

    RomFacts facts;
    facts.path = path;
    facts.file_name = file_name;
    facts.copier_header = copier;
    facts.header = scan.header();
    facts.length = scan.length();
    facts.rom_length = scan.rom_length();
    facts.header_sum_stored = facts.header.bytes[HEADER_SUM_AT - HEADER_START];
    facts.header_sum_computed = header_checksum_of(facts.header);
    facts.global_sum_stored = global_checksum_of(facts.header);
    facts.global_sum_computed = scan.sum();
    facts.digests = digests.finish();
    if (facts.has_header() && facts.rom_length != 0 && facts.length > facts.rom_length) {
        const std::string_view beyond = bytes.substr(facts.rom_length);
        facts.filled_beyond = all_of_byte(beyond, '\xFF') || all_of_byte(beyond, '\0');
        facts.copies = copies_of(bytes, facts.rom_length);
    }
    return facts;
}

bool read_rom(const std::string& path, RomFacts& facts, std::string& error) {
    std::string bytes;
    if (!read_bounded(path, ROM_LIMIT, ROM_LIMIT, bytes, error)) return false;
    facts = rom_facts(bytes, path, base_name(path));
    return true;
}

}  // namespace vorpelt::check
