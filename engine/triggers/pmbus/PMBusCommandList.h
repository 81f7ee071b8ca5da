#pragma once
// The command list of the PMBus condition editor: item 0 "XXh" (any
// command), then item k for command code k - 1, named "<name> (<code>h)".
// It is the protocol's command table in the trigger editor's spelling.
#include <QStringList>

constexpr int kPMBusCommandItems = 257;

QStringList pmbusCommandItems();
