// The export file "highs.exp": its bytes, and writing it into the data directory.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/export_file.h"

#include <cstdio>

#include "platform/files/file_replace.h"
#include "records/data_home.h"
#include "records/settings.h"

std::string export_file_path() { return data_file_path("highs.exp"); }

std::string export_file_bytes(std::string_view typed_name, int score, int level) {
    std::string out;
    for (std::size_t i = 0; i < typed_name.size(); ++i) {
        // The file holds the typed character as a signed byte, so letters past 127 count negative.
        const int k = static_cast<signed char>(typed_name[i]);  // NOLINT(bugprone-signed-char-misuse)
        const int n = static_cast<int>(i);
        char number[16];
        std::snprintf(number, sizeof number, "%03d", i % 2 == 0 ? k - n : k + n);
        out += number;
    }
    const int values[10] = {0, level, score / 255, score % 255, settings.speed, settings.types,
                            settings.dimensions, settings.mutants, settings.handicap, 0};
    for (int v : values) {
        const auto byte = static_cast<char>(static_cast<unsigned char>(v & 0xFF));
        // The file was always written in text mode: a line feed reaches the disk as CR LF.
        if (byte == '\n')
            out += '\r';
        out += byte;
    }
    out += '\0';
    return out;
}

bool write_export_file(std::string_view typed_name, int score, int level, const std::string& path) {
    // Only the user's own links are followed; a file the players of a machine share keeps its
    // owner and mode.
    return file_replace_keeping_owner(path, export_file_bytes(typed_name, score, level));
}
