// The user's folder names ($XDG_CONFIG_HOME/user-dirs.dirs) from any bytes: the desktop folder
// the setup puts its launchers in is always an absolute path without a trailing slash, one the
// file system can take (no zero byte), and ~/Desktop when the file names none.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/shell/shell_folders.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::home();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::write_bytes(fuzz::home() / ".config/user-dirs.dirs", bytes);

    const std::string desktop = shell_folder_path(ShellFolder::desktop);
    FUZZ_CHECK(!desktop.empty() && desktop.front() == '/');
    FUZZ_CHECK(desktop == "/" || desktop.back() != '/');
    FUZZ_CHECK(desktop.find('\0') == std::string::npos);
    if (bytes.find("XDG_DESKTOP_DIR=") == std::string_view::npos)
        FUZZ_CHECK(desktop == (fuzz::home() / "Desktop").string());
    return 0;
}
