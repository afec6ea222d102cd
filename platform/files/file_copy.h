#pragma once
// Copying files to new names, in the ways an installer needs.
//
// Every copy keeps the source's permission bits (less the process's umask), so a copied program
// stays runnable. A source must be a regular file: a directory, a device or a FIFO fails. A
// symbolic link of the user's or the system's (root's) is followed to a regular file that the
// user or the system owns, as a packager's links between identical files are; any other link
// fails, so a planted link cannot smuggle a file in.
// No copy leaves a partly written file under the target's name.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>
#include <vector>

enum class CopySource {
    any_file,  // any regular file
    program,   // a regular file with a run bit
};

// Copies to a target that must not exist yet; fails when anything already has its name.
bool file_copy_new(std::string_view source, std::string_view target, CopySource kind = CopySource::any_file);

// Copies over whatever the target is: the copy is written beside it first and then renamed onto
// it, so a failed copy leaves the old target whole. An empty directory in the target's place is
// removed; a directory with contents (or a device or FIFO) is never touched, and the copy fails.
bool file_copy_replace(std::string_view source, std::string_view target, CopySource kind = CopySource::any_file);

// Several copies that replace their targets together: each is written beside its target first
// (a hidden name in the same directory), and only commit puts them in place.
struct StagedCopy {
    std::string temporary;
    std::string target;
};

// Writes the copy beside the target and adds it to staged; false (nothing added, nothing left)
// when the source cannot be copied or the target could not be replaced (see file_copy_replace).
bool file_copy_stage(std::string_view source, std::string_view target, CopySource kind,
                     std::vector<StagedCopy>& staged);
// Puts every staged copy in its target's place. All or none: when one cannot be put in place,
// the targets already replaced get their old files back and every copy is removed. staged is
// empty afterwards.
bool file_copy_commit(std::vector<StagedCopy>& staged);
// Removes the staged copies without touching a target; staged is empty afterwards.
void file_copy_discard(std::vector<StagedCopy>& staged);

// The hidden names the copies above use beside a target: ".<target>.<pid>-<6 letters or
// digits>", and that name + ".old<n>" for the old file a commit keeps until the set is in place.
// A process killed on the way leaves them; this reads one back. False for any other name.
struct CopyLeftover {
    std::string target_name;  // the name of the file it was copied for, in the same directory
    int pid = 0;              // the process that made it
    bool old_file = false;    // the target's old contents, not the new copy
};
bool file_copy_leftover(std::string_view name, CopyLeftover& leftover);
