#pragma once
// The texts Qt's own dialogs and buttons show (Yes/No, the file dialog) follow the game's language.
void apply_qt_language();
