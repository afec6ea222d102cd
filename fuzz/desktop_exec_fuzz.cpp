// The Exec line of a launcher: any path either is refused (empty, a control character, not
// UTF-8) or quotes to a value that a desktop's reading gives back as exactly that path (run
// through sh when it holds a %), also from the written entry's text; and any Exec value that
// reads as arguments holds arguments that quote and read back the same.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/shell/shell_desktop_entry.h"
#include "platform/files/text_utf8.h"
#include "tests/support/desktop_entry_reader.h"

namespace {

bool has_control(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// A path quoted and read back: the same path, or refused when it cannot stand in an entry.
void check_round_trip(std::string_view path) {
    std::string exec;
    const bool quoted = desktop_exec_quote(path, exec);
    FUZZ_CHECK(quoted == (!path.empty() && is_valid_utf8(path) && !has_control(path)));
    if (!quoted)
        return;
    std::vector<std::string> arguments;
    FUZZ_CHECK(desktop_exec_parse(exec, arguments));
    // A path with a % starts through sh, the one program GLib's launchers always find.
    if (path.find('%') == std::string_view::npos)
        FUZZ_CHECK(arguments.size() == 1 && arguments[0] == path);
    else
        FUZZ_CHECK(arguments.size() == 4 && arguments[0] == "sh" && arguments[1] == "-c" &&
                   arguments[2] == "exec \"$0\"" && arguments[3] == path);

    DesktopEntry entry;
    entry.name = "Kreisla '97";
    entry.program = std::string(path);
    std::string text, value;
    FUZZ_CHECK(desktop_entry_text(entry, text));
    FUZZ_CHECK(desktop_entry_value(text, "Exec", value));
    FUZZ_CHECK(value == exec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_round_trip(bytes);

    std::vector<std::string> arguments;
    if (desktop_exec_parse(bytes, arguments)) {
        FUZZ_CHECK(!arguments.empty());
        for (const std::string& argument : arguments) {
            FUZZ_CHECK(is_valid_utf8(argument));
            if (!argument.empty())
                check_round_trip(argument);
        }
    } else {
        FUZZ_CHECK(arguments.empty());
    }

    std::string unescaped;
    if (desktop_unescape_string(bytes, unescaped))
        FUZZ_CHECK(unescaped.size() <= bytes.size());
    return 0;
}
