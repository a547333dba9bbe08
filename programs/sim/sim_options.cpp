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
    {"a10-unlock", OtherReading::A10_UNLOCK},
    {"tama5-before-unlock", OtherReading::TAMA5_BEFORE_UNLOCK},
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
    {"pull-after", FaultKind::PULL_AFTER, true},  {"protected", FaultKind::PROTECTED, true},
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

// Takes one option's value into options; false when the value is not one it accepts.
using Taker = bool (*)(std::string_view value, SimOptions& options);

// The takers that many options share: a file name, a flag, a word of a table.
template <auto member>
bool take_file(std::string_view v, SimOptions& options) {
    options.*member = v;
    return !v.empty();
}

template <auto member>
bool take_flag(std::string_view /*v*/, SimOptions& options) {
    options.*member = true;
    return true;
}

template <auto& words, auto member>
bool take_word(std::string_view v, SimOptions& options) {
    return parse_word(words, v, options.*member);
}

// The machine and its interface.
bool take_interface(std::string_view v, SimOptions& options) {
    const Deliverable* row = find_deliverable(v);
    if (row == nullptr) return false;
    options.deliverable = row;
    return true;
}

bool take_lpt(std::string_view v, SimOptions& options) {
    const auto eq = v.find('=');
    uint64_t n = 0;
    uint64_t base = 0;
    if (eq == std::string_view::npos || !parse_number(v.substr(0, eq), 4, n) || n < 1 ||
        !parse_number(v.substr(eq + 1), 0xFFFF, base)) {
        return false;
    }
    options.lpt[n - 1] = static_cast<uint16_t>(base);
    return true;
}

bool take_attach(std::string_view v, SimOptions& options) {
    uint64_t n = 0;
    if (!parse_number(v, 4, n) || n < 1) return false;
    options.attach = static_cast<int>(n);
    return true;
}

bool take_card_base(std::string_view v, SimOptions& options) {
    uint64_t n = 0;
    if (!parse_number(v, 0xFFF8, n)) return false;
    options.card_base = static_cast<uint16_t>(n);
    return true;
}

bool take_io_cycle(std::string_view v, SimOptions& options) {
    uint64_t n = 0;
    // Up to a second: a bus slower than that is no PC's.
    if (!parse_number(v, 1000000000, n) || n == 0) return false;
    options.timing.io_cycle_ns = n;
    return true;
}

// The cartridge.
bool take_mapper(std::string_view v, SimOptions& options) {
    const sim::MapperName* row = sim::find_mapper(v);
    if (row == nullptr) return false;
    options.mapper = row->mapper;
    return true;
}

bool take_rtc(std::string_view v, SimOptions& options) {
    std::array<unsigned, 4> rtc{};
    if (!parse_rtc(v, rtc)) return false;
    options.rtc = rtc;
    return true;
}

bool take_flash(std::string_view v, SimOptions& options) {
    options.flash_chip = v;
    return sim::find_jedec_chip(v) != nullptr;
}

bool take_nintendo_flash(std::string_view v, SimOptions& options) {
    if (v != "1" && v != "2") return false;
    options.nintendo_flash = v[0] - '0';
    return true;
}

bool take_erase_time(std::string_view v, SimOptions& options) {
    uint64_t n = 0;
    if (!parse_number(v, UINT32_MAX, n)) return false;
    options.erase_ms = static_cast<uint32_t>(n);
    return true;
}

// Faults and readings, each option adding one.
bool take_fault(std::string_view v, SimOptions& options) {
    Fault fault;
    if (!parse_fault(v, fault)) return false;
    options.faults.push_back(fault);
    return true;
}

bool take_other_reading(std::string_view v, SimOptions& options) {
    OtherReading reading{};
    if (!parse_word(OTHER_READINGS, v, reading)) return false;
    options.other_readings.push_back(reading);
    return true;
}

// What the run leaves behind, and the keys it is given.
bool take_keys(std::string_view v, SimOptions& options) {
    options.keys = v;
    return true;
}

bool take_vcd_from(std::string_view v, SimOptions& options) {
    return parse_number(v, UINT64_MAX, options.vcd_from);
}

bool take_vcd_count(std::string_view v, SimOptions& options) {
    return parse_number(v, UINT64_MAX, options.vcd_count) && options.vcd_count != 0;
}

bool take_list(std::string_view v, SimOptions& options) {
    ListKind kind{};
    if (!parse_word(LISTS, v, kind)) return false;
    options.list = kind;
    return true;
}

