// The string table: the language rule and every text exactly.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/string_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/ids.h"

namespace {
// The flag goes in as a plain int, 1 for German and 0 for English; each named id owns two
// neighbouring slots, id and id + 1, one per language.
std::string german(int id) { return text_for_language(id, 1); }
std::string english(int id) { return text_for_language(id, 0); }
}  // namespace

TEST(records_string_table, LanguageRulePicksNOrNPlusOne) {
    EXPECT_EQ(german(IDS_SCORE), "Punkte:");
    EXPECT_EQ(english(IDS_SCORE), "Score:");
    EXPECT_EQ(text_for_language(IDS_SCORE, -7), "Punkte:") << "any nonzero flag is German";
    // Both languages read alike here, so this pair cannot show which slot was picked; the texts
    // around it do.
    EXPECT_EQ(german(IDS_BONUS), "Bonus:");
    EXPECT_EQ(english(IDS_BONUS), "Bonus:");
    EXPECT_EQ(german(IDS_PRODUCT), "Kreisla '97");
    EXPECT_EQ(english(IDS_PRODUCT), "Whirlytiles '97");
    // string_resource gives null for this same id, so text_for_language has to turn a missing
    // entry into an empty string.
    EXPECT_EQ(german(7), "") << "an id outside the table gives an empty text";
}

TEST(records_string_table, TextsAreExact) {
    // Umlauts and ß as UTF-8 bytes, spelled out so an editor cannot change them unseen.
    EXPECT_EQ(german(IDS_NEXT_HIGHSCORE), "N\xC3\xA4" "chster Highscore");
    // A hex escape swallows every hex digit after it: \xBC may stand before r, but \xA4 before
    // "chster" needs the literal split.
    EXPECT_EQ(german(IDS_READY_FOR_LEVEL), "Fertig f\xC3\xBCr Level");
    EXPECT_EQ(german(IDS_NO_MEMORY),
              "Das Programm wird abgebrochen, da nicht genug Speicher zur Verf\xC3\xBCgung steht!");
    EXPECT_EQ(german(IDS_OPTIONS_END_GAME),
              "Das Ver\xC3\xA4ndern der Einstellungen beendet das Spiel !\n"
              "M\xC3\xB6" "chtest Du die Optionen trotzdem  \xC3\xA4ndern ?");
    EXPECT_EQ(english(IDS_OPTIONS_END_GAME),
              "Changing the options will stop the game !\nDo you want to change them anyway ?");
    EXPECT_EQ(english(IDS_ERROR), "An error occured !");
    EXPECT_EQ(english(IDS_NO_TIMER),
              "The program will be aborted, because all the systems timers are already used!");
    // The trailing blanks are part of the text and pad both languages to 30 characters: 17 + 13
    // here, 8 + 22 in English.
    EXPECT_EQ(german(IDS_EMPTY_ENTRY), "Noch nicht belegt" + std::string(13, ' '));
    EXPECT_EQ(english(IDS_EMPTY_ENTRY), "Not used" + std::string(22, ' '));
}

TEST(records_string_table, EveryNamedTextHasBothLanguagesAndNothingElseIsThere) {
    // A text added to the table must be listed here too, or the count below no longer matches.
    const int named[] = {IDS_PRODUCT, IDS_SCORE, IDS_BONUS, IDS_NO_MEMORY, IDS_ERROR,
                         IDS_NO_TIMER, IDS_GAME_OVER, IDS_WRITE_FAILED, IDS_EMPTY_ENTRY,
                         IDS_NEXT_HIGHSCORE, IDS_READY_FOR_LEVEL, IDS_LEVEL_COMPLETED, IDS_PAUSED, IDS_SETTINGS_WRITE_FAILED,
                         IDS_OPTIONS_END_GAME, IDS_EXPORT_FAILED};
    int present = 0;
    for (int id : named) {
        // ASSERT rather than EXPECT, since strlen below must not be given a null.
        ASSERT_NE(string_resource(id), nullptr) << id;
        ASSERT_NE(string_resource(id + 1), nullptr) << id + 1;
        EXPECT_GT(std::strlen(string_resource(id)), 0u);
    }
    for (int id = -1; id < 200; ++id)
        present += string_resource(id) != nullptr;
    // 16 ids with two slots each make 32; an unlisted entry within -1 to 199 raises the count, and
    // overlapping pairs lower it.
    EXPECT_EQ(present, 2 * static_cast<int>(std::size(named)));
    for (int id : {0, 7, 30, 31, 32, 33, 34, 35, 40})
        EXPECT_EQ(string_resource(id), nullptr) << id;
}
