#pragma once
// The 53 trigger types of an LA capture (the number stored in the trigger
// block selects the trigger dialog), which of them a device can trigger on,
// and the lists of protocol codes of the device in a runtime slot.
#include <QList>
#include <QStringList>

constexpr int kTriggerTypeCount = 53;

// The protocol types whose state-machine dialogs the triggers layer builds.
constexpr int kCANTriggerType = 8;
constexpr int kI2CTriggerType = 9;
constexpr int kI2STriggerType = 10;
constexpr int kLINTriggerType = 11;
constexpr int kProfiBusTriggerType = 13;
constexpr int kSPITriggerType = 14;
constexpr int kUARTTriggerType = 15;
constexpr int kUSB11TriggerType = 16;
constexpr int kUSBPDTriggerType = 25;
constexpr int kSMBusTriggerType = 27;
constexpr int kPMBusTriggerType = 28;
constexpr int kHIDoverI2CTriggerType = 29;
constexpr int kDALITriggerType = 31;
constexpr int kI3CTriggerType = 32;
constexpr int kModbusTriggerType = 33;
constexpr int kDPAuxTriggerType = 34;
constexpr int kSENTTriggerType = 44;
constexpr int kBissCTriggerType = 45;
constexpr int kMCTPOverSMBusTriggerType = 50;

// The names in type order; those of the basic types (0-7, 41-43) translated.
QStringList getTriggerTypeNames();
// The name of a type as written (untranslated); null outside 0..52.
const char* triggerTypeName(int type);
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
