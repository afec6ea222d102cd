#include "setup/install_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

TEST(setup_install_path, ProposalCountsPastExistingDirectoriesUpToTheColon) {
    TempHome home;
    const std::string h = home.root.string();
    EXPECT_EQ(propose_install_path(true), h + "/Kreisla");
    EXPECT_EQ(propose_install_path(false), h + "/Whirlytiles");

    write_bytes(home.root / "Kreisla", "a file of that name");
    EXPECT_EQ(propose_install_path(true), h + "/Kreisla") << "only a directory counts";

    fs::create_directory(home.root / "Whirlytiles");
    EXPECT_EQ(propose_install_path(false), h + "/Whirlytile0");
    fs::create_directory(home.root / "Whirlytile0");
    fs::create_directory(home.root / "Whirlytile1");
    EXPECT_EQ(propose_install_path(false), h + "/Whirlytile2");
    for (char digit = '2'; digit <= '9'; ++digit)
        fs::create_directory(home.root / (std::string("Whirlytile") + digit));
    EXPECT_EQ(propose_install_path(false), h + "/Whirlytile:");
    fs::create_directory(home.root / "Whirlytile:");
    EXPECT_EQ(propose_install_path(false), h + "/Whirlytile:") << "the search ends at the colon";
}

TEST(setup_install_path, TypedPathsBecomeTheDirectoryTheyName) {
    TempHome home;
    const std::string h = home.root.string();
    const std::string cwd = home.work.string();
    const std::vector<std::pair<std::string, std::string>> accepted = {
        {"/opt/Spiele/Kreisla", "/opt/Spiele/Kreisla"},
        {"/opt/Spiele/Kreisla///", "/opt/Spiele/Kreisla"},
        {"Kreisla", cwd + "/Kreisla"},
        {"./a/../Kreisla/", cwd + "/Kreisla"},
        {"~", h},
        {"~/Spiele", h + "/Spiele"},
        {"~other/x", cwd + "/~other/x"},
        {"/tmp//a/./b", "/tmp/a/b"},
        {"/tmp/Meine Spiele $x \"q\" 100%", "/tmp/Meine Spiele $x \"q\" 100%"},
        {"/" + std::string(242, 'a'), "/" + std::string(242, 'a')},
    };
    for (const auto& [typed, expected] : accepted) {
        std::string dir;
        EXPECT_TRUE(typed_install_path(typed, dir)) << typed;
        EXPECT_EQ(dir, expected) << typed;
    }
    for (const std::string& refused : {std::string(""), std::string("/"), std::string("///"), std::string("/tmp/a\nb"),
                                      std::string("/tmp/a\tb"), std::string("a\x7f"), "/" + std::string(243, 'a')}) {
        std::string dir = "untouched";
        EXPECT_FALSE(typed_install_path(refused, dir)) << refused;
        EXPECT_EQ(dir, "untouched");
    }
}
