#pragma once
// Where each protocol keeps its condition records in the trigger block: the
// record of condition i lies at Offset + Size i. The protocols' conditions
// and the trigger command frames read these.

// Where a protocol keeps its condition records: condition i at block
// +offset + size i, for i below count.
struct TrigRecordLayout {
    int offset;
    int size;
    int count;
};

// The I2C family (I2C, I3C, SMBus, PMBus, HID over I2C) shares one place.
constexpr int kI2CCondOffset = 363;
constexpr int kI2CCondSize = 18;
constexpr int kI2CCondCount = 8;
constexpr int kI3CCondOffset = kI2CCondOffset;
constexpr int kI3CCondSize = kI2CCondSize;
constexpr int kI3CCondCount = kI2CCondCount;
constexpr int kSMBusCondOffset = kI2CCondOffset;
constexpr int kSMBusCondSize = kI2CCondSize;
constexpr int kSMBusCondCount = kI2CCondCount;

// Records 0..3 reach the instrument.
constexpr int kUARTCondOffset = 348;
constexpr int kUARTCondSize = 67;
constexpr int kUARTCondCount = 8;
constexpr int kUARTSentConditions = 4;

constexpr int kCANCondOffset = 344;
constexpr int kCANCondSize = 27;
constexpr int kCANCondCount = 8;

constexpr int kProfiBusCondOffset = 339;
constexpr int kProfiBusCondSize = 32;
constexpr int kProfiBusCondCount = 8;

constexpr int kDALICondOffset = 340;
constexpr int kDALICondSize = 7;
constexpr int kDALICondCount = 8;

constexpr int kUSBPDCondOffset = 340;
constexpr int kUSBPDCondSize = 22;
constexpr int kUSBPDCondCount = 8;

constexpr int kSENTCondOffset = 340;
constexpr int kSENTCondSize = 18;
constexpr int kSENTCondCount = 8;
constexpr int kSENTAuxOffset = 227; // host byte of the conditions' auxiliary fields

constexpr int kLINCondOffset = 340;
constexpr int kLINCondSize = 19;
constexpr int kLINCondCount = 8;

constexpr int kSPICondOffset = 351;
constexpr int kSPICondSize = 35;
constexpr int kSPICondCount = 8;
constexpr int kSPIWordSizeOffset = 349;

constexpr int kT1SCondOffset = 344;
constexpr int kT1SCondSize = 52;
constexpr int kT1SCondCount = 8;

constexpr int kUSB11CondOffset = 345;
constexpr int kUSB11CondSize = 19;
constexpr int kUSB11CondCount = 8;
constexpr int kBissCCondOffset = 343;
constexpr int kBissCCondSize = 25;
constexpr int kBissCCondCount = 8;
constexpr int kBissCDataTypeOffset = 112; // shared by the eight conditions

constexpr int kDPAuxCondOffset = 344;
constexpr int kDPAuxCondSize = 42;
constexpr int kDPAuxCondCount = 8;
