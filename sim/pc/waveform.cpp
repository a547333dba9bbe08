// SPDX-License-Identifier: MIT
#include "sim/pc/waveform.h"

#include <algorithm>
#include <string_view>

namespace vorpelt::sim {
namespace {

// Identifier codes are short strings of the printable characters '!' to '~'.
// '#' and '$' are left out: a reader that looks at a word's first character could take
// them for a time or a keyword.
std::string signal_code(std::size_t index) {
    constexpr std::string_view CHARACTERS =
        "!\"%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
        "abcdefghijklmnopqrstuvwxyz{|}~";
    std::string code;
    do {
        code += CHARACTERS[index % CHARACTERS.size()];
        index /= CHARACTERS.size();
    } while (index != 0);
    return code;
}

// One port access is cut into this many steps, so that a cycle's inner edges fall
// inside it.
constexpr uint64_t STEPS_PER_ACCESS = 16;

}  // namespace

Waveform::Waveform(std::FILE* out, const SimClock& clock, WaveWindow window, uint64_t io_cycle_ns)
    : out_(out),
      clock_(clock),
      window_(window),
      lines_only_(window.lines_only),
      step_ns_(std::max<uint64_t>(1, io_cycle_ns / STEPS_PER_ACCESS)) {}

SignalId Waveform::declare(const std::string& scope, const std::string& name, unsigned width,
                           Level initial) {
    signals_.push_back(
        {scope, name, std::clamp(width, 1u, 32u), signal_code(signals_.size()), initial});
    return signals_.size() - 1;
}

SignalId Waveform::declare_with_lines(const std::string& scope, const std::string& name,
                                      unsigned width, Level initial) {
    const SignalId vector = declare(scope, name, width, initial);
    const unsigned lines = signals_[vector].width;
    for (unsigned bit = 0; bit < lines; ++bit) {
        Level line = initial;
        line.value = (initial.value >> bit) & 1u;
        declare(scope, name + std::to_string(bit), 1, line);
    }
    signals_[vector].lines = lines;
    return vector;
}

// Signals are grouped by scope in the order the scopes were first declared. No date
// goes into the header: the same run gives the same file.
void Waveform::start() {
    std::fprintf(out_, "$version vorpelt-sim $end\n$timescale 1ns $end\n");
    std::vector<std::string> scopes;
    for (const Signal& signal : signals_) {
        if (std::find(scopes.begin(), scopes.end(), signal.scope) == scopes.end())
            scopes.push_back(signal.scope);
    }
    for (const std::string& scope : scopes) {
        std::fprintf(out_, "$scope module %s $end\n", scope.c_str());
        for (const Signal& signal : signals_) {
            if (signal.scope != scope || !shown(signal)) continue;
            if (signal.width == 1) {
                std::fprintf(out_, "$var wire 1 %s %s $end\n", signal.code.c_str(),
                             signal.name.c_str());
            } else {
                std::fprintf(out_, "$var wire %u %s %s [%u:0] $end\n", signal.width,
                             signal.code.c_str(), signal.name.c_str(), signal.width - 1);
            }
        }
        std::fprintf(out_, "$upscope $end\n");
    }
    std::fprintf(out_, "$enddefinitions $end\n");
    if (window_.from == 0) {
        open_ = true;
        stamp(clock_.now_ns);
        dump_all();
    }
}

void Waveform::begin_access(uint64_t number, uint64_t start_ns) {
    if (!open_ && number == window_.from) {
        open_ = true;
        stamp(start_ns);
        dump_all();
    } else if (writing() && window_.count != 0 && number == window_.from + window_.count) {
        // The state the window ends in lasts until the next access begins.
        stamp(start_ns);
        closed_ = true;
    }
    in_access_ = true;
    access_start_ = start_ns;
    step_ = 0;
    step_used_ = true;
}

void Waveform::next_step() {
    if (!step_used_) return;
    ++step_;
    step_used_ = false;
}

void Waveform::settle() {
    next_step();
    step_ = std::max(step_, STEPS_PER_ACCESS / 2);
}

uint64_t Waveform::step_time() const {
    return in_access_ ? access_start_ + step_ * step_ns_ : clock_.now_ns;
}

// A vector's lines follow it: each takes its bit, or the vector's z or x.
void Waveform::set(SignalId signal, Level level) {
    change(signals_[signal], level);
    for (std::size_t bit = 0; bit < signals_[signal].lines; ++bit) {
        Level line = level;
        line.value = (level.value >> bit) & 1u;
        change(signals_[signal + 1 + bit], line);
    }
}

void Waveform::change(Signal& signal, Level level) {
    if (signal.level == level) return;
    signal.level = level;
    if (!writing() || !shown(signal)) return;
    stamp(step_time());
    write_level(signal);
    step_used_ = true;
}

// Times only go forward; a step that would fall before the last stamp shares it.
void Waveform::stamp(uint64_t time) {
    if (stamped_ && time <= last_time_) return;
    std::fprintf(out_, "#%llu\n", static_cast<unsigned long long>(time));
    last_time_ = time;
    stamped_ = true;
}

// Vectors are written without leading zeros, as the format allows.
void Waveform::write_level(const Signal& signal) {
    const char* code = signal.code.c_str();
    if (signal.width == 1) {
        const char bit = signal.level.kind == Level::UNDRIVEN  ? 'z'
                         : signal.level.kind == Level::UNKNOWN ? 'x'
                         : (signal.level.value & 1) != 0       ? '1'
                                                               : '0';
        std::fprintf(out_, "%c%s\n", bit, code);
        return;
    }
    if (signal.level.kind != Level::VALUE) {
        std::fprintf(out_, "b%c %s\n", signal.level.kind == Level::UNDRIVEN ? 'z' : 'x', code);
        return;
    }
    char bits[33];
    std::size_t n = 0;
    bool leading = true;
    for (unsigned bit = signal.width; bit-- > 0;) {
        const bool one = ((signal.level.value >> bit) & 1) != 0;
        if (one) leading = false;
        if (!leading || bit == 0) bits[n++] = one ? '1' : '0';
    }
    bits[n] = '\0';
    std::fprintf(out_, "b%s %s\n", bits, code);
}

void Waveform::dump_all() {
    std::fprintf(out_, "$dumpvars\n");
    for (const Signal& signal : signals_) {
        if (shown(signal)) write_level(signal);
    }
    std::fprintf(out_, "$end\n");
}

bool Waveform::finish() {
    if (writing()) stamp(clock_.now_ns);
    closed_ = true;
    return std::fflush(out_) == 0 && std::ferror(out_) == 0;
}

}  // namespace vorpelt::sim
