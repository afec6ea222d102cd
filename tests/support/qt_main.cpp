// main() for tests that drive real widgets: one QApplication for the whole run, on the
// offscreen platform unless the caller chose another, and the game's registry store.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "records/settings_keys.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    registry_set_folder(settings_keys::store_folder);
    return RUN_ALL_TESTS();
}
