#pragma once
// Modal dialogs built from templates, the way the classic dialog manager builds them.
//
// A template is plain data: a DialogTemplate (caption, size, font, style) and a table of
// DialogControl rows (kind, id, text, position and size in dialog units, style bits), written
// in the order in which Tab visits the controls. run_dialog builds the dialog, hands every event
// to the caller's procedure and returns the result the procedure passed to end_dialog.
//
// Dialog units come from the dialog font: a unit across is a quarter of the average width of
// the 52 letters, a unit down an eighth of a whole line of the font, descenders included. The
// classic fonts map to DejaVu Sans (see classic_font), so a template keeps the proportions it
// was designed with. A static text that DejaVu's letters make longer than its rectangle grows
// sideways within the dialog, so that no line of it is hidden.
//
// Keys and the close box behave as in the classic dialog manager: Enter clicks the default push
// button (the focused push button, when one has the focus; command id_ok when there is none),
// Escape sends the command id_cancel and the close box the message close, which becomes the
// command id_cancel unless the procedure takes it. None of them ends the dialog by itself: only
// end_dialog does. Mnemonics ('&') of buttons, texts and group boxes work with Alt; a text's or
// group box's mnemonic moves the focus to the next control that takes it.
//
// Texts are UTF-8. No function throws; asking for a control id that the dialog does not have
// does nothing and reads as empty, unchecked or 0.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/dialog_units.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

class QWidget;

inline constexpr int id_ok = 1;
inline constexpr int id_cancel = 2;

enum class ControlKind {
    push_button,
    text,          // static text; wraps at word boundaries, "\n" breaks a line
    icon,          // static icon shown at 32 x 32; text names the image (see DialogControl)
    bitmap,        // static bitmap shown at its own size; text names the image
    frame,         // static frame: black unless styled grey or etched
    group_box,     // a frame with a title; it does not own the controls inside it
    edit,          // single-line edit field
    radio_button,  // checking one unchecks the others of its group
    check_box,
    trackbar,      // horizontal, range 0..100 until set; tick marks below unless styled
    progress_bar,  // range 0..100 until set
};

// Style bits of a control, combined with |. Each names the kinds it applies to.
enum ControlStyle : unsigned {
    style_none = 0,
    style_default = 1u << 0,       // push_button: the default button
    style_centre = 1u << 1,        // text: centred
    style_right = 1u << 2,         // text, edit: aligned right
    style_sunken = 1u << 3,        // text, frame: a sunken edge
    style_grey = 1u << 4,          // frame: a grey outline
    style_etched = 1u << 5,        // frame: an etched outline
    style_border = 1u << 6,        // edit: a frame around the field
    style_read_only = 1u << 7,     // edit
    style_single_byte = 1u << 8,   // edit: accepts only characters of Windows-1252
    style_group = 1u << 9,         // radio_button: starts a new group (so does any other kind)
    style_ticks_top = 1u << 10,    // trackbar: tick marks above
    style_ticks_both = 1u << 11,   // trackbar: tick marks above and below
    style_no_ticks = 1u << 12,     // trackbar
    style_selection = 1u << 13,    // trackbar: shows the selection band
    style_disabled = 1u << 14,     // any: starts disabled
};

// Style bits of the dialog itself.
enum DialogStyle : unsigned {
    dialog_plain = 0,             // caption without a close box
    dialog_close_box = 1u << 0,   // caption with a close box (the system menu)
    dialog_centred = 1u << 1,     // centred on the owner (the screen without one) instead of placed at x, y
};

struct DialogTemplate {
    std::string_view caption;
    int x = 0, y = 0;  // dialog units from the owner's client area (below its menu bar; the screen's without owner)
    int width = 0, height = 0;  // client area, dialog units
    std::string_view font = "MS Sans Serif";
    int points = 8;
    unsigned style = dialog_close_box;
    // What the dialog is, the same in every language ("highscore-name"): its window role on X11,
    // by which window managers' per-dialog rules and scripts tell dialogs of one caption apart.
    std::string_view role{};
};

struct DialogControl {
    ControlKind kind = ControlKind::text;
    int id = -1;  // -1: not addressed by id
    // The caption, text or title. For icon and bitmap: the image's path, ":/..." for one in
    // the resource system; an icon may list several images of one icon separated by '|'.
    std::string_view text;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    unsigned style = style_none;
};

enum class DialogMessage {
    init,     // before the dialog is shown; return true to focus the first control that takes
              // focus, false when the procedure set the focus itself
    shown,    // once, when the dialog is on screen and its modal loop runs
    command,  // id: the button, radio button or check box clicked, or id_ok / id_cancel by key
    close,    // the close box; return false to have it sent on as the command id_cancel
};

struct Dialog;  // a running dialog; valid inside its procedure only

// Returns true when the procedure handled the message.
using DialogProcedure = std::function<bool(Dialog& dialog, DialogMessage message, int id)>;

// Builds the dialog, owned by owner (may be null), runs it modally and returns the result given
// to end_dialog (0 if the dialog went away otherwise). With an owner the dialog is its transient
// child and blocks only it; without one it blocks the whole program. The window is at least as
// wide as its caption needs, always on the owner's screen, and the owner is made the active
// window again afterwards.
int run_dialog(QWidget* owner, const DialogTemplate& dialog_template,
               std::span<const DialogControl> controls, DialogProcedure procedure);

// Ends the dialog with a result; from init, the dialog is never shown.
void end_dialog(Dialog& dialog, int result);

// The dialog's window, to own message boxes and file dialogs; and a control's widget.
QWidget* dialog_window(Dialog& dialog);
QWidget* dialog_control(Dialog& dialog, int id);

void set_dialog_caption(Dialog& dialog, std::string_view caption);
void repaint_dialog(Dialog& dialog);  // paints pending changes now, for work done without returning

// Texts of buttons, texts, group boxes and edit fields ('&' included where there is one).
void set_control_text(Dialog& dialog, int id, std::string_view text);
std::string control_text(Dialog& dialog, int id);
// The same by position in the template (0 = first row), for controls without an id.
void set_control_text_at(Dialog& dialog, std::size_t index, std::string_view text);

void set_control_focus(Dialog& dialog, int id);

// Radio buttons and check boxes. Checking a radio button unchecks the others of its group.
void set_checked(Dialog& dialog, int id, bool checked);
bool is_checked(Dialog& dialog, int id);

// Edit fields: the most characters the field takes (typed or set); 0 lifts the limit.
void set_edit_limit(Dialog& dialog, int id, int characters);

// Trackbars. Positions outside the range show at its nearest end.
void set_trackbar_range(Dialog& dialog, int id, int minimum, int maximum);
void set_trackbar_position(Dialog& dialog, int id, int position);
int trackbar_position(Dialog& dialog, int id);
// The band shown by style_selection; kept within the range.
void set_trackbar_selection(Dialog& dialog, int id, int first, int last);

// Progress bars. A position outside the range shows at its nearest end: above it, a full bar.
void set_progress_range(Dialog& dialog, int id, int minimum, int maximum);
void set_progress_position(Dialog& dialog, int id, int position);
