#include "records/dialog_context.h"

DialogContext dialog_context;
