#pragma once
// The texts Qt's own dialogs and buttons show (Yes/No, the file dialog) follow the game's language.
// SPDX-License-Identifier: GPL-3.0-or-later
void apply_qt_language();
