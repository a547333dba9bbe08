// SPDX-License-Identifier: MIT
// A cartridge for the interface tests: it answers every read with a byte made from the
// address and keeps a log of every read and write the connector hands it.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "sim/connector.h"

namespace vorpelt::sim::testing {

struct CartAccess {
    uint16_t address;
    uint8_t data;  // written, or 0 for a read
    Strobe strobe;
    bool cs;
    bool operator==(const CartAccess&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const CartAccess& a) {
        return out << std::hex << "{" << a.address << ", " << int{a.data} << ", "
                   << (a.strobe == Strobe::WR ? "WR" : "VIN") << (a.cs ? ", cs}" : "}");
    }
};

class RecordingCart : public Cartridge {
  public:
    // Low address byte plus high address byte: different at every address the tests use.
    static uint8_t byte_at(uint16_t address) {
        return static_cast<uint8_t>((address & 0xFF) + (address >> 8));
    }
    uint8_t read(uint16_t address, bool cs) override {
        reads.push_back({address, 0, Strobe::WR, cs});
        return byte_at(address);
    }
    void write(uint16_t address, uint8_t data, Strobe strobe, bool cs) override {
        writes.push_back({address, data, strobe, cs});
    }
    std::vector<CartAccess> reads;
    std::vector<CartAccess> writes;
};

}  // namespace vorpelt::sim::testing
