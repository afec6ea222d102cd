#pragma once
// A small hierarchical key/value store standing in for the classic system registry.
//
// Two roots, each kept as one human-editable UTF-8 text file in a folder the program names below
// the user's config home (shell_config_home):
//   <config home>/<folder>/current_user.txt
//   <config home>/<folder>/local_machine.txt
// A per-user install keeps both roots there.
//
// Key paths are levels separated by backslashes ("Software\Maker\Product"). Keys exist with or
// without values; values are strings. Key and value names compare without regard to case and
// keep the case they were created with.
//
// Every operation reads the root's file afresh, so a write by another program is seen at the
// next open or read. Every write is a read-modify-replace of the current file under a lock file,
// replacing it atomically, so two programs writing different values keep each other's values and
// a crash or a full disk leaves the old file whole. A damaged or unreadable file reads as empty;
// the next write moves it aside (suffix ".damaged") before writing a fresh one.
//
// No function throws; every one reports failure through its result.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>
#include <vector>

enum class RegistryRoot { current_user, local_machine };

// An open key: which root and the key's path as stored (levels in their stored case). It holds no
// resources, so there is nothing to close; a key deleted by another program makes later reads
// and writes through it fail.
struct RegistryKey {
    RegistryRoot root = RegistryRoot::current_user;
    std::string path;  // empty for the root itself
};

// Opens an existing key below the root, or below an open key. Fails when any level is absent.
bool registry_open_key(RegistryRoot root, std::string_view path, RegistryKey& key);
bool registry_open_key(const RegistryKey& parent, std::string_view path, RegistryKey& key);

// Opens the key, creating every missing level first. Fails when a name is not allowed (a level
// with a control character), the path is more than 512 levels deep, or the file cannot be
// written.
bool registry_create_key(RegistryRoot root, std::string_view path, RegistryKey& key);
bool registry_create_key(const RegistryKey& parent, std::string_view path, RegistryKey& key);

// Reads a string value; false when the key or the value is absent.
bool registry_read_string(const RegistryKey& key, std::string_view name, std::string& value);

// Writes (creates or replaces) a string value of an existing key; false when the key is gone,
// the file cannot be written, or it would grow past the size the store reads (4 MiB). Names and
// values may hold any bytes.
bool registry_write_string(const RegistryKey& key, std::string_view name, std::string_view value);

// Writes several values of an existing key in one transaction (one lock, one replace of the
// file): all of them or, on any failure, none.
struct RegistryString {
    std::string name;
    std::string value;
};
bool registry_write_strings(const RegistryKey& key, const std::vector<RegistryString>& values);

// Deletes the key with every key and value below it; false when it was absent, when the path
// names the root itself, or when the file cannot be written.
bool registry_delete_key(RegistryRoot root, std::string_view path);
bool registry_delete_key(const RegistryKey& parent, std::string_view path);

// The store's folder below the config home, relative ("Maker/registry"); each program sets it
// once before its first use of the store. Until then, and without a home directory, no key
// opens and nothing is written.
void registry_set_folder(std::string_view folder);

// The file that holds a root (for diagnostics, tests and the user's hand edits); empty when the
// store has no place (see registry_set_folder).
std::string registry_file_path(RegistryRoot root);

// Opens the key, creating every missing level first, and writes the values in the same
// transaction (one lock, one replace of the file): a key and its first values cost one write.
// All of it or, on any failure, none; fails where registry_create_key or registry_write_strings
// would.
bool registry_create_key_with_strings(RegistryRoot root, std::string_view path,
                                      const std::vector<RegistryString>& values, RegistryKey& key);

// Removes what writers of the store killed in the middle of a write left in its folder (their
// temporary files, lock files whose owner is gone); nothing else there is touched. Each program
// runs it once at its start, after registry_set_folder.
void registry_remove_abandoned_files();
