// SPDX-License-Identifier: MIT
// GTKWave opens a bare dump with an empty wave pane: its save file names the traces to
// show. The flags are GTKWave's own trace flags, in hexadecimal.
#include <algorithm>

#include "sim/pc/waveform.h"

namespace vorpelt::sim {
namespace {

constexpr const char* GROUP_BEGIN = "@800200";  // a group's opening, a blank row
constexpr const char* GROUP_END = "@1000200";
constexpr const char* LINE = "@28";    // binary, right-justified
constexpr const char* VECTOR = "@22";  // hexadecimal, right-justified

}  // namespace

void Waveform::write_view(std::FILE* out, const std::string& dump_path,
                          const std::string& save_path) const {
    std::fprintf(out, "[*] vorpelt-sim: the lines of the dump, grouped as the hardware is\n");
    std::fprintf(out, "[dumpfile] \"%s\"\n[savefile] \"%s\"\n[timestart] 0\n", dump_path.c_str(),
                 save_path.c_str());
    std::vector<std::string> scopes;
    for (const Signal& signal : signals_) {
        if (std::find(scopes.begin(), scopes.end(), signal.scope) == scopes.end())
            scopes.push_back(signal.scope);
    }
    for (const std::string& scope : scopes) {
        std::fprintf(out, "%s\n-%s\n", GROUP_BEGIN, scope.c_str());
        std::size_t vector_lines = 0;  // lines of the vector above still to pass
        for (const Signal& signal : signals_) {
            if (signal.scope != scope) continue;
            const bool line_of_vector = vector_lines > 0;
            if (line_of_vector) --vector_lines;
            vector_lines += signal.lines;
            if (!shown(signal) || (line_of_vector && !lines_only_)) continue;
            if (signal.width == 1) {
                std::fprintf(out, "%s\n%s.%s\n", LINE, scope.c_str(), signal.name.c_str());
            } else {
                std::fprintf(out, "%s\n%s.%s[%u:0]\n", VECTOR, scope.c_str(), signal.name.c_str(),
                             signal.width - 1);
            }
        }
        std::fprintf(out, "%s\n-%s\n", GROUP_END, scope.c_str());
    }
}

}  // namespace vorpelt::sim
