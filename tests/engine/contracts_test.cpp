// The engine names its sounds and texts by number without including the resources' header (it
// links nothing but the standard library); the two lists must agree, or a landing would play
// the wrong sound and a box show the wrong text.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/engine_internal.h"
#include "resources/ids.h"

TEST(engine_contracts, SoundAndTextIdsMatchTheResources) {
    static_assert(engine_ids::sound_spawn == IDW_NEW_PIECE);
    static_assert(engine_ids::sound_blocked == IDW_BLOCKED);
    static_assert(engine_ids::sound_mutant == IDW_MUTANT_GONE);
    static_assert(engine_ids::text_product == IDS_PRODUCT);
    static_assert(engine_ids::text_no_memory == IDS_NO_MEMORY);
    static_assert(engine_ids::text_error == IDS_ERROR);
    static_assert(engine_ids::text_no_timer == IDS_NO_TIMER);
    static_assert(engine_ids::text_game_over == IDS_GAME_OVER);
    static_assert(engine_ids::text_ready_for_level == IDS_READY_FOR_LEVEL);
    static_assert(engine_ids::text_level_completed == IDS_LEVEL_COMPLETED);
    SUCCEED() << "checked when compiled";
}
