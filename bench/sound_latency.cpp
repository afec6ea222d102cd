// How soon a sound is heard: from the play call to its first loud sample at the sound server's
// null sink, read back from the sink's monitor (the sink named by the first argument, default
// "out"). The monitor's own delay is included, so each figure is an upper bound. Prints the first
// play (the sound libraries loaded and the server reached on the spot), the plays that follow
// (median and slowest), and a play after the output was closed for lack of use.
// Run under a server of its own by scripts/bench_sound.sh.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/ids.h"
#include "window/sounds.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <pulse/simple.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int rate = 44100;
constexpr int frames_per_read = 64;  // 1.5 ms

std::atomic<bool> armed{false};
std::atomic<long long> onset_ns{0};
std::atomic<long long> recorded_frames{0};

long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void record(pa_simple* in) {
    std::int16_t buffer[frames_per_read];
    for (;;) {
        int error = 0;
        if (pa_simple_read(in, buffer, sizeof buffer, &error) < 0)
            return;
        const long long read_at = now_ns();
        recorded_frames += frames_per_read;
        if (!armed)
            continue;
        for (int i = 0; i < frames_per_read; ++i) {
            if (std::abs(buffer[i]) > 1000) {
                // The loud sample reached the sink this long before the read returned.
                onset_ns = read_at - static_cast<long long>(frames_per_read - i) * 1000000000LL / rate;
                armed = false;
                break;
            }
        }
    }
}

constexpr double not_heard = -1e9;

// One play and the milliseconds until it is heard; not_heard when it is not within 2 s. A null
// sink takes what comes at once, so the estimate can come out a fraction of a millisecond below
// zero: the read's own timing.
double heard_after(int sound) {
    onset_ns = 0;
    armed = true;
    const long long played = now_ns();
    play_game_sound(sound);
    while (armed && now_ns() - played < 2000000000LL)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    armed = false;
    return onset_ns ? static_cast<double>(onset_ns - played) / 1e6 : not_heard;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string monitor = std::string(argc > 1 ? argv[1] : "out") + ".monitor";
    const pa_sample_spec spec{PA_SAMPLE_S16LE, rate, 1};
    const pa_buffer_attr attr{static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
                              static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
                              frames_per_read * 2};
    int error = 0;
    pa_simple* in = pa_simple_new(nullptr, "sound latency", PA_STREAM_RECORD, monitor.c_str(), "monitor", &spec,
                                  nullptr, &attr, &error);
    if (!in) {
        std::fprintf(stderr, "sound_latency: cannot record %s\n", monitor.c_str());
        return 1;
    }
    std::thread(record, in).detach();
    // A monitor of an idle sink takes a while before data flows.
    while (recorded_frames < rate / 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    const int sounds[] = {IDW_NEW_PIECE, IDW_BLOCKED, IDW_MUTANT_GONE};
    const double first = heard_after(IDW_NEW_PIECE);
    std::vector<double> warm;
    int lost = 0;
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const double ms = heard_after(sounds[i % 3]);
        if (std::getenv("SOUND_LATENCY_EACH"))
            std::fprintf(stderr, "play %d (sound %d): %.1f ms\n", i, sounds[i % 3], ms);
        if (ms == not_heard)
            ++lost;
        else
            warm.push_back(ms);
    }
    std::this_thread::sleep_for(std::chrono::seconds(7));  // the output closes after 5 s unused
    const double after_idle = heard_after(IDW_NEW_PIECE);
    std::sort(warm.begin(), warm.end());
    const auto shown = [](double ms) {
        char text[32] = "not heard";
        if (ms != not_heard)
            std::snprintf(text, sizeof text, "%.1f ms", ms);
        return std::string(text);
    };
    std::printf("first play         %s\n", shown(first).c_str());
    if (!warm.empty())
        std::printf("later plays (%zu)   median %5.1f ms, slowest %5.1f ms\n", warm.size(), warm[warm.size() / 2],
                    warm.back());
    std::printf("after 7 s unused   %s\n", shown(after_idle).c_str());
    std::printf("not heard          %d\n", lost);
    return lost == 0 && first != not_heard && after_idle != not_heard ? 0 : 1;
}
