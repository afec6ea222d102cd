// Reading the registry keys the setup shares with the game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/setup_registry.h"

#include "platform/registry/registry.h"

#include <string>

bool game_is_installed() {
    RegistryKey key;
    return registry_open_key(RegistryRoot::local_machine, installation_key_path, key);
}

bool installed_language_is_german() {
    RegistryKey key;
    std::string value;
    if (!registry_open_key(RegistryRoot::current_user, settings_key_path, key) ||
        !registry_read_string(key, "Language", value))
        return false;
    // The value was read into 11 bytes: a longer one failed to read, and so meant English.
    if (value.size() > 10)
        return false;
    return value != "English";
}
