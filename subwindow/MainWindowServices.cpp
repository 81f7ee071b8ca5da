/*
 * Holds the storage of the shared suspend flag, clear at start.
 */
#include "subwindow/MainWindowServices.h"

bool systemSuspended = false;
