// An installation or an update: the keys, the default settings and the copies, all checked first.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/installation.h"

#include "platform/files/file_copy.h"
#include "platform/files/file_read.h"
#include "platform/files/file_system.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell_names.h"
#include "platform/files/text_utf8.h"
#include "setup/distribution_files.h"
#include "setup/leftover_copies.h"
#include "setup/setup_ids.h"
#include "setup/setup_registry.h"
#include "setup/setup_state.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int german_help = 1;
constexpr int english_help = 2;
constexpr std::size_t data_path_limit = 259;

bool is_an_update() { return setup_state.mode == setup_mode_update; }

bool help_file_wanted(int index) {
    if (index == german_help)
        return setup_state.german || setup_state.both_help_files;
    if (index == english_help)
        return !setup_state.german || setup_state.both_help_files;
    return true;
}

std::string with_slash(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string without_trailing_slash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Registry part of an installation: the version key made anew, the settings reset to the game's
// defaults.
void write_installation_keys(const InstallationView& view) {
    RegistryKey key;
    registry_create_key(RegistryRoot::current_user, settings_key_path, key);
    view.set_position(4);
    registry_write_string(key, "DataPath", without_trailing_slash(setup_state.install_dir));
    view.set_position(6);
    registry_write_string(key, "Language", setup_state.german ? "Deutsch" : "English");
    view.set_position(8);
    registry_write_string(key, "Options", default_options);
    view.set_position(12);
    registry_write_string(key, "LastPos", default_last_pos);
    view.set_position(14);
}

// Registry part of an update: nothing is written, the installed directory is read back.
bool read_installed_directory(const InstallationView& view) {
    RegistryKey key;
    if (!registry_open_key(RegistryRoot::current_user, settings_key_path, key)) {
        view.warn(IDS_RESTART_SETUP, IDS_NO_PREVIOUS);
        // Without settings the installation is not whole: the next start installs anew.
        registry_delete_key(RegistryRoot::local_machine, installation_key_path);
        return false;
    }
    std::string data_path;
    // Only an absolute path locates the installation: a relative one would depend on where the
    // setup was started, and the copies would land somewhere else.
    if (!registry_read_string(key, "DataPath", data_path) || utf8_length(data_path) > data_path_limit ||
        data_path.empty() || data_path.front() != '/') {
        view.warn(IDS_PATH_UNKNOWN, IDS_ATTENTION);
        return false;
    }
    setup_state.install_dir = data_path;
    return true;
}

// The real name of a file in dir that name means, in whatever case it was written, or name
// itself when there is none.
std::string resolved(const std::string& dir, const char* name) { return shell_resolve_path_ignoring_case(dir, name); }

bool exists_in_any_case(const std::string& dir, const char* name) {
    return file_exists(dir + name) || !shell_find_names_ignoring_case(dir, name).empty();
}

// What an earlier removal left in the directory, which a new installation may take over: the
// setup program (the removal cannot delete itself) when it is the distribution's own, and the
// game's highscore and export files, the player's results, by the names the game writes.
constexpr std::size_t largest_setup_program = std::size_t{64} * 1024 * 1024;

bool owned_regular_file(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

bool same_contents(const std::string& a, const std::string& b) {
    std::string first, second;
    return file_read_regular(a, largest_setup_program, first) == FileRead::ok &&
           file_read_regular(b, largest_setup_program, second) == FileRead::ok && first == second;
}

// The game's highscore file as the game writes it: ten lines of 53 characters, each ended by
// CR LF.
bool games_highscore_file(const std::string& path) {
    std::string bytes;
    if (file_read_regular(path, 551, bytes) != FileRead::ok || bytes.size() != 550)
        return false;
    for (std::size_t end = 53; end < bytes.size(); end += 55)
        if (bytes[end] != '\r' || bytes[end + 1] != '\n')
            return false;
    return true;
}

// The game's export file: the name as numbers of at least three characters, then ten bytes that
// start and end with 0.
bool games_export_file(const std::string& path) {
    std::string bytes;
    if (file_read_regular(path, 4096, bytes) != FileRead::ok || bytes.size() < 10)
        return false;
    const std::size_t numbers = bytes.size() - 10;
    return bytes[numbers] == 0 && bytes.back() == 0 &&
           bytes.find_first_not_of("-0123456789") >= numbers;
}

bool left_setup_program(const std::string& dir) {
    const std::string installed = dir + "Setup.exe";
    return owned_regular_file(installed) && same_contents(installed, resolved(setup_state.source_dir, "Setup.exe"));
}

// True when the only entry of dir that equals name ignoring case is a file the setup may take
// over (see above).
bool left_by_removal(const std::string& dir, const char* name) {
    const auto found = shell_find_names_ignoring_case(dir, name);
    if (found.size() != 1)
        return false;
    if (found.front() == "Setup.exe")
        return left_setup_program(dir);
    const std::string path = dir + found.front();
    if (!owned_regular_file(path))
        return false;
    return (found.front() == "highs.kla" && games_highscore_file(path)) ||
           (found.front() == "highs.exp" && games_export_file(path));
}

bool blocks_installation(const std::string& dir, const char* name) {
    return exists_in_any_case(dir, name) && !left_by_removal(dir, name);
}

// An installation writes into a directory only when nothing there has the name of a file it
// writes or of one a removal deletes, in any case: so no file of the user's is ever overwritten
// now or deleted later. What a removal of the setup's left behind does not count.
bool target_names_free(const std::string& dir) {
    for (int i = 0; i < 5; ++i) {
        const DistributionFile& file = distribution_files[i];
        if (blocks_installation(dir, file.german_target) || blocks_installation(dir, file.english_target))
            return false;
    }
    for (const char* name : removed_files)
        if (blocks_installation(dir, name))
            return false;
    return true;
}

CopySource copy_source_of(int index) { return index == 0 ? CopySource::program : CopySource::any_file; }

}  // namespace

int installation_range() {
    if (is_an_update())
        return setup_state.german ? 199 : 200;
    int range = 20;
    for (int i = 0; i < 4; ++i)
        if (help_file_wanted(i))
            range += distribution_files[i].increment;
    return range;
}

bool run_installation(const InstallationView& view) {
    view.set_position(0);
    view.set_range(installation_range());

    // Checked before anything is written, so that a refused installation leaves no trace and the
    // next start installs anew.
    if (!is_an_update() && !target_names_free(with_slash(setup_state.install_dir))) {
        view.warn(IDS_ABORTED, IDS_FILES_EXIST);
        return false;
    }
    // A setup started away from its distribution has no game to install: it stops before it
    // resets the settings a game of the user's may already keep in the same key.
    if (!is_an_update() && !exists_in_any_case(setup_state.source_dir, distribution_files[0].source)) {
        view.warn(IDS_COPY_FAILED, IDS_COPY_FAILED_CAPTION);
        return false;
    }

    RegistryKey key;
    registry_delete_key(RegistryRoot::local_machine, version_key_path);
    registry_create_key(RegistryRoot::local_machine, version_key_path, key);
    view.set_position(2);

    int position = 0;
    if (is_an_update()) {
        if (!read_installed_directory(view))
            return false;
        position = 2 + 20;
    } else {
        write_installation_keys(view);
        position = 14 + 20;
    }
    view.set_position(position);

    // From here on the directory ends in "/"; the links are made from it too.
    std::string& dir = setup_state.install_dir;
    dir = with_slash(dir);
    // An update killed on the way left its copies here; they would pile up with every one.
    if (is_an_update())
        sweep_leftover_copies(dir);
    // An update replaces all its files or none: each new copy waits beside its target until the
    // last one is whole.
    std::vector<StagedCopy> staged;
    for (int i = 0; i < 5; ++i) {
        const DistributionFile& file = distribution_files[i];
        if (!is_an_update() && !help_file_wanted(i))
            continue;
        const char* name = setup_state.german ? file.german_target : file.english_target;
        const std::string source = resolved(setup_state.source_dir, file.source);
        bool ok = true;
        if (is_an_update()) {
            // An update renews the help files that are there and adds none, but counts them anyway.
            const bool help = i == german_help || i == english_help;
            if (!help || exists_in_any_case(dir, name))
                ok = file_copy_stage(source, resolved(dir, name), copy_source_of(i), staged);
        } else if (std::string(name) == "Setup.exe" && left_setup_program(dir)) {
            ok = file_copy_replace(source, dir + name, copy_source_of(i));
        } else {
            ok = file_copy_new(source, dir + name, copy_source_of(i));
        }
        if (!ok) {
            file_copy_discard(staged);
            view.warn(IDS_COPY_FAILED, IDS_COPY_FAILED_CAPTION);
            return false;
        }
        position += file.increment;
        view.set_position(position);
    }
    if (is_an_update() && !file_copy_commit(staged)) {
        view.warn(IDS_COPY_FAILED, IDS_COPY_FAILED_CAPTION);
        return false;
    }
    return true;
}
