// Finding the setup's own installation behind the registry keys it shares with the game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/installed_copy.h"

#include "platform/files/file_system.h"
#include "platform/registry/registry.h"
#include "platform/files/text_utf8.h"
#include "setup/setup_registry.h"

namespace {

constexpr std::size_t data_path_limit = 259;

}  // namespace

bool read_data_path(std::string& dir) {
    RegistryKey key;
    std::string value;
    // Files are written and deleted by name in this directory: only an absolute path says which
    // one it is, wherever the setup was started.
    if (!registry_open_key(RegistryRoot::current_user, settings_key_path, key) ||
        !registry_read_string(key, "DataPath", value) || utf8_length(value) > data_path_limit || value.empty() ||
        value.front() != '/')
        return false;
    dir = value;
    return true;
}

bool installed_program_in(const std::string& dir) {
    return file_is_regular(file_join(dir, "Kreisla.exe")) || file_is_regular(file_join(dir, "Whirlytiles.exe"));
}

bool setup_installation_found() {
    if (!game_is_installed())
        return false;
    std::string dir;
    return !read_data_path(dir) || installed_program_in(dir);
}
