/*
 * Resets the shared setup_state, puts five small files in a distribution directory and runs an
 * installation or an update through run_installation. The view it hands over appends what is
 * reported to positions, ranges and warnings, and a test compares these with the files in target
 * and the registry values read back by the free functions. Changes to target or dist must be made
 * before install(), which reads target when it is called.
 */
#pragma once
// A distribution directory and an empty home for one setup test, and a view that records what
// the installation shows.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/registry.h"
#include "setup/installation.h"
#include "setup/setup_state.h"
#include "tests/support/temp_home.h"

struct SetupFixture {
    // Must stay the first member: dist and target are initialised from it, and members are built
    // in order of declaration.
    TempHome home;
    std::filesystem::path dist = home.work;  // the setup is started in its distribution directory
    std::filesystem::path target = home.root / "Spiele" / "Kreisla";

    std::vector<int> positions;
    std::vector<int> ranges;
    std::vector<std::pair<int, int>> warnings;

    SetupFixture() {
        setup_state = SetupState{};
        setup_state.source_dir = dist.string() + "/";
        write_dist("d1", "game program", 0755);
        write_dist("d2", "Hilfe", 0644);
        write_dist("d3", "help", 0644);
        write_dist("Setup.exe", "setup program", 0755);
        write_dist("README.TXT", "readme", 0644);
        std::filesystem::create_directories(target);
    }
    // setup_state is global, so it is cleared here to keep one test's choices out of the next.
    ~SetupFixture() { setup_state = SetupState{}; }

    void write_dist(const char* name, const std::string& bytes, int mode) {
        write_bytes(dist / name, bytes);
        // The enumerators of perms have the POSIX octal values, so 0755 converts directly; setting
        // them afterwards makes the mode independent of the umask.
        std::filesystem::permissions(dist / name, std::filesystem::perms(mode));
    }

    // The callbacks hold this, so the view must not outlive the fixture.
    InstallationView view() {
        return {[this](int r) { ranges.push_back(r); },
                [this](int p) {
                    // Zero is not recorded: reports of 0, 5, 10 leave {5, 10}.
                    if (p != 0)
                        positions.push_back(p);
                },
                [this](int text, int caption) { warnings.emplace_back(text, caption); }};
    }

    // Runs an installation of the given language into target.
    bool install(bool german, bool both_help_files) {
        setup_state.mode = setup_mode_install;
        setup_state.german = german;
        setup_state.both_help_files = both_help_files;
        setup_state.install_dir = target.string();
        setup_state.install_started = false;
        return run_installation(view());
    }

    // Runs an update with the language the start-up would read.
    bool update(bool german) {
        setup_state.mode = setup_mode_update;
        setup_state.german = german;
        setup_state.both_help_files = false;
        // No directory is given, unlike in install(); the records are emptied too, so they show
        // the update alone.
        setup_state.install_dir.clear();
        positions.clear();
        ranges.clear();
        warnings.clear();
        return run_installation(view());
    }

    std::vector<std::string> installed() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(target))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order; sorting lets a test compare with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A missing key and a missing value give different markers, so a failed comparison tells which it
// was.
inline std::string registry_value(RegistryRoot root, const std::string& key_path, const std::string& name) {
    RegistryKey key;
    std::string value;
    if (!registry_open_key(root, key_path, key))
        return "<no key>";
    if (!registry_read_string(key, name, value))
        return "<absent>";
    return value;
}

inline bool registry_key_exists(RegistryRoot root, const std::string& key_path) {
    RegistryKey key;
    return registry_open_key(root, key_path, key);
}
