// main() for tests that drive real widgets: one QApplication for the whole run, on the
// offscreen platform unless the caller chose another, and the game's registry store.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

#include "platform/registry/registry.h"
#include "records/settings_keys.h"
#include "tests/support/modal.h"

namespace {

// A wait for a dialog that outlives its test fails that test, and goes, so that it never acts
// on the next test's dialog.
class ModalWaitsEndWithTheirTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        for (const std::string& awaited : cancel_modal_waits())
            ADD_FAILURE() << "the test ended still waiting for " << awaited;
    }
};

// Qt wants a private runtime directory and warns without one, also when ctest lists the tests:
// a fresh one for this run when the caller gave none.
struct RuntimeDirectory {
    std::filesystem::path made;
    RuntimeDirectory() {
        if (std::getenv("XDG_RUNTIME_DIR"))
            return;
        std::string pattern = (std::filesystem::temp_directory_path() / "kreisla-runtime-XXXXXX").string();
        if (mkdtemp(pattern.data())) {  // 0700, as Qt asks
            made = pattern;
            setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
        }
    }
    ~RuntimeDirectory() {
        std::error_code ec;
        if (!made.empty())
            std::filesystem::remove_all(made, ec);
    }
    RuntimeDirectory(const RuntimeDirectory&) = delete;
    RuntimeDirectory& operator=(const RuntimeDirectory&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const RuntimeDirectory runtime;
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ModalWaitsEndWithTheirTest);
    QApplication app(argc, argv);
    registry_set_folder(settings_keys::store_folder);
    return RUN_ALL_TESTS();
}
