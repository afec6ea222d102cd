// Reads a launcher as a desktop would: prints its working directory (Path) and then the command
// line of its Exec key, each followed by a NUL byte, so a script can start exactly that program.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/desktop_entry_reader.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: setup_exec_args LAUNCHER.desktop\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string exec, path_raw, path;
    std::vector<std::string> args;
    if (!desktop_entry_value(text, "Exec", exec) || !desktop_exec_parse(exec, args)) {
        std::fprintf(stderr, "%s: no Exec line a desktop could run\n", argv[1]);
        return 1;
    }
    if (desktop_entry_value(text, "Path", path_raw) && !desktop_unescape_string(path_raw, path)) {
        std::fprintf(stderr, "%s: unreadable Path\n", argv[1]);
        return 1;
    }
    std::fwrite(path.data(), 1, path.size() + 1, stdout);
    for (const auto& arg : args)
        std::fwrite(arg.data(), 1, arg.size() + 1, stdout);
    return 0;
}
