// main() for tests that drive real widgets: one QApplication for the whole run, on the
// offscreen platform unless the caller chose another, and the game's registry store.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "platform/registry.h"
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

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ModalWaitsEndWithTheirTest);
    QApplication app(argc, argv);
    registry_set_folder(settings_keys::store_folder);
    return RUN_ALL_TESTS();
}
