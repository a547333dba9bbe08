// SPDX-License-Identifier: MIT
#include "frontend/decimal.h"

namespace vorpelt {

uint64_t parse_decimal(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    uint64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10u + static_cast<uint64_t>(*p - '0');
        ++p;
    }
    return negative ? ~value + 1u : value;
}

}  // namespace vorpelt
