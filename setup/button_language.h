#pragma once
// The language of the standard buttons (Yes, No, OK) of the setup's message boxes.
// SPDX-License-Identifier: GPL-3.0-or-later

// German buttons ("Ja", "Nein") when german and Qt's own German translation is installed;
// otherwise, and for English, Qt's English ones.
void use_button_language(bool german);
