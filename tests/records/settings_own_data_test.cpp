// A copy with a data directory of its own (the packaged game): its data path is that directory,
// and the store gets neither a data path nor the installation marker from it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry.h"
#include "records/settings.h"
#include "records/settings_store.h"
#include "tests/support/temp_home.h"

namespace {

const char* const settings_key = "Software\\Brimtide\\Kreisla97";

std::string stored_data_path() {
    RegistryKey key;
    std::string value;
    if (!registry_open_key(RegistryRoot::current_user, settings_key, key) ||
        !registry_read_string(key, "DataPath", value))
        return "<absent>";
    return value;
}

void start_with_own(const std::string& own) {
    settings = Settings{};
    read_settings_deferring_defaults(own);
    write_pending_defaults();
}

}  // namespace

TEST(records_settings_own_data, FirstStartStoresNoDataPathAndNoMarker) {
    TempHome home;
    const std::string own = (home.data / "kreisla").string();
    start_with_own(own + "/");
    EXPECT_EQ(settings.data_path, own);  // one trailing slash dropped, as for a stored path
    EXPECT_EQ(stored_data_path(), "<absent>");
    RegistryKey key;
    EXPECT_FALSE(registry_open_key(RegistryRoot::local_machine, "Software\\Brimtide\\Kreisla97", key));
    // The other values are written as for any first start.
    ASSERT_TRUE(registry_open_key(RegistryRoot::current_user, settings_key, key));
    std::string language;
    EXPECT_TRUE(registry_read_string(key, "Language", language));
    EXPECT_EQ(language, "Deutsch");
}

TEST(records_settings_own_data, SetupCopysDataPathIsNeitherUsedNorChanged) {
    TempHome home;
    // A copy the setup installed stored its folder; the packaged copy keeps to its own and
    // leaves the stored value for that copy.
    settings = Settings{};
    read_settings();
    const std::string setup_folder = stored_data_path();
    ASSERT_EQ(setup_folder, home.work.string());
    const std::string own = (home.data / "kreisla").string();
    start_with_own(own);
    EXPECT_EQ(settings.data_path, own);
    EXPECT_EQ(stored_data_path(), setup_folder);
    // Without a directory of its own a start reads the stored path as before.
    settings = Settings{};
    read_settings();
    EXPECT_EQ(settings.data_path, setup_folder);
}
