// Sweeping an update's hidden copies left by a setup that was killed before it ended.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/leftover_copies.h"

#include "platform/files/file_copy.h"
#include "platform/files/file_system.h"
#include "platform/shell/shell_names.h"
#include "setup/distribution_files.h"

#include <cstdio>
#include <dirent.h>
#include <vector>

namespace {

bool one_of_the_setups_files(const std::string& name) {
    for (const DistributionFile& file : distribution_files)
        if (shell_names_equal_ignoring_case(name, file.german_target) ||
            shell_names_equal_ignoring_case(name, file.english_target))
            return true;
    return false;
}

}  // namespace

void sweep_leftover_copies(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(d))
            names.emplace_back(entry->d_name);
        closedir(d);
    }
    for (const std::string& name : names) {
        CopyLeftover leftover;
        if (!file_copy_leftover(name, leftover) || !one_of_the_setups_files(leftover.target_name) ||
            !file_writer_gone(leftover.pid))
            continue;
        const std::string path = file_join(dir, name);
        if (!file_is_regular(path))
            continue;
        // Killed after the old file was moved aside and before the new one took its name: the
        // installation gets its old file back.
        const std::string target = file_join(dir, leftover.target_name);
        if (leftover.old_file && !file_exists(target) && std::rename(path.c_str(), target.c_str()) == 0)
            continue;
        file_delete(path);
    }
}
