#pragma once
// Puts every protocol module built into the program into the operations
// table, with its dialogs. Safe to call more than once.
void paRegisterProtocolModules();
