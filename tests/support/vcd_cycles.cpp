#include "tests/support/vcd_cycles.h"

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace vorpelt::testing {
namespace {

// A signal's level: its bits, or 'z' / 'x' for the whole signal.
struct Value {
    uint32_t bits = 0;
    char kind = 'x';  // 'v' for a value
    bool operator==(const Value&) const = default;
    bool known() const { return kind == 'v'; }
};

Value parse_value(const std::string& text) {
    Value value{0, 'v'};
    for (char c : text) {
        if (c == 'z' || c == 'Z') return {0, 'z'};
        if (c == 'x' || c == 'X') return {0, 'x'};
        if (c != '0' && c != '1') throw std::runtime_error("bad value '" + text + "'");
        value.bits = value.bits << 1 | (c == '1' ? 1u : 0u);
    }
    return value;
}

// The signals the cycles are read from, and the single lines checked against them.
enum Watched { IOR, IOW, SA, SD, A, D, RD, WR, CS, VIN, BY_CART, WATCHED };
constexpr std::array<const char*, WATCHED> WATCHED_NAMES{
    "pc.IOR",  "pc.IOW",  "pc.SA",   "pc.SD",    "cart.A",        "cart.D",
    "cart.RD", "cart.WR", "cart.CS", "cart.VIN", "cart.D_by_cart"};

struct State {
    std::array<Value, WATCHED> watched{};
    std::array<Value, 16> address_lines{};
    std::array<Value, 8> data_lines{};
};

bool low(const Value& v) {
    return v.known() && v.bits == 0;
}
bool high(const Value& v) {
    return v.known() && v.bits == 1;
}

std::string port_line(char kind, const State& s) {
    char line[16];
    std::snprintf(line, sizeof line, "%c %04X %02X", kind, s.watched[SA].bits & 0xFFFF,
                  s.watched[SD].bits & 0xFF);
    return line;
}

// What happened between two consecutive timestamps.
void decode_step(const State& before, const State& after, uint64_t time, DecodedDump& out) {
    const auto& b = before.watched;
    const auto& a = after.watched;
    for (const auto& [strobe, kind] : {std::pair{IOW, 'W'}, std::pair{IOR, 'R'}}) {
        if (low(b[strobe]) && high(a[strobe])) {
            out.ports.push_back(port_line(kind, before));
            out.port_times.push_back(time);
        }
    }

    const auto address = static_cast<uint16_t>(b[A].bits);
    const bool cs = low(b[CS]);
    const bool read_ends = high(a[RD]) || !(a[A] == b[A]);
    if (low(b[RD]) && high(b[BY_CART]) && b[D].known() && read_ends) {
        out.cart.push_back({CartCycle::READ, address, static_cast<uint8_t>(b[D].bits), cs});
    }
    const auto data = static_cast<uint8_t>(b[D].known() ? b[D].bits : 0xFF);
    if (low(b[WR]) && high(a[WR])) out.cart.push_back({CartCycle::WRITE_WR, address, data, cs});
    if (low(b[VIN]) && high(a[VIN])) out.cart.push_back({CartCycle::WRITE_VIN, address, data, cs});
}

// Every single line must show its bit of the vector, or the vector's z or x.
template <std::size_t N>
bool lines_agree(const Value& vector, const std::array<Value, N>& lines) {
    for (std::size_t bit = 0; bit < N; ++bit) {
        const Value& line = lines[bit];
        if (vector.known() ? !(line.known() && line.bits == ((vector.bits >> bit) & 1))
                           : line.kind != vector.kind) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const CartCycle& cycle) {
    char text[16];
    std::snprintf(text, sizeof text, "%c %04X %02X%s", "RWV"[cycle.kind], cycle.address, cycle.data,
                  cycle.cs ? " CS" : "");
    return out << text;
}

std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

DecodedDump decode_vcd(const std::string& text) {
    // Where each change goes: a watched signal, an address line or a data line.
    struct Target {
        std::size_t index;
        char group;  // 'w', 'a', 'd'
    };
    std::unordered_map<std::string, std::vector<Target>> targets;
    std::map<std::string, bool> found;

    std::istringstream in(text);
    std::string word;
    std::vector<std::string> scopes;
    // The header: declarations up to $enddefinitions.
    while (in >> word && word != "$enddefinitions") {
        if (word == "$scope") {
            std::string kind;
            std::string name;
            in >> kind >> name;
            scopes.push_back(name);
        } else if (word == "$upscope") {
            if (scopes.empty()) throw std::runtime_error("$upscope outside a scope");
            scopes.pop_back();
        } else if (word == "$var") {
            std::string type;
            std::string code;
            std::string name;
            unsigned width = 0;
            in >> type >> width >> code >> name;
            const std::string full = (scopes.empty() ? "" : scopes.back() + ".") + name;
            for (std::size_t i = 0; i < WATCHED; ++i) {
                if (full == WATCHED_NAMES[i]) {
                    targets[code].push_back({i, 'w'});
                    found[full] = true;
                }
            }
            for (std::size_t bit = 0; bit < 16; ++bit) {
                if (full == "cart.A" + std::to_string(bit)) targets[code].push_back({bit, 'a'});
            }
            for (std::size_t bit = 0; bit < 8; ++bit) {
                if (full == "cart.D" + std::to_string(bit)) targets[code].push_back({bit, 'd'});
            }
        }
        if (word.front() == '$' && word != "$end") {
            while (word != "$end" && in >> word) {
            }
        }
    }
    for (const char* name : WATCHED_NAMES) {
        if (!found[name]) throw std::runtime_error(std::string("no signal ") + name);
    }

    DecodedDump out;
    State before;
    State now;
    bool started = false;
    const auto close_step = [&] {
        if (started) {
            decode_step(before, now, out.times.back(), out);
            if (!lines_agree(now.watched[A], now.address_lines) ||
                !lines_agree(now.watched[D], now.data_lines)) {
                out.line_mismatches.push_back(out.times.back());
            }
        }
        before = now;
    };
    const auto apply = [&](const std::string& code, const Value& value) {
        const auto it = targets.find(code);
        if (it == targets.end()) return;
        for (const Target& target : it->second) {
            if (target.group == 'w') now.watched[target.index] = value;
            if (target.group == 'a') now.address_lines[target.index] = value;
            if (target.group == 'd') now.data_lines[target.index] = value;
        }
    };
    while (in >> word) {
        if (word == "$dumpvars" || word == "$end") continue;
        if (word.front() == '#') {
            if (!out.times.empty()) close_step();
            out.times.push_back(std::stoull(word.substr(1)));
            started = out.times.size() > 1;
        } else if (word.front() == 'b' || word.front() == 'B') {
            std::string code;
            if (!(in >> code)) throw std::runtime_error("vector without a code");
            apply(code, parse_value(word.substr(1)));
        } else {
            apply(word.substr(1), parse_value(word.substr(0, 1)));
        }
    }
    if (!out.times.empty()) close_step();
    return out;
}

std::vector<CartCycle> merge_repeated_reads(const std::vector<CartCycle>& cycles) {
    std::vector<CartCycle> merged;
    for (const CartCycle& cycle : cycles) {
        if (cycle.kind == CartCycle::READ && !merged.empty() &&
            merged.back().kind == CartCycle::READ && merged.back().address == cycle.address) {
            merged.back() = cycle;
        } else {
            merged.push_back(cycle);
        }
    }
    return merged;
}

}  // namespace vorpelt::testing
