// The game's settings in the registry store: the settings key under the current user with its
// four text values, and the installation marker key under the local machine.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/file_lock.h"
#include "platform/files/file_system.h"
#include "platform/registry/registry.h"
#include "platform/files/text_utf8.h"
#include "records/number_field.h"
#include "records/settings.h"
#include "records/settings_keys.h"
#include "records/settings_store.h"

namespace {

using namespace settings_keys;

// How long the writing of a start's defaults waits for another program's lock of the store.
constexpr int pending_lock_wait_ms = 500;

// Values are read into a 260-byte buffer with its terminator: longer text counts as unreadable.
constexpr std::size_t value_limit = 259;

// What a start found missing in the store, to be written by write_pending_defaults().
struct PendingDefaults {
    bool marker = false;       // the installation marker key
    bool settings_key = false;  // the settings key, created with the values
    std::vector<RegistryString> values;
};

PendingDefaults pending;

bool read_value(const RegistryKey& key, const char* name, std::string& value) {
    return registry_read_string(key, name, value) && utf8_length(value) <= value_limit;
}

// The start directory; the home directory when the start directory cannot be named (the game was
// started from a deleted directory). Never empty or relative if either can be had: such a data
// path would put the files wherever a later start happens to be, or at the root.
std::string default_data_path() {
    std::string cwd = file_current_directory();
    if (!cwd.empty() && cwd.front() == '/')
        return cwd;
    return file_home_directory();
}

bool absolute_path(const std::string& path) { return !path.empty() && path.front() == '/'; }

void remove_trailing_slash(std::string& path) {
    if (!path.empty() && path.back() == '/')
        path.pop_back();
}

// The five-character fields of "Options" and "LastPos".
int field(const std::string& text, std::size_t offset) { return number_field(text, offset, 5); }

// Every number keeps its five-character column: -9999 and 99999 are the widest "%05d" gives.
int column_safe(int v) { return std::clamp(v, -9999, 99999); }

std::string format_fields(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%05d", column_safe(v));
        if (!text.empty())
            text += ',';
        text += buffer;
    }
    return text;
}

void apply_options(const std::string& text) {
    settings.speed = field(text, 0);
    settings.types = field(text, 6);
    settings.dimensions = field(text, 12);
    settings.mutants = field(text, 18);
    settings.handicap = field(text, 24);
}

void apply_last_pos(const std::string& text) {
    settings.window_rect = WindowRect{field(text, 0), field(text, 6), field(text, 12), field(text, 18)};
}

// Values edited outside the options dialog would break the engine (a board of 0 cells, no block
// types); they are bounded for this run only, the stored text is left as it is.
void bound_difficulty() {
    settings.speed = std::clamp(settings.speed, 1, 3);
    settings.dimensions = std::clamp(settings.dimensions, 13, 41);
    settings.types = std::clamp(settings.types, 3, 18);
    settings.mutants = std::clamp(settings.mutants, 1, 5);
    settings.handicap = std::clamp(settings.handicap, 2, 10);
}

void write_value(const char* name, const std::string& text) {
    write_pending_defaults();  // a save of a first start would find no key yet
    RegistryKey key;
    if (registry_open_key(RegistryRoot::current_user, settings_key_path, key))
        registry_write_string(key, name, text);
}

}  // namespace

void read_settings() {
    read_settings_deferring_defaults();
    write_pending_defaults();
}

void read_settings_deferring_defaults(const std::string& own_data_path) {
    pending = PendingDefaults{};
    // What a program killed in the middle of a write left in the store's folder.
    registry_remove_abandoned_files();
    const bool own = !own_data_path.empty();
    // getcwd gives no trailing slash but for the root itself, which is stored as "/", not as "".
    const std::string start_path = default_data_path();
    settings.data_path = own ? own_data_path : start_path;
    remove_trailing_slash(settings.data_path);

    RegistryKey marker;
    pending.marker = !own && !registry_open_key(RegistryRoot::local_machine, version_key_path, marker);

    // A first start finds no key: the key is then created with the defaults in one write, and
    // a start that misses some values writes the missing ones in one write.
    RegistryKey key;
    const bool open = registry_open_key(RegistryRoot::current_user, settings_key_path, key);
    std::string value;
    pending.settings_key = !open;
    std::vector<RegistryString>& defaults = pending.values;

    // An empty or relative stored path (written by an older start from a deleted directory, or
    // by hand) counts as unreadable: the default takes its place, in memory and in the store.
    if (own) {
        // its data directory is not the store's to name
    } else if (open && read_value(key, "DataPath", value) && absolute_path(value))
        settings.data_path = value;
    else if (absolute_path(start_path))
        defaults.push_back({"DataPath", start_path});
    remove_trailing_slash(settings.data_path);

    if (open && read_value(key, "Language", value)) {
        // Only the exact text counts, up to a terminator stored with it.
        settings.german = std::string(value.c_str()) == "English" ? 0 : 1;
    } else {
        defaults.push_back({"Language", "Deutsch"});
        settings.german = 1;
    }

    if (open && read_value(key, "Options", value)) {
        apply_options(value);
    } else {
        defaults.push_back({"Options", default_options});
        apply_options(default_options);
    }
    bound_difficulty();

    if (open && read_value(key, "LastPos", value)) {
        apply_last_pos(value);
    } else {
        defaults.push_back({"LastPos", default_last_pos});
        apply_last_pos(default_last_pos);
    }
}

void write_pending_defaults() {
    if (!pending.marker && !pending.settings_key && pending.values.empty())
        return;
    // Another program that keeps the store locked does not hold up the game: what could not be
    // written stays noted for the next write, and a later start notes it again in any case.
    const ShortLockWaits short_waits(pending_lock_wait_ms);
    RegistryKey key;
    if (pending.marker && registry_create_key(RegistryRoot::local_machine, version_key_path, key))
        pending.marker = false;
    if (pending.settings_key) {
        if (registry_create_key_with_strings(RegistryRoot::current_user, settings_key_path, pending.values, key)) {
            pending.settings_key = false;
            pending.values.clear();
        }
    } else if (!pending.values.empty() && registry_open_key(RegistryRoot::current_user, settings_key_path, key) &&
               registry_write_strings(key, pending.values)) {
        pending.values.clear();
    }
}

void save_options() {
    write_value("Options", format_fields({settings.speed, settings.types, settings.dimensions, settings.mutants,
                                          settings.handicap}));
}

void save_language() { write_value("Language", settings.german ? "Deutsch" : "English"); }

void save_window_rect() {
    const WindowRect& r = settings.window_rect;
    write_value("LastPos", format_fields({r.left, r.top, r.right, r.bottom}));
}
