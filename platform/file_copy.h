#pragma once
// Copying one file to a new name, in the two ways an installer needs.
//
// Both keep the source's permission bits (less the process's umask), so a copied program stays
// runnable, and both read the source as a regular file: a directory or a missing source fails.
// Neither leaves a partly written file under the target's name.
#include <string_view>

// Copies to a target that must not exist yet; fails when anything already has its name.
bool file_copy_new(std::string_view source, std::string_view target);

// Copies over whatever the target is: the copy is written beside it first and then renamed onto
// it, so a failed copy leaves the old target whole. An empty directory in the target's place is
// removed; a directory with contents is never touched, and the copy fails.
bool file_copy_replace(std::string_view source, std::string_view target);
