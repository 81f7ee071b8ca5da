#pragma once
// Registers the scope dialogs with the engine side that runs them.
void installScopeDialogs();
