// The setup's file tables: the distribution's files and their targets, and what a removal deletes.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/distribution_files.h"

const DistributionFile distribution_files[5] = {
    {"d1", "Kreisla.exe", "Whirlytiles.exe", 103},
    {"d2", "Kreisla.hlp", "Kreisla.hlp", 31},
    {"d3", "Whirlytiles.hlp", "Whirlytiles.hlp", 32},
    {"Setup.exe", "Setup.exe", "Setup.exe", 45},
    {"README.TXT", "Readme.txt", "Readme.txt", 5},
};

const char* const removed_files[9] = {
    "KREISLA.exe", "WHIRLYTILES.exe", "KREISLA.hlp", "KREISLA.gid", "WHIRLYTILES.hlp",
    "WHIRLYTILES.gid", "readme.txt", "HIGHS.kla", "HIGHS.EXP",
};
const char* const removed_links[2] = {"KREISLA.desktop", "WHIRLYTILES.desktop"};
const char* const written_files[9] = {
    "Kreisla.exe", "Whirlytiles.exe", "Kreisla.hlp", "Kreisla.gid", "Whirlytiles.hlp",
    "Whirlytiles.gid", "Readme.txt", "highs.kla", "highs.exp",
};
