// SPDX-License-Identifier: MIT
#include "run/output_file.h"

#include "console/progress_channel.h"

namespace vorpelt {

void OutputFile::fail(const char* format) {
    image_.discard();
    file_ = nullptr;
    ctx_.console.print(format, name_.c_str());
    ctx_.bus.bus_abort();
}

void report_old_copies(Context& ctx, const std::string& name) {
    for (const OldCopy& copy : old_copies_of(name)) {
        using Age = OldCopy::Age;
        const char* compared = copy.age == Age::SAME    ? "holds the same as"
                               : copy.age == Age::OLDER ? "is older than"
                               : copy.age == Age::NEWER ? "is newer than"
                                                        : "differs from";
        std::string line = copy.path;
        line.append(", kept by a save of ")
            .append(name)
            .append(" that did not finish, ")
            .append(compared)
            .append(" ")
            .append(name);
        ctx.console.end_line_before(stderr);
        std::fprintf(stderr, "%s\n", line.c_str());
        if (ProgressChannel* progress = ctx.console.progress()) progress->notice(line);
    }
}

std::FILE* OutputFile::stream() {
    if (file_ == nullptr) {
        report_old_copies(ctx_, name_);
        file_ = image_.open(name_);
    }
    if (file_ == nullptr) fail("Error opening file %s\n");
    return file_;
}

void OutputFile::commit() {
    using State = SaveOutcome::State;
    if (file_ == nullptr) return;
    file_ = nullptr;
    const SaveOutcome outcome = image_.commit();
    if (outcome.saved()) return;
    ctx_.console.print("Error writing file %s\n", name_.c_str());
    // Which of its contents the file holds now, so that nobody has to guess.
    if (outcome.state == State::UNCHANGED)
        ctx_.console.print("%s is as it was before the save\n", name_.c_str());
    if (outcome.state == State::KEPT_ASIDE) {
        ctx_.console.print("%s may be damaged: its old contents are in %s\n", name_.c_str(),
                           outcome.aside.c_str());
    }
    ctx_.bus.bus_abort();
}

}  // namespace vorpelt
