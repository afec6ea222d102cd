#pragma once
// Names that compare without regard to case, on a file system that does not.
//
// Programs written for case-blind file systems name their files in whatever case they like
// ("KREISLA.EXE" for "Kreisla.exe"). These look such a name up among a directory's real entries,
// comparing ASCII letters without regard to case and every other byte exactly.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>
#include <vector>

// True when the two names are equal ignoring the case of ASCII letters.
bool shell_names_equal_ignoring_case(std::string_view a, std::string_view b);

// The directory's entries whose names equal name ignoring case: an exact match first, then the
// others in byte order. Empty when there is none or the directory cannot be read.
std::vector<std::string> shell_find_names_ignoring_case(std::string_view directory, std::string_view name);

// directory + "/" + the real name of the entry that name means: the first of the matches above,
// or name itself when nothing matches (so the result names the file that would be created).
std::string shell_resolve_path_ignoring_case(std::string_view directory, std::string_view name);
