// The running dialog's controls: their widgets by id, focus, checks, edit limits, trackbars and
// progress bars. Texts are set where controls are built, the caption where the window is fitted.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/dialog_internal.h"
#include "platform/dialogs/trackbar_widget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <algorithm>

// Skips entries whose widget is gone and returns the first match, so of several controls with one
// id only the first living one is reached. The pointer refers into dialog.controls and lasts only
// as long as that vector is not resized.
ControlEntry* control_by_id(Dialog& dialog, int id) {
    for (ControlEntry& c : dialog.controls)
        if (c.id == id && c.widget)
            return &c;
    return nullptr;
}

namespace {

// One null result covers both an unknown id and a widget of the wrong type, which lets the
// functions below quietly do nothing in either case.
template <typename Widget>
Widget* find_as(Dialog& dialog, int id) {
    ControlEntry* c = control_by_id(dialog, id);
    return c ? qobject_cast<Widget*>(c->widget.data()) : nullptr;
}

// The entry's kind is checked before the static_cast, which does no check of its own.
TrackbarWidget* find_trackbar(Dialog& dialog, int id) {
    ControlEntry* c = control_by_id(dialog, id);
    return c && c->kind == ControlKind::trackbar ? static_cast<TrackbarWidget*>(c->widget.data()) : nullptr;
}

}  // namespace

QWidget* dialog_window(Dialog& dialog) { return dialog.window; }

QWidget* dialog_control(Dialog& dialog, int id) {
    ControlEntry* c = control_by_id(dialog, id);
    return c ? c->widget.data() : nullptr;
}

// Paints immediately, without a return to the event loop; a window not yet shown is skipped.
void repaint_dialog(Dialog& dialog) {
    if (dialog.window->isVisible())
        dialog.window->repaint();
}

// Edit fields are read live from the widget. For the rest the stored text is returned rather than
// what is on screen, and an unknown id gives an empty string.
std::string control_text(Dialog& dialog, int id) {
    ControlEntry* c = control_by_id(dialog, id);
    if (!c)
        return {};
    if (auto* edit = qobject_cast<QLineEdit*>(c->widget.data()))
        return edit->text().toStdString();
    return c->text.toStdString();
}

void set_control_focus(Dialog& dialog, int id) {
    ControlEntry* c = control_by_id(dialog, id);
    if (!c)
        return;
    // Remembered in any case, but the focus moves at once only if the window is already visible.
    dialog.initial_focus = c->widget;
    if (dialog.window->isVisible())
        c->widget->setFocus(Qt::OtherFocusReason);
}

void set_checked(Dialog& dialog, int id, bool checked) {
    auto* button = find_as<QAbstractButton>(dialog, id);
    if (!button || !button->isCheckable())
        return;
    // An exclusive group does not let its checked button be unchecked; the classic call does.
    QButtonGroup* group = button->group();
    const bool exclusive = group && group->exclusive();
    // Exclusion is lifted just for this one call and restored right after. Checking a button needs
    // no such step: the group then unchecks the previous one itself.
    if (exclusive && !checked)
        group->setExclusive(false);
    button->setChecked(checked);
    if (exclusive && !checked)
        group->setExclusive(true);
}

bool is_checked(Dialog& dialog, int id) {
    auto* button = find_as<QAbstractButton>(dialog, id);
    return button && button->isChecked();
}

void set_edit_limit(Dialog& dialog, int id, int characters) {
    // As with the classic limit, 0 (or less) means no limit of the program's own.
    if (auto* edit = find_as<QLineEdit>(dialog, id))
        edit->setMaxLength(characters > 0 ? characters : 32767);
}

void set_trackbar_range(Dialog& dialog, int id, int minimum, int maximum) {
    if (auto* slider = find_trackbar(dialog, id)) {
        // A reversed range collapses to its minimum: 10 to 5 becomes 10 to 10, and the page step
        // below becomes 1.
        slider->setRange(minimum, std::max(minimum, maximum));
        slider->setPageStep(std::max(1, (slider->maximum() - slider->minimum()) / 5));
        slider->update();
    }
}

void set_trackbar_position(Dialog& dialog, int id, int position) {
    if (auto* slider = find_trackbar(dialog, id))
        slider->setValue(position);  // QSlider keeps it within the range
}

int trackbar_position(Dialog& dialog, int id) {
    auto* slider = find_trackbar(dialog, id);
    return slider ? slider->value() : 0;
}

// Clamps both ends to the current range, so a range set afterwards does not adjust them. In a
// range of 0 to 100, a selection of -10 to 150 is kept as 0 to 100.
void set_trackbar_selection(Dialog& dialog, int id, int first, int last) {
    if (auto* slider = find_trackbar(dialog, id)) {
        slider->selection_first = std::clamp(first, slider->minimum(), slider->maximum());
        slider->selection_last = std::clamp(last, slider->minimum(), slider->maximum());
        slider->update();
    }
}

// As with the trackbar, a maximum below the minimum is raised to it.
void set_progress_range(Dialog& dialog, int id, int minimum, int maximum) {
    if (auto* bar = find_as<QProgressBar>(dialog, id))
        bar->setRange(minimum, std::max(minimum, maximum));
}

void set_progress_position(Dialog& dialog, int id, int position) {
    // QProgressBar ignores a value outside its range; the classic bar shows it at the end.
    if (auto* bar = find_as<QProgressBar>(dialog, id))
        bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}
