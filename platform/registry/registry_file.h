#pragma once
// The registry store's file on disk: a bounded read that never waits, and a locked
// read-modify-replace that leaves the old file whole on any failure and moves a damaged file
// aside before it writes a fresh one.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>
#include <string>
#include <string_view>

#include "platform/registry/registry_format.h"

enum class RegistryFileState { missing, ok, damaged };

struct RegistryFile {
    RegistryFileState state = RegistryFileState::missing;
    RegistryNode root;  // empty unless the state is ok
};

// The tree the file at path holds. Only a regular file of at most registry_text_limit bytes is
// read; opening never blocks (a FIFO or a device in its place reads as damaged).
RegistryFile load_registry_file(const std::string& path);

// Read-modify-replace under the file's lock, creating its folder first. change edits the tree
// and returns false to refuse (nothing is written); it sets changed when there is something to
// write. The text written is header followed by the tree; a text larger than the store reads is
// refused.
bool transact_registry_file(const std::string& path, std::string_view header,
                            const std::function<bool(RegistryNode& root, bool& changed)>& change);

// Removes what writers of the file at path left when they died in the middle of a write: their
// temporaries (remove_abandoned_temporaries) and a lock file whose owner is gone.
void remove_abandoned_registry_files(const std::string& path);
