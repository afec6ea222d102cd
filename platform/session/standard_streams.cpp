// Standard input, output and error that the program was started without: the null device
// stands in for each closed one.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool fill_closed_standard_streams() {
    bool ok = true;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is the closed one, as the lower ones are open by now.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened == fd)
            continue;
        if (opened >= 0)
            ::close(opened);
        ok = false;
    }
    return ok;
}
