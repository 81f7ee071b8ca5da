#pragma once
// The fields of the device words the instrument sends for an I2C bus, which
// the I2C, SMBus, PMBus and HID over I2C decoders all read.
class cPAFWData;

// Where a decoder keeps each field of the current word; a null place (HID
// over I2C has no event field) leaves that field unread.
struct I2CWordFieldPlaces {
    int* nack;      // bit 0
    int* byte;      // bits 1-8
    int* stop;      // bit 9
    int* restart;   // bit 10
    int* start;     // bit 11
    int* byteValid; // bit 12
    int* event;     // bits 13-16
    int* levels;    // bits 17-27: the LA levels
};

void setI2CWordFields(cPAFWData* decoder, const I2CWordFieldPlaces& places);
