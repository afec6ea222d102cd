#pragma once
// The new-highscore dialog (109 German, 110 English) and the highscore table dialog (113, one
// template for both languages).
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <span>

#include "platform/dialogs/dialog.h"

const DialogTemplate& new_highscore_template(bool german);
std::span<const DialogControl> new_highscore_controls(bool german);

const DialogTemplate& highscore_table_template();
std::span<const DialogControl> highscore_table_controls();

// The table dialog is filled by position: after the Exit button come the ten names, the ten
// scores and the ten levels, then the four column headings.
inline constexpr std::size_t table_first_name_row = 1;
inline constexpr std::size_t table_first_score_row = 11;
inline constexpr std::size_t table_first_level_row = 21;
inline constexpr std::size_t table_first_heading_row = 31;
