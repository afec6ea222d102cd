// The bilingual string table and the language rule that picks a text from it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/string_table.h"

#include <iterator>

#include "resources/ids.h"

namespace {

// Keeps the game's texts as pairs of an id and a UTF-8 string, and finds them by a linear search.
// The language rule sits on top: it turns a German id into the id to look up, then copies the text
// found into a string.
struct StringResource {
    int id;
    const char* text;
};

// Entries are found by id, not by position, so gaps in the numbering do no harm; of two entries
// with one id the first would win. Parity does not tell the language: 5 is German, but so is 8.
constexpr StringResource table[] = {
    {IDS_PRODUCT, "Kreisla '97"},
    {IDS_PRODUCT + 1, "Whirlytiles '97"},
    {IDS_SCORE, "Punkte:"},
    {IDS_SCORE + 1, "Score:"},
    {IDS_BONUS, "Bonus:"},
    {IDS_BONUS + 1, "Bonus:"},
    {IDS_NO_MEMORY, "Das Programm wird abgebrochen, da nicht genug Speicher zur Verfügung steht!"},
    {IDS_NO_MEMORY + 1, "Due to few memory the program will be aborted now!"},
    {IDS_ERROR, "Ein Fehler trat auf !"},
    {IDS_ERROR + 1, "An error occured !"},
    {IDS_NO_TIMER, "Das Programm wird abgebrochen, weil kein System-Zeitgeber verfügbar ist!"},
    {IDS_NO_TIMER + 1, "The program will be aborted, because all the systems timers are already used!"},
    {IDS_GAME_OVER, "Spiel - Ende ..."},
    {IDS_GAME_OVER + 1, "End of Game ..."},
    {IDS_WRITE_FAILED, "Datei-Fehler: Die Highscores konnten nicht geschrieben werden !"},
    {IDS_WRITE_FAILED + 1, "File error: Highscores could not be written !"},
    // Placeholder names fill the 30-character name column of the highscore table.
    {IDS_EMPTY_ENTRY, "Noch nicht belegt             "},
    {IDS_EMPTY_ENTRY + 1, "Not used                      "},
    {IDS_NEXT_HIGHSCORE, "Nächster Highscore"},
    {IDS_NEXT_HIGHSCORE + 1, "Next Highscore"},
    {IDS_READY_FOR_LEVEL, "Fertig für Level"},
    {IDS_READY_FOR_LEVEL + 1, "Ready for Level"},
    {IDS_LEVEL_COMPLETED, "Level geschafft !!!"},
    {IDS_LEVEL_COMPLETED + 1, "Level completed !!!"},
    {IDS_PAUSED, "PAUSE ..."},
    {IDS_PAUSED + 1, "PAUSED ..."},
    {IDS_SETTINGS_WRITE_FAILED, "Datei-Fehler: Die Einstellungen konnten nicht gespeichert werden !"},
    {IDS_SETTINGS_WRITE_FAILED + 1, "File error: Settings could not be saved !"},
    {IDS_OPTIONS_END_GAME,
     "Das Verändern der Einstellungen beendet das Spiel !\nMöchtest Du die Optionen trotzdem  ändern ?"},
    {IDS_OPTIONS_END_GAME + 1, "Changing the options will stop the game !\nDo you want to change them anyway ?"},
    {IDS_EXPORT_FAILED, "Export-Datei konnte nicht erzeugt werden ..."},
    {IDS_EXPORT_FAILED + 1, "Unable to create export file ..."},
};

}  // namespace

const char* string_resource(int id) {
    for (const StringResource& entry : table)
        if (entry.id == id)
            return entry.text;
    // An unknown id is an ordinary result here, so a direct caller must check for null before
    // using the text.
    return nullptr;
}

std::string text_for_language(int german_id, int german) {
    // Expects the German id: IDS_SCORE (3) with german 0 looks up 4, "Score:". Passing 4 itself
    // would look up 5 and give "Bonus:".
    const char* text = string_resource(german ? german_id : german_id + 1);
    // The null check is needed because a std::string must not be built from a null pointer.
    return text ? std::string(text) : std::string();
}
