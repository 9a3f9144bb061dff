// Each start-up table has its own source file; this one only checks that the header stands alone.
#include "client/tables/PreloadTables.h"
