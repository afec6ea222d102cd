// The setup program's one process-wide record.
#include "setup/setup_state.h"

SetupState setup_state;
