// SPDX-License-Identifier: MIT
// The folders that hold the system's devices and kernel interfaces (/dev, /proc, /sys):
// no place for a user's files. A name there is a device or an interface that exists
// already, taken as it is named; nothing new is ever created in them.
#pragma once

#include <string>

namespace vorpelt {

// True when the folder name names its file in (followed through links) is one of them or
// lies below one. /dev/shm, where programs keep files in memory, is a place for files.
bool in_system_folder(const std::string& name);

}  // namespace vorpelt
