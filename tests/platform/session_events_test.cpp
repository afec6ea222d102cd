// Termination signals reach the program through its event loop.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/session/session_events.h"

namespace {

// Raises SIGTERM, SIGHUP and SIGINT in the test process itself and checks how they reach the
// action given to on_termination_signal. The actions append the signal number to this vector, and
// the tests read it back. Nothing may arrive during the raise itself, so a test first pumps the Qt
// event loop through wait_for_events and then compares. The fixture empties the vector and resets
// the three signals before each test.
std::vector<int> received;

// Returns as soon as one number has arrived. A signal that is rightly ignored costs the full two
// seconds, since only the timeout then ends the loop.
void wait_for_events() {
    QElapsedTimer waited;
    waited.start();
    while (received.empty() && waited.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

class SessionEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Signal dispositions belong to the whole process, so the SIG_IGN one test sets would
        // otherwise carry over into the next.
        for (const int number : {SIGTERM, SIGHUP, SIGINT})
            std::signal(number, SIG_DFL);
        received.clear();
    }
};

}  // namespace

using platform_session_events = SessionEventsTest;

TEST_F(platform_session_events, EachSignalRunsTheActionOnceFromTheLoop) {
    ASSERT_TRUE(on_termination_signal([](int number) { received.push_back(number); }));
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        received.clear();
        std::raise(number);
        // std::raise returns only after a handler has run, so a number found here would have been
        // pushed from inside the handler.
        EXPECT_TRUE(received.empty()) << sigabbrev_np(number) << ": not inside the handler";
        wait_for_events();
        EXPECT_EQ(received, std::vector<int>{number}) << sigabbrev_np(number);
    }
}

TEST_F(platform_session_events, ASignalIgnoredByWhoStartedUsStaysIgnored) {
    // This must come before the registration, which has to find SIG_IGN in place to leave the
    // signal alone.
    std::signal(SIGHUP, SIG_IGN);  // as nohup leaves it
    ASSERT_TRUE(on_termination_signal([](int number) { received.push_back(number); }));
    std::raise(SIGHUP);
    wait_for_events();
    EXPECT_EQ(received, std::vector<int>{});
    std::raise(SIGTERM);
    wait_for_events();
    EXPECT_EQ(received, std::vector<int>{SIGTERM}) << "the others are handled";
}
