// SPDX-License-Identifier: MIT
// The build tree installed, or packaged, into a scratch folder, as a distribution would
// do it: for the tests of what a user gets.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vorpelt::testing {

// The programs as the package installs them under /usr/bin.
extern const std::vector<std::string> INSTALLED_PROGRAMS;

// Installs the build tree with prefix /usr under dir, its manifest into
// dir/install_manifest.txt; returns the staged /usr folder, or an empty text (and the
// reason in error) when the install failed.
std::string stage_install(const TempDir& dir, std::string& error);

// Whether the tree holds its Debian packaging: the upstream tarball (`make dist`) has no
// debian/, and so no package to build; tests of the package skip there with this reason.
bool has_debian_packaging();
extern const char* const NO_DEBIAN_PACKAGING;

// Builds the Debian package into dir; returns the .deb's path, or an empty text (and the
// reason in error).
std::string build_deb(const TempDir& dir, std::string& error);

}  // namespace vorpelt::testing
