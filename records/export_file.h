#pragma once
// The export file "highs.exp": one result as the typed name, coded character by character, and
// ten single bytes of level, score and difficulty. Its bytes are the same on every platform.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>

// "highs.exp" in the data directory (data_file_path); empty when the copy has none.
std::string export_file_path();

// The file's exact bytes for a name as typed (Windows-1252, without the blanks that fill it to
// 30 characters), the result's score and level and the difficulty values of `settings`.
std::string export_file_bytes(std::string_view typed_name, int score, int level);

// Writes those bytes, replacing an earlier export atomically; an export of another owner, or one
// in a folder the user may not write, is written in place and keeps its owner and mode. False
// when the file cannot be written whole; the caller shows the failure.
bool write_export_file(std::string_view typed_name, int score, int level,
                       const std::string& path = export_file_path());
