// SPDX-License-Identifier: MIT
#include "programs/sim/sim_options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "sim/chips/jedec_chips.h"

namespace vorpelt::simhost {

namespace {

template <class Kind>
struct Word {
    const char* word;
    Kind kind;
};

constexpr Word<XcMode> XC_MODES[] = {
    {"epp", XcMode::EPP}, {"spp", XcMode::SPP}, {"none", XcMode::NONE}};
constexpr Word<OtherReading> OTHER_READINGS[] = {
    {"sharp-bit2", OtherReading::SHARP_BIT2},
    {"intel-count", OtherReading::INTEL_COUNT},
    {"amd-a14", OtherReading::AMD_A14},
    {"autoselect-commands", OtherReading::AUTOSELECT_COMMANDS},
};
constexpr Word<ListKind> LISTS[] = {{"chips", ListKind::CHIPS},
                                    {"mappers", ListKind::MAPPERS},
                                    {"interfaces", ListKind::INTERFACES}};
constexpr Word<sim::Strobe> WRITE_ENABLES[] = {{"vin", sim::Strobe::VIN}, {"wr", sim::Strobe::WR}};

struct FaultWord {
    const char* word;
    FaultKind kind;
    bool takes_arg;
};
constexpr FaultWord FAULTS[] = {
    {"stuck-byte", FaultKind::STUCK_BYTE, true},  {"erase-fail", FaultKind::ERASE_FAIL, false},
    {"slow-erase", FaultKind::SLOW_ERASE, false}, {"never-ready", FaultKind::NEVER_READY, false},
    {"pull-after", FaultKind::PULL_AFTER, true},
};

template <class Kind, std::size_t N>
bool parse_word(const Word<Kind> (&words)[N], std::string_view text, Kind& kind) {
    const auto* found = std::find_if(std::begin(words), std::end(words),
                                     [&](const Word<Kind>& w) { return text == w.word; });
    if (found == std::end(words)) return false;
    kind = found->kind;
    return true;
}

// Hex with 0x, or decimal; the whole text must be the number.
bool parse_number(std::string_view text, uint64_t max, uint64_t& value) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    if (first == last) return false;
    const auto result = std::from_chars(first, last, value, hex ? 16 : 10);
    return result.ec == std::errc() && result.ptr == last && value <= max;
}

bool parse_rtc(std::string_view text, std::array<unsigned, 4>& rtc) {
    const std::array<uint64_t, 4> limits{23, 59, 59, 511};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? text.find(':', start) : text.size();
        if (end == std::string_view::npos) return false;
        uint64_t value = 0;
        if (!parse_number(text.substr(start, end - start), limits[i], value)) return false;
        rtc[i] = static_cast<unsigned>(value);
        start = end + 1;
    }
    return true;
}

bool parse_fault(std::string_view text, Fault& fault) {
    const auto colon = text.find(':');
    const std::string_view word = text.substr(0, colon);
    const auto* found = std::find_if(std::begin(FAULTS), std::end(FAULTS),
                                     [&](const FaultWord& f) { return word == f.word; });
    if (found == std::end(FAULTS)) return false;
    fault.kind = found->kind;
    if (found->takes_arg != (colon != std::string_view::npos)) return false;
    return !found->takes_arg || parse_number(text.substr(colon + 1), UINT32_MAX, fault.arg);
}

// The words an option takes, as --help shows them: "a|b|c".
template <class Rows>
std::string alternatives(const Rows& rows) {
    std::string text;
    for (const auto& row : rows)
        text += (text.empty() ? "" : "|") + std::string(row.word);
    return text;
}

std::string interface_words() {
    std::string text;
    for (const Deliverable& row : DELIVERABLES)
        text += (text.empty() ? "" : "|") + std::string(row.name);
    return text;
}

std::string xc_mode_words() {
    return alternatives(XC_MODES);
}

std::string mapper_words() {
    return alternatives(sim::MAPPER_NAMES);
}

std::string write_enable_words() {
    return alternatives(WRITE_ENABLES);
}

std::string list_words() {
    return alternatives(LISTS);
}

std::string chip_list() {
    std::string list;
    for (const sim::JedecChip& chip : sim::JEDEC_CHIPS)
        list += (list.empty() ? "" : ", ") + std::string(chip.name);
    return list;
}

