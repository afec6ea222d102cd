// The game and the setup program share no code, but the setup writes the game's settings key
// with the game's own defaults and the installation key the game marks, in the game's store:
// the two copies of those names and values must agree, or an installed game would start from
// other settings than its own.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string_view>

#include "records/settings_keys.h"
#include "setup/setup_registry.h"

TEST(records_settings_keys, TheSetupWritesTheGamesKeysAndDefaults) {
    using sv = std::string_view;
    static_assert(sv(settings_keys::store_folder) == sv(store_folder));
    static_assert(sv(settings_keys::settings_key_path) == sv(settings_key_path));
    static_assert(sv(settings_keys::settings_key_path) == sv(installation_key_path));
    static_assert(sv(settings_keys::version_key_path) == sv(version_key_path));
    static_assert(sv(settings_keys::default_options) == sv(default_options));
    static_assert(sv(settings_keys::default_last_pos) == sv(default_last_pos));
    SUCCEED() << "checked when compiled";
}
