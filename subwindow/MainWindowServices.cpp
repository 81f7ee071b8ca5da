#include "shell/subwindow/MainWindowServices.h"

bool systemSuspended = false;
