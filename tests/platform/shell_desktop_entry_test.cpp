// Desktop entries: Exec quoting of awkward paths, refused paths, and reading Exec back.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell/shell_desktop_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/desktop_entry_reader.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

// Checks desktop entries in both directions: paths are quoted into Exec values, and Exec values
// are parsed back into argument lists. The quoting tests compare against literal file text and
// then parse that text again, with started() giving the arguments that must come out. The writing
// tests put a whole sample_entry on disk below a temporary home, read single keys back and send
// Exec through the same parser. Where desktop-file-validate is installed, it judges the written
// file as well.
struct PathCase {
    const char* what;
    std::string path;
    std::string exec;  // the value as it must stand in the file
};

DesktopEntry sample_entry(const std::string& program) {
    DesktopEntry entry;
    entry.name = "Kreisla";
    entry.comment = "Tile puzzle";
    entry.program = program;
    entry.working_directory = fs::path(program).parent_path().string();
    entry.icon = "applications-games";
    entry.categories = "Game;LogicGame;";
    entry.startup_wm_class = "Kreisla";
    return entry;
}

// desktop-file-validate's verdict on a file: empty when it has nothing to say.
std::string validate(const fs::path& file) {
    // The file name stands between single quotes for the shell, so it must not contain one itself.
    // Error output is merged in, so that complaints on either stream count as a verdict.
    const std::string command = "desktop-file-validate '" + file.string() + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        // An empty result means a valid file, so a failing exit status without any output needs a
        // text of its own.
        if (pclose(pipe) != 0 && output.empty())
            output = "failed without a word";
    }
    return output;
}

// The command line a launcher of program runs.
std::vector<std::string> started(const std::string& program) {
    if (program.find('%') == std::string::npos)
        return {program};
    // With sh -c, the first argument after the script becomes $0. The path therefore reaches the
    // shell as data and is not parsed as script text, and exec replaces the shell with the
    // program. For /home/u/100%f/K.exe the list is sh, -c, exec "$0" and the unchanged path.
    return {"sh", "-c", "exec \"$0\"", program};
}

bool validator_available() { return std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0; }

}  // namespace

TEST(platform_shell_desktop_entry, ExecQuotesEveryAwkwardPathAndParsesBackToIt) {
    // The expected values carry two layers of escaping. Quoting puts a backslash before a double
    // quote, dollar, backtick or backslash, and the string layer of the file then doubles every
    // backslash. So a\b becomes a\\b and finally a\\\\b, while a"b becomes a\"b and finally a\\"b.
    // A percent sign is doubled instead, because a single one would start a field code.
    const std::vector<PathCase> cases = {
        {"plain", "/opt/Kreisla/Kreisla.exe", R"("/opt/Kreisla/Kreisla.exe")"},
        {"blanks", "/home/u/Meine Spiele/Kreisla.exe", R"("/home/u/Meine Spiele/Kreisla.exe")"},
        {"double quote", "/home/u/a\"b/K.exe", R"("/home/u/a\\"b/K.exe")"},
        {"single quote", "/home/u/it's/K.exe", R"("/home/u/it's/K.exe")"},
        {"dollar and backtick", "/home/u/$HOME`id`/K.exe", R"("/home/u/\\$HOME\\`id\\`/K.exe")"},
        // GLib's launchers drop an entry whose first word holds a %: such a path starts
        // through sh, which always exists.
        {"percent", "/home/u/100%f/K.exe", R"(sh -c "exec \\"\\$0\\"" "/home/u/100%%f/K.exe")"},
        {"percent and equals", "/home/u/a=b%/K.exe", R"(sh -c "exec \\"\\$0\\"" "/home/u/a=b%%/K.exe")"},
        {"backslash", "/home/u/a\\b/K.exe", R"("/home/u/a\\\\b/K.exe")"},
        {"shell characters", "/tmp/a;b|c&d<e>f*g?h#i(j)~k/K.exe", R"("/tmp/a;b|c&d<e>f*g?h#i(j)~k/K.exe")"},
        {"umlauts", "/home/jörg/Spiele/Kreisla.exe", R"("/home/jörg/Spiele/Kreisla.exe")"},
        {"blank at the end", "/tmp/dir /K.exe ", R"("/tmp/dir /K.exe ")"},
    };
    for (const auto& c : cases) {
        std::string exec;
        ASSERT_TRUE(desktop_exec_quote(c.path, exec)) << c.what;
        EXPECT_EQ(exec, c.exec) << c.what;
        std::vector<std::string> args;
        ASSERT_TRUE(desktop_exec_parse(exec, args)) << c.what << ": " << exec;
        EXPECT_EQ(args, started(c.path)) << c.what;
    }
}

TEST(platform_shell_desktop_entry, PathsThatAnEntryCannotHoldAreRefused) {
    // The 0x7f literal is split in two because a hex escape would otherwise take the following b
    // as another digit. The last four cases are malformed UTF-8: a lone 0xF6, a lead byte without
    // its continuation, a two-byte form of the slash, and the encoding of U+D800.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"newline", "/tmp/a\nb/K.exe"},
        {"tab", "/tmp/a\tb/K.exe"},
        {"carriage return", "/tmp/a\rb/K.exe"},
        {"delete", "/tmp/a\x7f" "b/K.exe"},
        {"latin-1 byte", "/tmp/j\xf6rg/K.exe"},
        {"truncated sequence", "/tmp/\xc3"},
        {"overlong slash", "/tmp/\xc0\xaf/K.exe"},
        {"surrogate", "/tmp/\xed\xa0\x80/K.exe"},
    };
    for (const auto& [what, path] : cases) {
        // The preset text shows that a refusal leaves the output alone.
        std::string exec = "untouched";
        EXPECT_FALSE(desktop_exec_quote(path, exec)) << what;
        EXPECT_EQ(exec, "untouched") << what;
        DesktopEntry entry = sample_entry("/opt/K/K.exe");
        entry.working_directory = path;
        std::string text;
        // An empty working directory is exempt: the first operand is then true, and
        // desktop_entry_text is not called.
        EXPECT_TRUE(path.empty() || !desktop_entry_text(entry, text)) << what << " in Path";
    }
}

TEST(platform_shell_desktop_entry, ParserReadsCommandLinesAndRefusesWhatItCannotMean) {
    // A quoted piece and the bare text touching it form one argument, so "/a b"/c gives /a b/c,
    // and a bare pair of quotes gives an empty argument. String escapes are undone before the line
    // is split, which is why \s separates prog from x. In "a\\\\b" the string layer leaves two
    // backslashes and the quoting layer leaves one.
    const std::vector<std::pair<std::string, std::vector<std::string>>> good = {
        {"kreisla", {"kreisla"}},
        {"  /usr/bin/prog  -a   b ", {"/usr/bin/prog", "-a", "b"}},
        {R"("/a b"/c "")", {"/a b/c", ""}},
        {R"(prog 50%%)", {"prog", "50%"}},
        {R"("a\\\\b")", {"a\\b"}},
        {R"(prog\sx)", {"prog", "x"}},
    };
    for (const auto& [value, expected] : good) {
        std::vector<std::string> args;
        EXPECT_TRUE(desktop_exec_parse(value, args)) << value;
        EXPECT_EQ(args, expected) << value;
    }
    for (const std::string bad : {"", "   ", "prog %f", "prog %", R"("unterminated)", R"("a\\qb")",
                                  R"(a\"b)", "a$b", R"("a$b")", "prog `x`", R"(\x)", "a\nb", "\xff"}) {
        // Unlike desktop_exec_quote, a failed parse must empty its output, so stale arguments
        // cannot be taken for a result.
        std::vector<std::string> args = {"old"};
        EXPECT_FALSE(desktop_exec_parse(bad, args)) << bad;
        EXPECT_TRUE(args.empty()) << bad;
    }
}

