#pragma once
// What a dialog's controls show, read back by a test: the programs only set these.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProgressBar>

#include <utility>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/trackbar_widget.h"

// The trackbar's selection band, first and last position; (0, 0) when id is no trackbar.
inline std::pair<int, int> trackbar_selection(Dialog& dialog, int id) {
    const auto* slider = dynamic_cast<const TrackbarWidget*>(dialog_control(dialog, id));
    return slider ? std::make_pair(slider->selection_first, slider->selection_last) : std::make_pair(0, 0);
}

// The progress bar's position; 0 when id is no progress bar.
inline int progress_position(Dialog& dialog, int id) {
    const auto* bar = qobject_cast<const QProgressBar*>(dialog_control(dialog, id));
    return bar ? bar->value() : 0;
}
