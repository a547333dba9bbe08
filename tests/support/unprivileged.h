// SPDX-License-Identifier: MIT
// Permission tests as an ordinary user. Root passes by file permissions, so where the
// suite runs as root (as CI does) the part of a test that meets a permission runs in a
// child process that has given up root for the user "nobody", and the files it works on
// are handed to that user first. As any other user it runs in this process.
#pragma once

#include <functional>
#include <string>

namespace vorpelt::testing {

// True when this process would pass by file permissions.
bool running_as_root();

// Gives path and everything under it to the user that as_unprivileged runs as; nothing
// when the tests do not run as root. Modes stay as they are.
void hand_to_unprivileged(const std::string& path);

// Runs work as an unprivileged user and returns what it wrote into its text: in a child
// process that has dropped root (groups, gid, uid) when the tests run as root, else here.
// A child that could not drop root returns "cannot drop root".
std::string as_unprivileged(const std::function<std::string()>& work);

}  // namespace vorpelt::testing
