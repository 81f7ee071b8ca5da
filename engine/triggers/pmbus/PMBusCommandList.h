#pragma once
// The command list of the PMBus condition editor: item 0 "XXh" (any
// command), then item k for command code k - 1, named "<name> (<code>h)".
// It follows the PMBus module's command table with the trigger editor's own
// texts where the two differ.
#include <QStringList>

constexpr int kPMBusCommandItems = 257;

QStringList pmbusCommandItems();
