// Preloaded into the game by end-to-end tests (LD_PRELOAD): every fsync and fdatasync first
// waits KREISLA_TEST_FSYNC_MS milliseconds, as on a slow USB stick or a network home.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>

namespace {

void wait_as_a_slow_disk() {
    const char* ms = std::getenv("KREISLA_TEST_FSYNC_MS");
    const long wait = ms ? std::strtol(ms, nullptr, 10) : 0;
    if (wait <= 0)
        return;
    timespec left{wait / 1000, (wait % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0) {
    }
}

template <typename F>
F next_definition(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = next_definition<int (*)(int)>("fsync");
    wait_as_a_slow_disk();
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = next_definition<int (*)(int)>("fdatasync");
    wait_as_a_slow_disk();
    return real(fd);
}
