// SPDX-License-Identifier: MIT
// A file's extended attributes, its access control list among them
// (system.posix_acl_access), carried over to the file that takes its place: a rename
// must not give the group what only the named users had, nor drop the user's own
// attributes.
#pragma once

namespace vorpelt {

// Gives to the attributes from has and only those, as far as this user may list them.
// False when one of them cannot be set or one that to got from its folder (a default
// ACL) cannot be removed: the file must then be written in place instead.
bool copy_extended_attributes(int from, int to);

}  // namespace vorpelt
