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

// The user and group that unprivileged runs use.
unsigned unprivileged_uid();
unsigned unprivileged_gid();

}  // namespace vorpelt::testing
