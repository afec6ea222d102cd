#pragma once
// An isolated home for a test: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and the working directory.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <string>

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and the working directory at a fresh temporary
// directory for the lifetime of the object, so that no test touches a real user's files.
// The previous values are restored and the directory removed on destruction.
struct TempHome {
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    std::filesystem::path root;
    std::filesystem::path config;  // XDG_CONFIG_HOME
    std::filesystem::path data;    // XDG_DATA_HOME
    std::filesystem::path work;    // working directory

  private:
    std::filesystem::path old_cwd_;
    std::string old_[3];
    bool had_[3] = {};
};

// Whole file contents as bytes; empty when the file cannot be read.
std::string read_bytes(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const std::string& bytes);