enum class Id {
    INTERFACE = 1,  // getopt_long's 0 means "flag set", never an option here
    LPT,
    ATTACH,
    CARD_BASE,
    XC_MODE,
    ROM,
    MAPPER,
    SRAM,
    RTC,
    MODULE64,
    FLASH,
    WE,
    NINTENDO_FLASH,
    FLASH_IMAGE,
    ERASE_TIME,
    IO_CYCLE,
    NO_CART,
    FAULT,
    OTHER_READING,
    KEYS,
    TRACE,
    VCD,
    VCD_FROM,
    VCD_COUNT,
    VCD_LINES_ONLY,
    HW_TIME,
    LIST,
    HELP,
    VERSION,
};

struct OptionRow {
    Id id;
    const char* name;
    const char* value;  // nullptr: the option takes no value
    const char* help;
    // The words the value is one of, for --help, where they come from a table.
    std::string (*words)() = nullptr;
};

// Every option once: getopt_long's table and the --help lines are made from it.
constexpr OptionRow OPTIONS[] = {
    {Id::INTERFACE, "interface", "", "which program runs, with its interface", interface_words},
    {Id::LPT, "lpt", "N=ADDR", "BIOS table entry N (1-4) holds ADDR; 0 removes it"},
    {Id::ATTACH, "attach", "N", "parallel port that the reader or GB-Xchanger hangs on"},
    {Id::CARD_BASE, "card-base", "ADDR", "port base of the 8255 card"},
    {Id::XC_MODE, "xc-mode", "", "GB-Xchanger on an EPP or SPP-only port, or absent",
     xc_mode_words},
    {Id::ROM, "rom", "FILE", "a ROM cartridge holding FILE"},
    {Id::MAPPER, "mapper", "", "the cartridge's bank controller", mapper_words},
    {Id::SRAM, "sram", "FILE", "battery RAM: loaded from FILE, written back at the end"},
    {Id::RTC, "rtc", "H:M:S:DAY", "MBC3 clock registers at start"},
    {Id::MODULE64, "module64", "FILE", "a 64in1 module holding FILE (2 MB)"},
    {Id::FLASH, "flash", "CHIP", "an own flash cartridge with that chip"},
    {Id::WE, "we", "", "the flash chip's write enable: audio-in or /WR", write_enable_words},
    {Id::NINTENDO_FLASH, "nintendo-flash", "1|2",
     "a Nintendo flash cartridge, Sharp or Intel chip"},
    {Id::FLASH_IMAGE, "flash-image", "FILE", "flash contents: loaded, written back at the end"},
    {Id::ERASE_TIME, "erase-time", "MS", "the --flash chip's chip erase takes MS milliseconds"},
    {Id::IO_CYCLE, "io-cycle", "NS", "one port access takes NS nanoseconds (default 1000)"},
    {Id::NO_CART, "no-cart", nullptr, "an empty slot"},
    {Id::FAULT, "fault", "KIND[:ARG]",
     "stuck-byte:OFFSET, erase-fail, slow-erase, never-ready, pull-after:N"},
    {Id::OTHER_READING, "other-reading", "NAME",
     "sharp-bit2, intel-count, amd-a14, autoselect-commands: an open point read the other way"},
    {Id::KEYS, "keys", "TEXT", "keys for the line test (default: the terminal)"},
    {Id::TRACE, "trace", "FILE", "write every port access to FILE"},
    {Id::VCD, "vcd", "FILE", "write the lines over simulated time to FILE (VCD)"},
    {Id::VCD_FROM, "vcd-from", "N", "the waveform leaves out the first N port accesses"},
    {Id::VCD_COUNT, "vcd-count", "N", "the waveform holds N port accesses (default: all)"},
    {Id::VCD_LINES_ONLY, "vcd-lines-only", nullptr, "the waveform without vectors (PulseView 0.4)"},
    {Id::HW_TIME, "hw-time", nullptr, "print the simulated time the run took"},
    {Id::LIST, "list", "", "print the chips, mappers or interfaces, one a line, and end",
     list_words},
    {Id::HELP, "help", nullptr, "print this summary and end"},
    {Id::VERSION, "version", nullptr, "print the version and end"},
};

const OptionRow& row_of(Id id) {
    return *std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                         [id](const OptionRow& row) { return row.id == id; });
}

