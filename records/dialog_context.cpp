// The dialogs' owner and help, filled in by the main window.
#include "records/dialog_context.h"

DialogContext dialog_context;
