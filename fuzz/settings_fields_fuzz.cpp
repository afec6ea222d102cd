// "Options" and "LastPos" of the settings key from any bytes (before and after the first '|'
// of the input; both from all of it when there is none): read_settings gives difficulty
// values within the options dialog's ranges, the numbers C's strtol reads from the fixed
// five-character columns, the defaults for a value too long to read, and what it saves reads
// back the same.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/dialogs/message_box.h"
#include "platform/registry/registry.h"
#include "records/settings.h"
#include "records/settings_keys.h"

namespace {

const char* const settings_key = "Software\\Brimtide\\Kreisla97";

// The number in the five characters at offset, as C reads it; 0 past the end of the text.
long c_field(const std::string& text, std::size_t offset) {
    if (offset >= text.size())
        return 0;
    const std::string field = text.substr(offset, 5);  // strtol stops at a zero byte, too
    return std::strtol(field.c_str(), nullptr, 10);
}

// Characters of UTF-8 text (bytes that do not continue a sequence); a value of more than 259
// does not fit the reader's buffer.
std::size_t characters(const std::string& s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string stored(const char* name) {
    RegistryKey key;
    std::string value;
    FUZZ_CHECK(registry_open_key(RegistryRoot::current_user, settings_key, key));
    FUZZ_CHECK(registry_read_string(key, name, value));
    return value;
}

std::string escaped(const std::string& value) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out + "\"";
}

void check_columns(const std::string& text, std::size_t fields) {
    FUZZ_CHECK(text.size() == fields * 6 - 1);
    for (std::size_t i = 5; i < text.size(); i += 6)
        FUZZ_CHECK(text[i] == ',');
}

bool same_settings(const Settings& a, const Settings& b) {
    return a.data_path == b.data_path && a.german == b.german && a.speed == b.speed && a.types == b.types &&
           a.dimensions == b.dimensions && a.mutants == b.mutants && a.handicap == b.handicap &&
           a.window_rect.left == b.window_rect.left && a.window_rect.top == b.window_rect.top &&
           a.window_rect.right == b.window_rect.right && a.window_rect.bottom == b.window_rect.bottom;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::home();
    registry_set_folder(settings_keys::store_folder);
    end_message_boxes();  // no display: a failed save says so on standard error
    std::filesystem::create_directories(std::filesystem::path(registry_file_path(RegistryRoot::current_user)).parent_path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t bar = bytes.find('|');
    const std::string options = bar == std::string::npos ? bytes : bytes.substr(0, bar);
    const std::string last_pos = bar == std::string::npos ? bytes : bytes.substr(bar + 1);

    // The store as a hand edit could leave it; every byte of the two values written as \xHH.
    fuzz::write_bytes(registry_file_path(RegistryRoot::current_user),
                      "[Software\\Brimtide\\Kreisla97]\n\"DataPath\"=\"/srv/kreisla\"\n\"Language\"=\"English\"\n"
                      "\"Options\"=" + escaped(options) + "\n\"LastPos\"=" + escaped(last_pos) + "\n");

    read_settings();
    FUZZ_CHECK(settings.data_path == "/srv/kreisla");
    FUZZ_CHECK(settings.german == 0);
    FUZZ_CHECK(settings.speed >= 1 && settings.speed <= 3);
    FUZZ_CHECK(settings.types >= 3 && settings.types <= 18);
    FUZZ_CHECK(settings.dimensions >= 13 && settings.dimensions <= 41);
    FUZZ_CHECK(settings.mutants >= 1 && settings.mutants <= 5);
    FUZZ_CHECK(settings.handicap >= 2 && settings.handicap <= 10);

    // A value in range is used as stored; one that cannot be read is replaced by its default.
    const bool options_read = characters(options) <= 259;
    const std::string used_options = options_read ? options : "00001,00003,00021,00001,00005";
    const int values[] = {settings.speed, settings.types, settings.dimensions, settings.mutants, settings.handicap};
    const int low[] = {1, 3, 13, 1, 2}, high[] = {3, 18, 41, 5, 10};
    for (int i = 0; i < 5; ++i) {
        const long n = c_field(used_options, static_cast<std::size_t>(i) * 6);
        if (n >= low[i] && n <= high[i])
            FUZZ_CHECK(values[i] == n);
    }
    FUZZ_CHECK(stored("Options") == used_options);

    const bool last_pos_read = characters(last_pos) <= 259;
    const std::string used_last_pos = last_pos_read ? last_pos : "00010,00010,00400,00476";
    FUZZ_CHECK(settings.window_rect.left == c_field(used_last_pos, 0));
    FUZZ_CHECK(settings.window_rect.top == c_field(used_last_pos, 6));
    FUZZ_CHECK(settings.window_rect.right == c_field(used_last_pos, 12));
    FUZZ_CHECK(settings.window_rect.bottom == c_field(used_last_pos, 18));
    FUZZ_CHECK(stored("LastPos") == used_last_pos);

    // Saved in their fixed columns and read at the next start: the same settings.
    const Settings first = settings;
    save_options();
    save_window_rect();
    check_columns(stored("Options"), 5);
    check_columns(stored("LastPos"), 4);
    read_settings();
    FUZZ_CHECK(same_settings(settings, first));
    return 0;
}
