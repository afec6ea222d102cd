#pragma once
// Where the game keeps its settings in the registry store, and the values a first start writes.
// The setup program writes the same keys and defaults (it shares no code with the game; a test
// holds the two copies together).
// SPDX-License-Identifier: GPL-3.0-or-later
namespace settings_keys {

// The registry store's folder below the user's config home.
inline constexpr const char* store_folder = "Brimtide/registry";
// The packaged game's own store, so that removing a setup's copy (which deletes the settings key)
// leaves its settings alone; the setup never opens it.
inline constexpr const char* packaged_store_folder = "kreisla";
inline constexpr const char* settings_key_path = "Software\\Brimtide\\Kreisla97";
inline constexpr const char* version_key_path = "Software\\Brimtide\\Kreisla97\\V1.00";
inline constexpr const char* default_options = "00001,00003,00021,00001,00005";
inline constexpr const char* default_last_pos = "00010,00010,00400,00476";

}  // namespace settings_keys
