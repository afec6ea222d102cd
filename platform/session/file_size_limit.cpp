// Writes past the file-size limit fail instead of ending the program with SIGXFSZ.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/file_size_limit.h"

#include <csignal>

void take_file_size_limit_as_write_error() { std::signal(SIGXFSZ, SIG_IGN); }
