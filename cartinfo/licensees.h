// SPDX-License-Identifier: MIT
// Publisher names by the header's two-character licensee code.
#pragma once

#include <cstdint>
#include <string>

namespace vorpelt {

struct Licensee {
    uint16_t key;  // first character in the high byte
    const char* name;
};

// The key of a two-character code, as the header analysis forms it.
constexpr uint16_t licensee_key(const char (&code)[3]) {
    return static_cast<uint16_t>(static_cast<uint8_t>(code[0]) << 8 |
                                 static_cast<uint8_t>(code[1]));
}

// The publisher of a key, or nullptr when the table has none.
const char* licensee_name(uint16_t code);

// What the "Licencee" line shows: the name, or the key in hex and "unknown".
std::string licensee_text(uint16_t code);

}  // namespace vorpelt
