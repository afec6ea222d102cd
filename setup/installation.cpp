// An installation or an update: the keys, the default settings and the copies, all checked first.
#include "setup/installation.h"

#include "platform/file_copy.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/shell_names.h"
#include "platform/text_utf8.h"
#include "setup/removal.h"
#include "setup/setup_ids.h"
#include "setup/setup_registry.h"
#include "setup/setup_state.h"

#include <string>
#include <vector>

const DistributionFile distribution_files[5] = {
    {"d1", "Kreisla.exe", "Whirlytiles.exe", 103},
    {"d2", "Kreisla.hlp", "Kreisla.hlp", 31},
    {"d3", "Whirlytiles.hlp", "Whirlytiles.hlp", 32},
    {"Setup.exe", "Setup.exe", "Setup.exe", 45},
    {"README.TXT", "Readme.txt", "Readme.txt", 5},
};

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

// Whether dir holds a file of that name, in any case.
bool name_taken_in(const std::string& dir, const char* name) {
    return file_exists(dir + name) || !shell_find_names_ignoring_case(dir, name).empty();
}

// An installation writes into a directory only when nothing there has the name of a file it
// writes or of one a removal deletes, in any case: so no file of the user's is ever overwritten
// now or deleted later.
bool target_names_free(const std::string& dir) {
    for (int i = 0; i < 5; ++i) {
        const DistributionFile& file = distribution_files[i];
        if (name_taken_in(dir, file.german_target) || name_taken_in(dir, file.english_target))
            return false;
    }
    for (const char* name : removed_files)
        if (name_taken_in(dir, name))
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
            if (!help || name_taken_in(dir, name))
                ok = file_copy_stage(source, resolved(dir, name), copy_source_of(i), staged);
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
