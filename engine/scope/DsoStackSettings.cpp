/*
 * Holds one process-wide dialog runner and calls it for a settings record; a null record gives 0
 * too.
 */
#include "engine/scope/DsoStackSettings.h"

namespace {
DsoStackDialogRunner g_runner = nullptr;
}

void setDsoStackDialogRunner(DsoStackDialogRunner runner) {
    g_runner = runner;
}

DsoStackDialogRunner dsoStackDialogRunner() {
    return g_runner;
}

int runDsoStackDialog(DsoStackSettings* settings, QWidget* parent) {
    return (g_runner && settings) ? g_runner(settings, parent) : 0;
}
