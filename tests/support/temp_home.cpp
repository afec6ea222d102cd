// A fresh home, config, data and working directory for each test.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/temp_home.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {
// The position in this list links each variable to its entry in values, old_ and had_, so all four
// must keep the same order.
const char* const vars[3] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
}

TempHome::TempHome() {
    // mkdtemp writes the generated name over the six X characters, so the pattern has to be a
    // modifiable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "kreisla-test-XXXXXX").string();
    root = mkdtemp(pattern.data());
    config = root / ".config";
    data = root / ".local" / "share";
    work = root / "work";
    std::filesystem::create_directories(config);
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(work);
    const std::filesystem::path values[3] = {root, config, data};
    for (int i = 0; i < 3; ++i) {
        // The old value is copied before setenv replaces it, because the pointer from getenv may
        // not survive that. A variable set to an empty string still counts as had.
        if (const char* v = std::getenv(vars[i])) {
            had_[i] = true;
            old_[i] = v;
        }
        setenv(vars[i], values[i].c_str(), 1);
    }
    // The old directory is remembered before the move into work; the destructor needs it to
    // return.
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(work);
}

TempHome::~TempHome() {
    // The process leaves work first, so that its current directory is not the one being removed.
    std::filesystem::current_path(old_cwd_);
    for (int i = 0; i < 3; ++i) {
        if (had_[i])
            setenv(vars[i], old_[i].c_str(), 1);
        else
            unsetenv(vars[i]);
    }
    std::error_code ec;
    // Tests may leave read-only directories behind; make them writable so they can go.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root, ec);
}

std::string read_bytes(const std::filesystem::path& file) {
    // The stream buffer iterators take each byte as it is, white space and zero bytes included.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
