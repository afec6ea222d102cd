#pragma once
// What a test reads from or takes out of the registry store beyond what the programs do: the
// names a key holds, and single values deleted to leave a store that a start must mend.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry.h"

// Deletes one value; false when it was absent or the file cannot be written. The file is
// rewritten under its lock with the header lines it had.
bool registry_delete_value(const RegistryKey& key, std::string_view name);

// Names of the direct subkeys and of the values of a key, in stored order and case; empty when
// the key is absent.
std::vector<std::string> registry_subkey_names(const RegistryKey& key);
std::vector<std::string> registry_value_names(const RegistryKey& key);
