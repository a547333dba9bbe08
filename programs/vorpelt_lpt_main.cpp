// SPDX-License-Identifier: MIT
#include "bus/lpt/lpt_backend.h"
#include "programs/native_main.h"

int main(int argc, char** argv) {
    return vorpelt::native_main(
        argc, argv, vorpelt::NativePlatform(vorpelt::NativePlatform::Interface::PARALLEL_PORT),
        [](auto& platform, auto& console, auto& wait_count) {
            return std::make_unique<vorpelt::LptBackend>(platform, console, wait_count);
        });
}
