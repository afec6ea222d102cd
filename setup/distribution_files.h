#pragma once
// The setup's file tables: what the distribution holds and where each copy goes, and what a
// removal deletes. The installation, the removal and the sweep of an update's leftovers all
// read them from here.
// SPDX-License-Identifier: GPL-3.0-or-later

// The files of the distribution, in the order they are copied.
struct DistributionFile {
    const char* source;          // in source_dir
    const char* german_target;   // in install_dir
    const char* english_target;
    int increment;               // progress after its copy
};
extern const DistributionFile distribution_files[5];

// Files and launchers a removal deletes, in this order, whatever language was installed.
extern const char* const removed_files[9];
extern const char* const removed_links[2];

// The name each of removed_files has when the setup or the game wrote it ("readme.txt" is
// installed as "Readme.txt"), in the same order.
extern const char* const written_files[9];