struct OptionRow {
    Id id;
    const char* name;
    const char* value;  // nullptr: the option takes no value
    Taker take;
    const char* help;
    // The words the value is one of, for --help, where they come from a table.
    std::string (*words)() = nullptr;
};

// Every option once: getopt_long's table, the --help lines and what each value sets are
// made from it.
constexpr OptionRow OPTIONS[] = {
    {Id::INTERFACE, "interface", "", take_interface, "which program runs, with its interface",
     interface_words},
    {Id::LPT, "lpt", "N=ADDR", take_lpt, "BIOS table entry N (1-4) holds ADDR; 0 removes it"},
    {Id::ATTACH, "attach", "N", take_attach,
     "parallel port that the reader or GB-Xchanger hangs on"},
    {Id::CARD_BASE, "card-base", "ADDR", take_card_base, "port base of the 8255 card"},
    {Id::XC_MODE, "xc-mode", "", take_word<XC_MODES, &SimOptions::xc_mode>,
     "GB-Xchanger on an EPP or SPP-only port, or absent", xc_mode_words},
    {Id::ROM, "rom", "FILE", take_file<&SimOptions::rom>, "a ROM cartridge holding FILE"},
    {Id::MAPPER, "mapper", "", take_mapper, "the cartridge's bank controller", mapper_words},
    {Id::SRAM, "sram", "FILE", take_file<&SimOptions::sram>,
     "battery RAM: loaded from FILE, written back at the end"},
    {Id::RTC, "rtc", "H:M:S:DAY", take_rtc, "MBC3 clock registers at start"},
    {Id::MODULE64, "module64", "FILE", take_file<&SimOptions::module64>,
     "a 64in1 module holding FILE (2 MB)"},
    {Id::FLASH, "flash", "CHIP", take_flash, "an own flash cartridge with that chip"},
    {Id::WE, "we", "", take_word<WRITE_ENABLES, &SimOptions::we>,
     "the flash chip's write enable: audio-in or /WR", write_enable_words},
    {Id::NINTENDO_FLASH, "nintendo-flash", "1|2", take_nintendo_flash,
     "a Nintendo flash cartridge, Sharp or Intel chip"},
    {Id::FLASH_IMAGE, "flash-image", "FILE", take_file<&SimOptions::flash_image>,
     "flash contents: loaded, written back at the end"},
    {Id::ERASE_TIME, "erase-time", "MS", take_erase_time,
     "the --flash chip's chip erase takes MS milliseconds"},
    {Id::IO_CYCLE, "io-cycle", "NS", take_io_cycle,
     "one port access takes NS nanoseconds (default 1000)"},
    {Id::NO_CART, "no-cart", nullptr, take_flag<&SimOptions::no_cart>, "an empty slot"},
    {Id::FAULT, "fault", "KIND[:ARG]", take_fault,
     "stuck-byte:OFFSET, erase-fail, slow-erase, never-ready, pull-after:N, protected:SECTOR"},
    {Id::OTHER_READING, "other-reading", "NAME", take_other_reading,
     "sharp-bit2, intel-count, amd-a14, autoselect-commands, a10-unlock, tama5-before-unlock: an "
     "open point read the other way"},
    {Id::KEYS, "keys", "TEXT", take_keys, "keys for the line test (default: the terminal)"},
    {Id::TRACE, "trace", "FILE", take_file<&SimOptions::trace>, "write every port access to FILE"},
    {Id::VCD, "vcd", "FILE", take_file<&SimOptions::vcd>,
     "write the lines over simulated time to FILE (VCD)"},
    {Id::VCD_FROM, "vcd-from", "N", take_vcd_from,
     "the waveform leaves out the first N port accesses"},
    {Id::VCD_COUNT, "vcd-count", "N", take_vcd_count,
     "the waveform holds N port accesses (default: all)"},
    {Id::VCD_LINES_ONLY, "vcd-lines-only", nullptr, take_flag<&SimOptions::vcd_lines_only>,
     "the waveform without vectors (PulseView 0.4)"},
    {Id::HW_TIME, "hw-time", nullptr, take_flag<&SimOptions::hw_time>,
     "print the simulated time the run took"},
    {Id::LIST, "list", "", take_list, "print the chips, mappers or interfaces, one a line, and end",
     list_words},
    {Id::HELP, "help", nullptr, take_flag<&SimOptions::help>, "print this summary and end"},
    {Id::VERSION, "version", nullptr, take_flag<&SimOptions::version>, "print the version and end"},
};

const OptionRow& row_of(Id id) {
    return *std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                         [id](const OptionRow& row) { return row.id == id; });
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
        if (!row_of(id).take(value, options)) {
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
