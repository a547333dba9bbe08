#include "programs/sim/sim_options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

#include "sim/chips/jedec_chips.h"

namespace vorpelt::simhost {

const char* const SIM_USAGE =
    "usage: vorpelt-sim [simulator options] -- [vorpelt options]\n"
    "  --interface lpt|lptb|io48|io56|xc   --lpt N=ADDR   --attach N   --card-base ADDR\n"
    "  --xc-mode epp|spp|none   --rom FILE   --mapper none|mbc1|mbc2|mbc3|mbc5\n"
    "  --sram FILE   --rtc H:M:S:DAY   --module64 FILE   --flash CHIP   --we vin|wr\n"
    "  --nintendo-flash 1|2   --flash-image FILE   --no-cart   --fault KIND[:ARG]\n"
    "  --keys TEXT   --trace FILE   --hw-time   --vcd FILE   --vcd-from N   --vcd-count N\n";

namespace {

using Setter = std::function<bool(const std::string&)>;

bool one_of(const std::string& value, const std::vector<const char*>& allowed) {
    return std::any_of(allowed.begin(), allowed.end(),
                       [&](const char* candidate) { return value == candidate; });
}

// A value kept as it is; only an empty one is refused.
Setter text_into(std::string& field) {
    return [&field](const std::string& v) {
        field = v;
        return !v.empty();
    };
}

// A value that must be one of the allowed words.
Setter word_into(std::string& field, std::vector<const char*> allowed) {
    return [&field, allowed = std::move(allowed)](const std::string& v) {
        field = v;
        return one_of(v, allowed);
    };
}

// Hex with 0x, or decimal; the whole text must be the number.
bool parse_number(const std::string& text, uint64_t max, uint64_t& value) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    if (first == last) return false;
    const auto result = std::from_chars(first, last, value, hex ? 16 : 10);
    return result.ec == std::errc() && result.ptr == last && value <= max;
}

bool parse_rtc(const std::string& text, std::array<unsigned, 4>& rtc) {
    const std::array<uint64_t, 4> limits{23, 59, 59, 511};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? text.find(':', start) : text.size();
        if (end == std::string::npos) return false;
        uint64_t value = 0;
        if (!parse_number(text.substr(start, end - start), limits[i], value)) return false;
        rtc[i] = static_cast<unsigned>(value);
        start = end + 1;
    }
    return true;
}

bool parse_fault(const std::string& text, Fault& fault) {
    const auto colon = text.find(':');
    fault.kind = text.substr(0, colon);
    const bool needs_arg = one_of(fault.kind, {"stuck-byte", "pull-after"});
    if (!needs_arg && !one_of(fault.kind, {"erase-fail", "never-ready"})) return false;
    if (needs_arg != (colon != std::string::npos)) return false;
    return !needs_arg || parse_number(text.substr(colon + 1), UINT32_MAX, fault.arg);
}

}  // namespace

// One short setter per option: their branches add up, none of them is complex.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
bool parse_sim_options(int argc, const char* const* argv, SimOptions& options, std::string& error) {
    const std::map<std::string, Setter> with_value{
        {"--interface", word_into(options.interface, {"lpt", "lptb", "io48", "io56", "xc"})},
        {"--lpt",
         [&](const std::string& v) {
             const auto eq = v.find('=');
             uint64_t n = 0;
             uint64_t base = 0;
             if (eq == std::string::npos || !parse_number(v.substr(0, eq), 4, n) || n < 1 ||
                 !parse_number(v.substr(eq + 1), 0xFFFF, base)) {
                 return false;
             }
             options.lpt[n - 1] = static_cast<uint16_t>(base);
             return true;
         }},
        {"--attach",
         [&](const std::string& v) {
             uint64_t n = 0;
             if (!parse_number(v, 4, n) || n < 1) return false;
             options.attach = static_cast<int>(n);
             return true;
         }},
        {"--card-base",
         [&](const std::string& v) {
             uint64_t base = 0;
             if (!parse_number(v, 0xFFF8, base)) return false;
             options.card_base = static_cast<uint16_t>(base);
             return true;
         }},
        {"--xc-mode", word_into(options.xc_mode, {"epp", "spp", "none"})},
        {"--rom", text_into(options.rom)},
        {"--mapper", word_into(options.mapper, {"none", "mbc1", "mbc2", "mbc3", "mbc5"})},
        {"--sram", text_into(options.sram)},
        {"--rtc",
         [&](const std::string& v) {
             std::array<unsigned, 4> rtc{};
             if (!parse_rtc(v, rtc)) return false;
             options.rtc = rtc;
             return true;
         }},
        {"--module64", text_into(options.module64)},
        {"--flash",
         [&](const std::string& v) {
             options.flash_chip = v;
             return sim::find_jedec_chip(v) != nullptr;
         }},
        {"--we", word_into(options.we, {"vin", "wr"})},
        {"--nintendo-flash",
         [&](const std::string& v) {
             if (!one_of(v, {"1", "2"})) return false;
             options.nintendo_flash = v[0] - '0';
             return true;
         }},
        {"--flash-image", text_into(options.flash_image)},
        {"--fault",
         [&](const std::string& v) {
             Fault fault;
             if (!parse_fault(v, fault)) return false;
             options.faults.push_back(fault);
             return true;
         }},
        {"--keys",
         [&](const std::string& v) {
             options.keys = v;
             return true;
         }},
        {"--trace", text_into(options.trace)},
        {"--vcd", text_into(options.vcd)},
        {"--vcd-from",
         [&](const std::string& v) { return parse_number(v, UINT64_MAX, options.vcd_from); }},
        {"--vcd-count",
         [&](const std::string& v) {
             return parse_number(v, UINT64_MAX, options.vcd_count) && options.vcd_count != 0;
         }},
    };

    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") break;
        if (arg == "--no-cart") {
            options.no_cart = true;
        } else if (arg == "--hw-time") {
            options.hw_time = true;
        } else if (auto it = with_value.find(arg); it != with_value.end()) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            const std::string value = argv[++i];
            if (!it->second(value)) {
                error = "bad value for " + arg + ": '";
                error += value + "'";
                return false;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    const int cartridges = (!options.rom.empty() ? 1 : 0) + (!options.module64.empty() ? 1 : 0) +
                           (!options.flash_chip.empty() ? 1 : 0) +
                           (options.nintendo_flash != 0 ? 1 : 0) + (options.no_cart ? 1 : 0);
    if (cartridges > 1) {
        error = "choose one cartridge: --rom, --module64, --flash, --nintendo-flash or --no-cart";
        return false;
    }
    options.program_args.assign(1, "vorpelt-" + options.interface);
    // Without "--" the program runs with no options and shows its usage.
    for (++i; i < argc; ++i)
        options.program_args.emplace_back(argv[i]);
    return true;
}

}  // namespace vorpelt::simhost
