// The setup program's own bilingual string table.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/setup_strings.h"

#include "setup/setup_ids.h"
#include "setup/setup_state.h"

#include <string_view>

namespace {

// The text is a view of a string literal, which lives as long as the program; setup_string hands
// out copies.
struct StringEntry {
    int id;
    std::string_view text;
};

// Ids 15, 16 and 21 to 32 were never used.
constexpr StringEntry string_table[] = {
    {1, "Soll Kreisla '97 von Ihrer Festplatte entfernt werden ?"},
    {2, "Remove Whirlytiles '97 from your harddisk ?"},
    {3, "ACHTUNG - Deinstallation !!!"},
    {4, "ATTENTION - Deinstallation !!!"},
    {5, "Das Installationsverzeichnis konnte nicht ermittelt werden ..."},
    {6, "Could not locate the installation-path ..."},
    {7, "ACHTUNG !!!"},
    {8, "ATTENTION !!!"},
    {9, "Installation abgeschlossen !"},
    {10, "Installation completed"},
    {11, "Kreisla '97"},
    {12, "Whirlytiles '97"},
    {13, "Die Installation wird abgebrochen !!!"},
    {14, "Installation will be aborted !!!"},
    {17, "Installation wegen fehlender oder defekter Datei unvollständig abgebrochen !!! Starten Sie "
         "SETUP.EXE erneut, um das unvollständig installierte Programm wieder zu entfernen ..."},
    {18, "Installation was aborted due to missing or corrupded file !!! Run SETUP.EXE again to remove "
         "the incomplete installed program from your harddisk ..."},
    {19, "Abbruch der Installation"},
    {20, "Installation aborted"},
    {33, "Fehler: Im gewählten Verzeichnis existieren bereits Dateien mit gleichem Namen ..."},
    {34, "Error: In the choosen path are just existing files with the same name ..."},
    {35, "Bitte löschen Sie nun noch manuell die Datei"},
    {36, "Please remove manually the following program file:"},
    {37, "Kreisla '97 Deinstallation"},
    {38, "Whirlytiles '97 Uninstallation"},
    {39, "Starten Sie das Setup-Programm erneut, um eine vollständige Installation durchzuführen !"},
    {40, "You should restart SETUP.EXE for a complete installation !"},
    {41, "Vorherige Version nicht gefunden ..."},
    {42, "Previous version not found ..."},
    // The path dialog refuses a name that no directory can have here (or that is too long for the
    // game to read back from its settings).
    {IDS_PATH_UNUSABLE, "Dieses Verzeichnis kann nicht verwendet werden. Bitte geben Sie ein anderes an."},
    {IDS_PATH_UNUSABLE + 1, "This path cannot be used. Please enter another one."},
};

// At most 255 characters, never cutting a character in two.
std::string first_255_characters(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In UTF-8 every byte after a character's first has the form 10xxxxxx, which the mask
        // turns into 0x80, so just first bytes are counted. "ü" is C3 BC: C3 masks to C0 and
        // counts, BC masks to 80 and does not. The count reaches 256 on the first byte of the
        // 256th character, and cutting before i keeps 255 whole ones.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > 255)
            return std::string(text.substr(0, i));
    }
    // Reached when the text has 255 characters or fewer, however many bytes they take; an empty
    // text comes back empty.
    return std::string(text);
}

}  // namespace

// Searches the table from the top and returns the first match, so ids must stay unique; a second
// entry with the same id would never be found.
std::string setup_string(int id) {
    for (const auto& entry : string_table)
        if (entry.id == id)
            return std::string(entry.text);
    // An id without an entry, such as 15, is no error here: the caller gets an empty text.
    return {};
}

// Id 9 gives entry 9 in German and entry 10 in English. Callers must pass the odd German id: 10
// passed in English would load entry 11, a German text. A new text therefore needs both entries,
// with neighbouring ids.
std::string load_setup_text(int german_id) { return first_255_characters(setup_string(setup_state.german ? german_id : german_id + 1)); }
