// SPDX-License-Identifier: MIT
#include "tests/support/vcd_cycles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string_view>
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

Value parse_value(std::string_view text) {
    Value value{0, 'v'};
    for (char c : text) {
        if (c == 'z' || c == 'Z') return {0, 'z'};
        if (c == 'x' || c == 'X') return {0, 'x'};
        if (c != '0' && c != '1') throw std::runtime_error("bad value '" + std::string(text) + "'");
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

// Every single line must show its bit of the vector, or the vector's z or x.
template <std::size_t N>
bool lines_agree(const Value& vector, const std::array<Value, N>& lines) {
    for (std::size_t bit = 0; bit < N; ++bit) {
        const Value& line = lines[bit];
        if (vector.known() ? (!line.known() || line.bits != ((vector.bits >> bit) & 1))
                           : line.kind != vector.kind) {
            return false;
        }
    }
    return true;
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
    if (!lines_agree(a[A], after.address_lines) || !lines_agree(a[D], after.data_lines))
        out.line_mismatches.push_back(time);
}

// The words of a text, split at white space.
class Words {
  public:
    explicit Words(std::string_view text) : text_(text) {}
    // The next word; empty at the end.
    std::string_view next() {
        const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
        while (at_ < text_.size() && blank(text_[at_]))
            ++at_;
        const std::size_t start = at_;
        while (at_ < text_.size() && !blank(text_[at_]))
            ++at_;
        return text_.substr(start, at_ - start);
    }
    // Skips to the word after the next "$end".
    void skip_section() {
        for (std::string_view word = next(); !word.empty() && word != "$end"; word = next()) {
        }
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Where each identifier code's changes go: the watched signals and single lines of now.
struct CodeHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view code) const {
        return std::hash<std::string_view>{}(code);
    }
};
using Targets = std::unordered_map<std::string, std::vector<Value*>, CodeHash, std::equal_to<>>;

void add_target(Targets& targets, const std::string& full, std::string_view code, State& now) {
    const auto into = [&](Value& value) { targets[std::string(code)].push_back(&value); };
    for (std::size_t i = 0; i < WATCHED; ++i) {
        if (full == WATCHED_NAMES[i]) into(now.watched[i]);
    }
    for (std::size_t bit = 0; bit < now.address_lines.size(); ++bit) {
        if (full == "cart.A" + std::to_string(bit)) into(now.address_lines[bit]);
    }
    for (std::size_t bit = 0; bit < now.data_lines.size(); ++bit) {
        if (full == "cart.D" + std::to_string(bit)) into(now.data_lines[bit]);
    }
}

// The declarations, up to $enddefinitions; every watched signal must be among them.
Targets read_header(Words& words, State& now) {
    Targets targets;
    std::vector<std::string> scopes;
    std::vector<std::string> declared;
    for (std::string_view word = words.next(); word != "$enddefinitions"; word = words.next()) {
        if (word.empty()) throw std::runtime_error("no $enddefinitions");
        if (word == "$scope") {
            words.next();  // the scope's kind
            scopes.emplace_back(words.next());
        } else if (word == "$upscope") {
            if (scopes.empty()) throw std::runtime_error("$upscope outside a scope");
            scopes.pop_back();
        } else if (word == "$var") {
            words.next();  // type
            words.next();  // width
            const std::string_view code = words.next();
            const std::string full =
                (scopes.empty() ? "" : scopes.back() + ".") + std::string(words.next());
            declared.push_back(full);
            add_target(targets, full, code, now);
        }
        if (word.front() == '$') words.skip_section();
    }
    for (const char* name : WATCHED_NAMES) {
        if (std::find(declared.begin(), declared.end(), name) == declared.end())
            throw std::runtime_error(std::string("no signal ") + name);
    }
    return targets;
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
    Words words(text);
    State now;
    const Targets targets = read_header(words, now);
    DecodedDump out;
    State before;
    // Each timestamp's changes are complete when the next timestamp (or the end) comes.
    const auto close_step = [&] {
        if (out.times.size() > 1) decode_step(before, now, out.times.back(), out);
        before = now;
    };
    const auto apply = [&](std::string_view code, const Value& value) {
        const auto it = targets.find(code);
        if (it == targets.end()) return;
        for (Value* target : it->second)
            *target = value;
    };
    for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
        if (word == "$dumpvars" || word == "$end") continue;
        if (word.front() == '#') {
            if (!out.times.empty()) close_step();
            out.times.push_back(std::stoull(std::string(word.substr(1))));
        } else if (word.front() == 'b' || word.front() == 'B') {
            const std::string_view code = words.next();
            if (code.empty()) throw std::runtime_error("vector without a code");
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