// Takes one option's value into options; false when the value is not one it accepts.
// One short case per option: their branches add up, none of them is complex.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
bool take(Id id, std::string_view v, SimOptions& options) {
    uint64_t n = 0;
    switch (id) {
        case Id::INTERFACE: {
            const Deliverable* row = find_deliverable(v);
            if (row == nullptr) return false;
            options.deliverable = row;
            return true;
        }
        case Id::LPT: {
            const auto eq = v.find('=');
            uint64_t base = 0;
            if (eq == std::string_view::npos || !parse_number(v.substr(0, eq), 4, n) || n < 1 ||
                !parse_number(v.substr(eq + 1), 0xFFFF, base)) {
                return false;
            }
            options.lpt[n - 1] = static_cast<uint16_t>(base);
            return true;
        }
        case Id::ATTACH:
            if (!parse_number(v, 4, n) || n < 1) return false;
            options.attach = static_cast<int>(n);
            return true;
        case Id::CARD_BASE:
            if (!parse_number(v, 0xFFF8, n)) return false;
            options.card_base = static_cast<uint16_t>(n);
            return true;
        case Id::XC_MODE:
            return parse_word(XC_MODES, v, options.xc_mode);
        case Id::MAPPER: {
            const sim::MapperName* row = sim::find_mapper(v);
            if (row == nullptr) return false;
            options.mapper = row->mapper;
            return true;
        }
        case Id::RTC: {
            std::array<unsigned, 4> rtc{};
            if (!parse_rtc(v, rtc)) return false;
            options.rtc = rtc;
            return true;
        }
        case Id::FLASH:
            options.flash_chip = v;
            return sim::find_jedec_chip(v) != nullptr;
        case Id::WE:
            return parse_word(WRITE_ENABLES, v, options.we);
        case Id::NINTENDO_FLASH:
            if (v != "1" && v != "2") return false;
            options.nintendo_flash = v[0] - '0';
            return true;
        case Id::FAULT: {
            Fault fault;
            if (!parse_fault(v, fault)) return false;
            options.faults.push_back(fault);
            return true;
        }
        case Id::OTHER_READING: {
            OtherReading reading{};
            if (!parse_word(OTHER_READINGS, v, reading)) return false;
            options.other_readings.push_back(reading);
            return true;
        }
        case Id::KEYS:
            options.keys = v;
            return true;
        case Id::ROM:
            options.rom = v;
            return !v.empty();
        case Id::SRAM:
            options.sram = v;
            return !v.empty();
        case Id::MODULE64:
            options.module64 = v;
            return !v.empty();
        case Id::FLASH_IMAGE:
            options.flash_image = v;
            return !v.empty();
        case Id::ERASE_TIME:
            if (!parse_number(v, UINT32_MAX, n)) return false;
            options.erase_ms = static_cast<uint32_t>(n);
            return true;
        case Id::IO_CYCLE:
            // Up to a second: a bus slower than that is no PC's.
            if (!parse_number(v, 1000000000, n) || n == 0) return false;
            options.timing.io_cycle_ns = n;
            return true;
        case Id::TRACE:
            options.trace = v;
            return !v.empty();
        case Id::VCD:
            options.vcd = v;
            return !v.empty();
        case Id::VCD_FROM:
            return parse_number(v, UINT64_MAX, options.vcd_from);
        case Id::VCD_COUNT:
            return parse_number(v, UINT64_MAX, options.vcd_count) && options.vcd_count != 0;
        case Id::VCD_LINES_ONLY:
            options.vcd_lines_only = true;
            return true;
        case Id::NO_CART:
            options.no_cart = true;
            return true;
        case Id::HW_TIME:
            options.hw_time = true;
            return true;
        case Id::LIST: {
            ListKind kind{};
            if (!parse_word(LISTS, v, kind)) return false;
            options.list = kind;
            return true;
        }
        case Id::HELP:
            options.help = true;
            return true;
        case Id::VERSION:
            options.version = true;
            return true;
    }
    return false;
}

std::string bad_value(Id id, std::string_view value) {
    std::string error = "bad value for --" + std::string(row_of(id).name) + ": '";
    error += std::string(value) + "'";
    if (id == Id::FLASH) error += " (chips: " + chip_list() + ")";
    return error;
}

}  // namespace

std::string sim_usage() {
    std::string text = "usage: vorpelt-sim [simulator options] -- [vorpelt options]\n";
    for (const OptionRow& row : OPTIONS) {
        // Appended piece by piece: "literal" + std::string(...) trips GCC 12's -Wrestrict
        // in optimised builds.
        std::string left = "  --";
        left += row.name;
        if (row.value != nullptr) {
            left += ' ';
            left += row.words != nullptr ? row.words() : row.value;
        }
        left.resize(std::max<std::size_t>(left.size() + 2, 38), ' ');
        text += left + row.help + "\n";
    }
    return text;
}

