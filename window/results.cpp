// The end of a game: its result goes to the highscore table.
#include "engine/window_services.h"
#include "records/highscore_dialogs.h"

void offer_result(int score, int level) { offer_highscore(score, level); }