TEST(platform_shell_desktop_entry, WrittenEntryCarriesTheLauncherKeysAndPassesTheValidator) {
    TempHome home;
    // The name combines characters that the layers treat differently. Its percent signs also force
    // the form that starts through sh.
    const fs::path dir = home.root / "Spiele mit $ und \"%\" und \\";
    const fs::path file = home.data / "applications" / "Kreisla.desktop";
    ASSERT_TRUE(desktop_entry_write(file.string(), sample_entry((dir / "Kreisla.exe").string()), false));

    const std::string text = read_bytes(file);
    std::string value;
    ASSERT_TRUE(desktop_entry_value(text, "Exec", value));
    std::vector<std::string> args;
    ASSERT_TRUE(desktop_exec_parse(value, args));
    EXPECT_EQ(args, started((dir / "Kreisla.exe").string()));
    ASSERT_TRUE(desktop_entry_value(text, "StartupWMClass", value));
    EXPECT_EQ(value, "Kreisla");
    ASSERT_TRUE(desktop_entry_value(text, "Path", value));
    std::string escaped_dir = dir.string();
    // Path takes only the string layer: the dollar, quotes and percent signs stay as they are. The
    // backslash that ends the directory name is the last one in the path, so rfind finds the one
    // to double.
    escaped_dir.insert(escaped_dir.rfind('\\'), 1, '\\');
    EXPECT_EQ(value, escaped_dir) << "a backslash is doubled in a string value";
    // Input and output are the same string here, so the function has to cope with that.
    ASSERT_TRUE(desktop_unescape_string(value, value));
    EXPECT_EQ(value, dir.string());
    for (const auto& [key, expected] : std::vector<std::pair<const char*, const char*>>{
             {"Type", "Application"}, {"Name", "Kreisla"}, {"Terminal", "false"}, {"Icon", "applications-games"}}) {
        ASSERT_TRUE(desktop_entry_value(text, key, value)) << key;
        EXPECT_EQ(value, expected) << key;
    }
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::none);

    // The skip comes after the checks that need no tool, so those still run on a machine without
    // the validator.
    if (!validator_available())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    EXPECT_EQ(validate(file), "");
}

TEST(platform_shell_desktop_entry, DesktopLauncherGetsItsRunBitAndReplacesAnOldOne) {
    TempHome home;
    const fs::path file = home.root / "Desktop" / "Kreisla.desktop";
    ASSERT_TRUE(desktop_entry_write(file.string(), sample_entry("/opt/a/K.exe"), true));
    // The second write meets an existing file and must replace its content, which the Exec check
    // below shows by finding /opt/b.
    ASSERT_TRUE(desktop_entry_write(file.string(), sample_entry("/opt/b/K.exe"), true));
    EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::none);
    std::string value;
    ASSERT_TRUE(desktop_entry_value(read_bytes(file), "Exec", value));
    EXPECT_EQ(value, "\"/opt/b/K.exe\"");
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file left beside it";
}
