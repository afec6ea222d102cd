// Planted: the sweep of leftovers reaching up into the installation for the distribution's table.
#include "setup/distribution_files.h"
#include "setup/installation.h"
