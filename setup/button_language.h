#pragma once
// The language of the standard buttons (Yes, No, OK) of the setup's message boxes.

// German buttons ("Ja", "Nein") when german and Qt's own German translation is installed;
// otherwise, and for English, Qt's English ones.
void use_button_language(bool german);
