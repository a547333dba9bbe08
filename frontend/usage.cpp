// SPDX-License-Identifier: MIT
#include "frontend/usage.h"

namespace vorpelt {

void usage(Context& ctx) {
    ctx.console.print("\nVorpelt Version 3.32 from Ollenbeck\n");
    ctx.bus.bus_print_usage();
    ctx.console.print(
        "\t-w\tSpecify the time to wait between accesses to the cartridge\n"
        "\t-t\tTest the cartridge reader\n"
        "\t-d\tDump 256 bytes to screen (default = 1)\n"
        "\t-a\tAnalyze cartridge or file header\n"
        "\t-e\tErase flash cartridge (0=4MBit,1=16/32MBit,2=Nintendo)\n"
        "\t-p\tProgram cartridge from file\n"
        "\t-n\tNew cartridge (MBC3/5) programming\n"
        "\t-m\tMulticartridge programming (file1 file2 file3)\n"
        "\t-s\tSave the cartridge into file\n"
        "\t-c\tCombined module 64in1 save into file\n"
        "\t-v\tVerify cartridge matches file\n"
        "\t-o\tOverwrite SRAM with byte (default = 0)\n"
        "\t-b\tBackup the SRAM into file\n"
        "\t-r\tRestore the SRAM from file\n"
        "\t-f\tFile compare with SRAM\n");
}

}  // namespace vorpelt
