#pragma once
// Reading a small file whose name comes from outside: only a regular file is read, opening never
// waits (a FIFO in its place is refused, not opened for a writer), and never more than a limit.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <string>
#include <string_view>

enum class FileRead {
    ok,       // every byte of the file is in bytes
    longer,   // the file holds more than the limit: bytes has the first limit of them
    missing,  // nothing has the name, or a directory on the way is missing
    refused,  // not a regular file, or it cannot be opened (no right to read, a loop of links)
    failed,   // a read error: bytes has what came before it
};

// Appends the file's bytes (the path's own bytes name it; links are followed) to bytes.
FileRead file_read_regular(std::string_view path, std::size_t limit, std::string& bytes);
