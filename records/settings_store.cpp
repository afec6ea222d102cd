// The game's settings in the registry store: the settings key under the current user with its
// four text values, and the installation marker key under the local machine.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs/message_box.h"
#include "platform/files/file_lock.h"
#include "platform/files/file_system.h"
#include "platform/registry/registry.h"
#include "platform/files/text_utf8.h"
#include "platform/shell/shell_folders.h"
#include "records/data_home.h"
#include "records/dialog_context.h"
#include "records/game_text.h"
#include "records/number_field.h"
#include "records/settings.h"
#include "records/settings_keys.h"
#include "records/settings_store.h"
#include "resources/ids.h"

namespace {

using namespace settings_keys;

// How long a write while the game runs waits for another program's lock of the store: a copy on
// a slow disk holds it for seconds, and the player's window must not stand still meanwhile. What
// the lock keeps out waits for the next write, the last one at the shut-down.
constexpr int live_lock_wait_ms = 200;

// Values are read into a 260-byte buffer with its terminator: longer text counts as unreadable.
constexpr std::size_t value_limit = 259;

// What waits to be written: what a start found missing in the store, and the player's changes
// that another program's lock kept out. Values hold the latest text of each name.
struct PendingSettings {
    bool marker = false;        // the installation marker key
    bool settings_key = false;  // the settings key, created with the values
    std::vector<RegistryString> values;
    bool players_change = false;  // the values hold a new difficulty or language
};

PendingSettings pending;

void note_value(const char* name, const std::string& text) {
    for (RegistryString& value : pending.values)
        if (value.name == name) {
            value.value = text;
            return;
        }
    pending.values.push_back({name, text});
}

void values_written() {
    pending.values.clear();
    pending.players_change = false;
}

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

// One transaction with whatever else waits: a first start's key is created with it.
void write_pending_now() {
    RegistryKey key;
    if (pending.marker && registry_create_key(RegistryRoot::local_machine, version_key_path, key))
        pending.marker = false;
    if (pending.settings_key) {
        if (registry_create_key_with_strings(RegistryRoot::current_user, settings_key_path, pending.values, key)) {
            pending.settings_key = false;
            values_written();
        }
    } else if (!pending.values.empty()) {
        // A key removed meanwhile (a setup's removal) takes the values with it: a save writes
        // nothing then.
        if (!registry_open_key(RegistryRoot::current_user, settings_key_path, key) ||
            registry_write_strings(key, pending.values))
            values_written();
    }
}

// A player's moving from a setup's copy to the package keeps the language, the difficulty and the
// window's place: the packaged copy's first start takes them from the setup's key, which it
// never writes. The folder stays the setup copy's own.
std::vector<RegistryString> setup_copys_values() {
    std::vector<RegistryString> found;
    registry_set_folder(settings_store_folder(GameCopy::own_folder));
    RegistryKey key;
    std::string value;
    if (registry_open_key(RegistryRoot::current_user, settings_key_path, key))
        for (const char* name : {"Language", "Options", "LastPos"})
            if (read_value(key, name, value))
                found.push_back({name, value});
    registry_set_folder(settings_store_folder(GameCopy::packaged));
    return found;
}

void write_value(const char* name, const std::string& text, bool players_change) {
    note_value(name, text);
    pending.players_change = pending.players_change || players_change;
    const ShortLockWaits short_waits(live_lock_wait_ms);
    write_pending_now();
}

}  // namespace

void read_settings() {
    read_settings_deferring_defaults();
    write_pending_settings();
}

void read_settings_deferring_defaults() {
    pending = PendingSettings{};
    // What a program killed in the middle of a write left in the store's folder.
    registry_remove_abandoned_files();
    const bool packaged = game_copy() == GameCopy::packaged;
    // getcwd gives no trailing slash but for the root itself, which is stored as "/", not as "".
    const std::string start_path = default_data_path();
    // The packaged copy's directory, or none (empty): never its start folder.
    settings.data_path = packaged ? packaged_data_directory(shell_data_home()) : start_path;
    remove_trailing_slash(settings.data_path);

    // No setup installed the packaged copy: the setup must not take any folder for its installation.
    RegistryKey marker;
    pending.marker = !packaged && !registry_open_key(RegistryRoot::local_machine, version_key_path, marker);

    // A first start finds no key: the key is then created with the defaults in one write, and
    // a start that misses some values writes the missing ones in one write.
    RegistryKey key;
    const bool open = registry_open_key(RegistryRoot::current_user, settings_key_path, key);
    std::string value;
    pending.settings_key = !open;
    std::vector<RegistryString>& defaults = pending.values;
    const std::vector<RegistryString> taken = packaged && !open ? setup_copys_values() : std::vector<RegistryString>{};
    // A value of the key, or one taken over from a setup's copy, which is then written as a
    // default is.
    auto stored = [&](const char* name, std::string& text) {
        if (open)
            return read_value(key, name, text);
        for (const RegistryString& v : taken)
            if (v.name == name) {
                text = v.value;
                defaults.push_back(v);
                return true;
            }
        return false;
    };

    // An empty or relative stored path (written by an older start from a deleted directory, or
    // by hand) counts as unreadable: the default takes its place, in memory and in the store.
    if (packaged) {
        // its data directory is not the store's to name
    } else if (open && read_value(key, "DataPath", value) && absolute_path(value))
        settings.data_path = value;
    else if (absolute_path(start_path))
        defaults.push_back({"DataPath", start_path});
    remove_trailing_slash(settings.data_path);

    if (stored("Language", value)) {
        // Only the exact text counts, up to a terminator stored with it.
        settings.german = std::string(value.c_str()) == "English" ? 0 : 1;
    } else {
        defaults.push_back({"Language", "Deutsch"});
        settings.german = 1;
    }

    if (stored("Options", value)) {
        apply_options(value);
    } else {
        defaults.push_back({"Options", default_options});
        apply_options(default_options);
    }
    bound_difficulty();

    if (stored("LastPos", value)) {
        apply_last_pos(value);
    } else {
        defaults.push_back({"LastPos", default_last_pos});
        apply_last_pos(default_last_pos);
    }
}

void write_pending_settings() {
    if (!pending.marker && !pending.settings_key && pending.values.empty())
        return;
    // Another program that keeps the store locked does not hold up the game: what could not be
    // written stays noted for the next write, and a later start notes a start's defaults again.
    const ShortLockWaits short_waits(live_lock_wait_ms);
    write_pending_now();
}

void save_options() {
    write_value("Options",
                format_fields({settings.speed, settings.types, settings.dimensions, settings.mutants, settings.handicap}),
                true);
}

void save_language() { write_value("Language", settings.german ? "Deutsch" : "English", true); }

void save_window_rect() {
    // The last write, at the shut-down: it waits for another program's lock as long as the
    // shut-down allows, and takes along every change that waits.
    const WindowRect& r = settings.window_rect;
    note_value("LastPos", format_fields({r.left, r.top, r.right, r.bottom}));
    write_pending_now();
}

bool settings_changes_unsaved() { return pending.players_change; }

void warn_of_unsaved_settings() {
    if (settings_changes_unsaved())
        show_message_box(dialog_context.owner, game_text(IDS_SETTINGS_WRITE_FAILED), game_text(IDS_ERROR),
                         MessageBoxKind::warning);
}
