// SPDX-License-Identifier: MIT
#include "bus/io8255/io8255_backend.h"
#include "programs/native_main.h"

int main(int argc, char** argv) {
    return vorpelt::native_main(argc, argv,
                                vorpelt::NativePlatform(vorpelt::NativePlatform::Interface::IO_CARD,
                                                        {vorpelt::IO48_CARD.default_base,
                                                         vorpelt::Io8255Backend::OTHER_BASE}),
                                [](auto& platform, auto& console, auto& wait_count) {
                                    return std::make_unique<vorpelt::Io8255Backend>(
                                        vorpelt::IO48_CARD, platform, console, wait_count);
                                });
}
