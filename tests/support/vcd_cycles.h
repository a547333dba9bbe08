// SPDX-License-Identifier: MIT
// An independent reader of vorpelt-sim's waveforms: it knows the Value Change Dump format
// and the bus rules, not the simulator, and finds the cycles from the lines alone.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vorpelt::testing {

struct CartCycle {
    enum Kind { READ, WRITE_WR, WRITE_VIN };
    Kind kind;
    uint16_t address;
    uint8_t data;
    bool cs;
    bool operator==(const CartCycle&) const = default;
};

// "R 4000 5A", "W 2000 01 CS", "V 5555 AA": for test messages.
std::ostream& operator<<(std::ostream& out, const CartCycle& cycle);

struct DecodedDump {
    std::vector<CartCycle> cart;       // in the order they happened
    std::vector<std::string> ports;    // "W 037A 0B" / "R 0379 5F", as the trace writes them
    std::vector<uint64_t> port_times;  // where each of them ended
    // Timestamps in the order they appear (each later than the one before in a sound dump).
    std::vector<uint64_t> times;
    // Times at which a single address or data line disagreed with its vector.
    std::vector<uint64_t> line_mismatches;
};

// Decodes text, which must be a dump with the pc and cart scopes. A read is /RD low with
// the address stable, its byte taken where /RD rises or the address moves on (a reader
// holds /RD low between operations); a write is /WR or VIN rising, with the address,
// data and /CS as they stood. Throws std::runtime_error on a malformed dump.
DecodedDump decode_vcd(const std::string& text);

// Runs of reads at one address with no cycle between them, as one read: the last.
std::vector<CartCycle> merge_repeated_reads(const std::vector<CartCycle>& cycles);

// The lines of a text.
std::vector<std::string> text_lines(const std::string& text);

}  // namespace vorpelt::testing
