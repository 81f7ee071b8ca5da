#pragma once
// The 53 trigger types of an LA capture (the number stored in the trigger
// block selects the trigger dialog), which of them a device can trigger on,
// and the device's lists of protocol codes.
#include <QList>
#include <QStringList>

class VirtualSubWindow;

constexpr int kTriggerTypeCount = 53;

// The names in type order; those of the basic types (0-7, 41-43) translated.
QStringList getTriggerTypeNames();
// True for types 0, 1, 2, 5, 6 and 7, and for a type whose protocol code is
// in `codes`; false for every other type.
bool isTriggerTypeSupported(const QList<int>& codes, int type);
// The protocol code a device must list for `type`; 0 for the types offered
// always or never.
int triggerTypeProtocolCode(int type);

// The codes of one list of the device in runtime slot `slot`: countId 1 (the
// primary protocol list), 16 (the secondary) or 20 (the trigger codes). An
// unbound runtime or a failed count gives an empty list.
QList<int> getDeviceCodeListOfSlot(int slot, int countId);

// The lists of the window's device at position `device` (0..7) of its
// deviceSlot array: with primary the protocol list (ids 1/2), else the
// secondary one (16/17); and the trigger codes (20/21).
QList<int> getDeviceProtocolList(VirtualSubWindow* window, bool primary, int device);
QList<int> getDeviceTriggerCodeList(VirtualSubWindow* window, int device);
