#pragma once
// A status bar part's text, read back by a test: the programs only set it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <string>

#include "platform/drawing/status_bar.h"

// The text of part (UTF-8); empty for a part that does not exist.
inline std::string status_text(const StatusBar& bar, int part) {
    return part >= 0 && part < static_cast<int>(bar.parts.size()) ? bar.parts[static_cast<std::size_t>(part)].text
                                                                  : std::string();
}
