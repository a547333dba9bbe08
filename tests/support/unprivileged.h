// SPDX-License-Identifier: MIT
// Permission checks mean something only for a user the kernel checks: a test of one runs
// its subject as nobody when the tests run as root (as CI does), otherwise as the user
// running the tests, who is unprivileged already.
#pragma once

#include <functional>
#include <string>

namespace vorpelt::testing {

struct ChildResult {
    int status = -1;  // what the function returned, -1 if the child did not end normally
    std::string text;
};

// Runs fn in a child process that has dropped to an unprivileged user; fn puts what the
// test should see into its text argument.
ChildResult as_unprivileged(const std::function<int(std::string& text)>& fn);

// The prefix of a shell command line that runs the rest as that user ("" when the tests
// are not root).
std::string unprivileged_prefix();

// Lets that user into a scratch folder made by the test (read and search; write too when
// asked).
void open_to_unprivileged(const std::string& folder, bool writable);

// The path by which that user runs the build's program name (vorpelt-sim, ...): the build's
// own when the tests are not root (the user owns the clone), else a copy in a folder made
// for the user, since the clone may lie where nobody else may go (under /root, mode 0700)
// and its permissions are left as they are.
std::string unprivileged_program(const std::string& name);

// The user and group that unprivileged runs use.
unsigned unprivileged_uid();
unsigned unprivileged_gid();

}  // namespace vorpelt::testing