std::string sim_list(ListKind kind) {
    std::string text;
    switch (kind) {
        case ListKind::CHIPS:
            for (const sim::JedecChip& chip : sim::JEDEC_CHIPS)
                text += std::string(chip.name) + "\n";
            break;
        case ListKind::MAPPERS:
            for (const sim::MapperName& row : sim::MAPPER_NAMES)
                text += std::string(row.word) + "\n";
            break;
        case ListKind::INTERFACES:
            for (const Deliverable& row : DELIVERABLES)
                text += std::string(row.name) + "\n";
            break;
    }
    return text;
}

namespace {

// What getopt_long refused, in words: c is what it returned, arg the word it stopped at.
std::string refusal(int c, const std::string& arg) {
    if (c == ':') return "option " + arg.substr(0, arg.find('=')) + " needs a value";
    const bool long_option = arg.rfind("--", 0) == 0;
    // A known option given a value it does not take.
    if (long_option && optopt != 0)
        return "option " + arg.substr(0, arg.find('=')) + " takes no value";
    // A short option is named by its letter: its word may hold more of them.
    return "unknown option '" + (long_option ? arg : std::string("-") + static_cast<char>(optopt)) +
           "'";
}

// The simulator's options, up to the first word that is not one; returns the index of
// the program's first word, or -1 with a message in error.
int parse_options_part(int argc, const char* const* argv, SimOptions& options, std::string& error) {
    std::vector<option> table;
    for (const OptionRow& row : OPTIONS) {
        table.push_back({row.name, row.value != nullptr ? required_argument : no_argument, nullptr,
                         static_cast<int>(row.id)});
    }
    table.push_back({});

    // getopt_long keeps its place in globals: 0 starts it afresh, as each parse must. The
    // leading '+' stops it at the first word that is not an option instead of moving the
    // words around (argv is not written), ':' reports a missing value apart.
    optind = 0;
    opterr = 0;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast)
    char* const* const args = const_cast<char* const*>(argv);
    int consumed = 0;  // the last word an option or its value took
    for (int c = 0; (c = getopt_long(argc, args, "+:h", table.data(), nullptr)) != -1;) {
        if (c == ':' || c == '?') {
            error = refusal(c, argv[optind - 1]);
            return -1;
        }
        consumed = optind - 1;
        const Id id = c == 'h' ? Id::HELP : static_cast<Id>(c);
        const std::string_view value = optarg != nullptr ? optarg : "";
        if (!take(id, value, options)) {
            error = bad_value(id, value);
            return -1;
        }
    }
    // "--" ends the simulator's options, unless an option took it as its value.
    const bool separator = optind - 1 > consumed && std::strcmp(argv[optind - 1], "--") == 0;
    if (optind < argc && !separator) {
        error = "unknown option '" + std::string(argv[optind]) + "'";
        return -1;
    }
    return optind;
}

}  // namespace

bool parse_sim_options(int argc, const char* const* argv, SimOptions& options, std::string& error) {
    int i = parse_options_part(argc, argv, options, error);
    if (i < 0) return false;
    const int cartridges = (!options.rom.empty() ? 1 : 0) + (!options.module64.empty() ? 1 : 0) +
                           (!options.flash_chip.empty() ? 1 : 0) +
                           (options.nintendo_flash != 0 ? 1 : 0) + (options.no_cart ? 1 : 0);
    if (cartridges > 1) {
        error = "choose one cartridge: --rom, --module64, --flash, --nintendo-flash or --no-cart";
        return false;
    }
    if (options.erase_ms && options.flash_chip.empty()) {
        error = "--erase-time is for the chip of --flash";
        return false;
    }
    // Two erase times for one chip: the run would not take the one the user gave.
    const bool slow_erase =
        std::any_of(options.faults.begin(), options.faults.end(),
                    [](const Fault& fault) { return fault.kind == FaultKind::SLOW_ERASE; });
    if (options.erase_ms && slow_erase) {
        error = "--erase-time and --fault slow-erase both set the erase time: choose one";
        return false;
    }
    options.program_args.assign(1, "vorpelt-" + std::string(options.deliverable->name));
    // Without "--" the program runs with no options and shows its usage.
    for (; i < argc; ++i)
        options.program_args.emplace_back(argv[i]);
    return true;
}

}  // namespace vorpelt::simhost
