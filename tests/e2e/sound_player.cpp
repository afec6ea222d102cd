// Plays the game's sounds on a schedule read from standard input, one "MS ID" line per sound
// (ID 119, 120, 121 as the game plays them, 0 to silence), MS counted from the first line read.
// Prints "MS ID" for each play as it was made, so that a recording can be checked against it.
// At the end it prints the slowest play call to standard error: no call may wait for the
// server, even one that is stopped or gone.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/sound.h"
#include "window/sounds.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    };
    long at = 0;
    int id = 0;
    Clock::time_point start{};
    bool first = true;
    long slowest_call_us = 0;
    while (std::cin >> at >> id) {
        if (first) {
            start = Clock::now();
            first = false;
        }
        std::this_thread::sleep_until(start + std::chrono::milliseconds(at));
        const auto before = Clock::now();
        if (id == 0)
            stop_waves();
        else
            play_game_sound(id);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - before).count();
        slowest_call_us = std::max(slowest_call_us, static_cast<long>(took));
        std::printf("%ld %d\n", ms(before - start), id);
        std::fflush(stdout);
    }
    std::fprintf(stderr, "slowest play call: %ld us\n", slowest_call_us);
    // Let the last sound play out before the program ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    return 0;
}
