#pragma once
// Replacing a file whole or not at all, and only where the user may: the new bytes go to a
// temporary file beside the old one, reach the disk, and then take the old one's name in one
// step. A failure at any point leaves the old file as it was.
//
// Symbolic links are written through, so a file the player keeps elsewhere stays where it is,
// but only links of the user's own: a link that belongs to another user is refused (as the
// kernel's protected-links rule refuses links planted in shared directories). The file at the
// end may be another user's where the user may write it, except in a world-writable sticky
// directory (the protected-regular rule).
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>

// Where a write to path lands: path itself, or the end of its chain of links. False when a link
// of the chain belongs to another user, when another user's file at the end may not be written
// (see above), when something other than a regular file is there (a directory, a FIFO, a
// device), or when the chain does not end. Nothing there yet is no failure: the target is then
// the name a new file would get.
bool file_write_target(std::string_view path, std::string& target);

// Replaces the file at path (through its links, see above) with bytes. An existing file keeps its
// permission bits; a new one gets 0666 less the umask. False when nothing was replaced.
bool file_replace(std::string_view path, std::string_view bytes);

// The same for a file that others may share (a highscore file of all the players of a machine):
// replaced as above where that keeps the file's owner, its group and its mode; written in place
// where the folder may not be written (no temporary can be made there) or where the new file
// would belong to the user rather than to the old file's owner or group. An in-place write is
// not atomic: a crash or a power cut in the middle leaves part of the new bytes over the old,
// and a failed write (a full disk, a file-size limit) puts the old bytes back where it can, but
// it still says false whenever the new bytes are not all on the disk.
bool file_replace_keeping_owner(std::string_view path, std::string_view bytes);

// Removes what replacements of path left beside its file when their process died in the middle
// (kill -9, a power cut): the temporaries above, the user's own, whose process is gone. No other
// name is touched. Run at a program's start; returns how many were removed.
int remove_abandoned_temporaries(std::string_view path);
