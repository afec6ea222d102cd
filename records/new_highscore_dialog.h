#pragma once
// The name typed into an open new-highscore dialog when the session ends under it: a logout or
// a lost display must enter what the player typed, as OK would have.
// SPDX-License-Identifier: GPL-3.0-or-later

// Closes the open name dialog as its OK button does, with the text typed so far, so that the
// result is entered and saved as usual once the dialog has returned. False when none is open.
bool confirm_open_name_dialog();

// For an exit that never returns into the dialog (the display is gone): enters the open
// dialog's result with the text typed so far into the table now, for the save that follows.
// At most once per dialog; on the user-interface thread only. False when nothing was entered.
bool enter_open_name_dialog();
