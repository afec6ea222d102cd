#pragma once
// Shared by the fuzz targets: a check that aborts, so that libFuzzer keeps the input as a crash,
// and a private home directory for the files a target writes.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace fuzz {

inline std::filesystem::path& home_root() {
    static std::filesystem::path root;
    return root;
}

inline void remove_home() {
    std::error_code ec;
    if (!home_root().empty())
        std::filesystem::remove_all(home_root(), ec);
}

// A fresh directory under $TMPDIR made at the first call, with HOME, XDG_CONFIG_HOME and
// XDG_DATA_HOME inside it, removed when the process exits normally. The working directory
// stays: libFuzzer's own paths may be relative to it.
inline const std::filesystem::path& home() {
    if (home_root().empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/kreisla-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        home_root() = pattern;
        const std::filesystem::path& root = home_root();
        std::filesystem::create_directories(root / ".config");
        std::filesystem::create_directories(root / ".local/share");
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / ".local/share").c_str(), 1);
        std::atexit(remove_home);
    }
    return home_root();
}

inline std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

}  // namespace fuzz
