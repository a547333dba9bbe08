// SPDX-License-Identifier: MIT
// The values that the options of one run share. One object per run, handed to every
// operation by reference, so a test process can hold any number of runs.
#pragma once

#include <cstdint>
#include <string>

#include "run/cart_header.h"

namespace vorpelt {

struct RunState {
    int16_t wait_count = 2000;
    // No length limit: the name is whatever the command line gave, plus the extension.
    std::string file_name = "startup.gb";
    uint8_t file_size_code = 8;
    uint8_t new_programming_mode = 0;
    uint16_t new_cart_mode = 0;
    uint16_t multicart_slot = 0;
    CartHeader cart_header;
    uint16_t expected_checksum = 0;
    // An operation left an MBC1's upper bank bits other than 0 (see mbc_back_to_bank_zero).
    bool mbc_outer_left = false;
    // A flash erase has begun and the option that began it has not finished: a run that
    // ends now leaves the cartridge erased or partly programmed.
    bool flash_unfinished = false;
};

}  // namespace vorpelt
