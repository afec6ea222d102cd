#pragma once
// Small file-system queries and changes on byte paths (the platform's own encoding, normally
// UTF-8). Nothing here follows a symbolic link when it deletes, and nothing deletes a directory's
// contents: the callers remove single files they know by name.
//
// No function throws; every one reports failure through its result.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>

// True when anything has this name: a file, a directory, a symbolic link (even a dangling one).
bool file_exists(std::string_view path);
// True for a directory, or a symbolic link to one.
bool file_is_directory(std::string_view path);
// True for a regular file itself: not a symbolic link, not a directory or device.
bool file_is_regular(std::string_view path);
// Deletes a file or a symbolic link (not its target); false for a directory or when it fails.
bool file_delete(std::string_view path);
// Creates this one directory (its parent must exist); false when it fails or the name is taken.
bool file_create_directory(std::string_view path);
// The process's working directory; empty when it cannot be named.
std::string file_current_directory();
// The user's home directory: $HOME when it is an absolute path, else the user's entry in the
// password database, without trailing slashes ("/" stays); empty when neither names one.
std::string file_home_directory();
// A name in a directory: one slash between them, none added when the directory ends in one (an
// empty directory gives "/name", as the classic "%s\\%s" did).
std::string file_join(std::string_view directory, std::string_view name);
// The directory part of a path: "." for a bare name, "/" for a name in the root.
std::string file_parent_directory(std::string_view path);

// True when no process has this id and it is not this one: a hidden copy such a process left
// is abandoned. A number in use again, or one we may not signal, counts as alive.
bool file_writer_gone(long pid);
