#include "pa/tables/DpcdRegisterTable.h"

// The rows themselves are added register range by register range.
