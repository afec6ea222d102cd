#pragma once
// The start-up's way into the settings store: the window first, the store's writes after it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

// Reads the settings as read_settings() does, but only notes what a first start (or a store
// that lacks some values) writes back: the installation marker, the settings key and the
// defaults. write_pending_defaults() writes them.
// A copy that owns a data directory of its own (the system's packaged game, OWN_DATA_PATH not
// empty) takes it as data_path, neither reads nor stores "DataPath" and leaves the installation
// marker alone: no setup installed it, and the setup must not take any folder for its installation.
void read_settings_deferring_defaults(const std::string& own_data_path = {});

// Writes what read_settings_deferring_defaults() noted; nothing when nothing waits. Every save
// writes it first, so that a save never finds the settings key missing. It waits only briefly for
// another program's lock of the store; what it could not write stays noted for the next call.
void write_pending_defaults();
