#pragma once
// A file-size limit set by an administrator (ulimit -f) must not kill the program at a write:
// the write fails with EFBIG instead, and the caller reports it as any failed write.
// SPDX-License-Identifier: GPL-3.0-or-later

// Call first thing in main(): from then on SIGXFSZ is ignored.
void take_file_size_limit_as_write_error();
