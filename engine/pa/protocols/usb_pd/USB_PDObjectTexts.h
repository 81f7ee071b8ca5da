#pragma once
// USB PD data objects: the kind byte that the raw data cell carries to pick
// an object's content decoder, and the content decoders of the power
// negotiation objects (PDOs, RDOs, BIST, Battery Status, Alert,
// Get_Country_Info, Enter_USB, EPR_Mode, Source_Info and Revision). Each
// decoder takes the object as bytes, most significant first, and appends one
// text to the Detail pane's lines; fewer than four bytes append nothing.
// Numbers are written in the C locale.
#include <QStringList>
#include <QtGlobal>

enum PdObjectKind : quint8 {
    kPdFixedPdo = 0,
    kPdBatteryPdo = 1,
    kPdVariablePdo = 2,
    kPdAugmentedPdo = 3,
    kPdFixedRdo = 4,
    kPdBatteryRdo = 5,
    kPdProgrammableRdo = 6,
    kPdBist = 7,
    kPdBatteryStatus = 8,
    kPdAlert = 9,
    kPdCountryCode = 10,
    kPdVdmHeader = 11,
    kPdIdentityVdo = 12,
    kPdSvidsVdo = 13,
    kPdModesVdo = 14,
    // Any other VDO; the byte is 16 x position + 15.
    kPdOtherVdo = 15,
    kPdEnterUsb = 16,
    kPdEprMode = 18,
    kPdSourceInfo = 19,
    kPdRevision = 20,
};

// Message code 49 (Source_Capabilities) gives the source texts, any other
// the sink texts. Flags bit 0: the message is of revision 3.
void describeFixedPdo(const quint8* v, int n, QStringList& out, int messageCode, int flags);
void describeBatteryPdo(const quint8* v, int n, QStringList& out, int messageCode);
void describeVariablePdo(const quint8* v, int n, QStringList& out, int messageCode);
// A source APDO sets avsSelected (EPR or SPR AVS); a sink one leaves it.
void describeAugmentedPdo(const quint8* v, int n, QStringList& out, int messageCode, bool& avsSelected);
void describeFixedRdo(const quint8* v, int n, QStringList& out, int flags);
void describeBatteryRdo(const quint8* v, int n, QStringList& out, int flags);
// The revision 3 form follows the APDO described last: AVS or Programmable.
void describeProgrammableRdo(const quint8* v, int n, QStringList& out, int flags, bool avsSelected);
void describeBistObject(const quint8* v, int n, QStringList& out, int flags);
void describeBatteryStatus(const quint8* v, int n, QStringList& out);
void describeAlert(const quint8* v, int n, QStringList& out);
void describeCountryCode(const quint8* v, int n, QStringList& out);
void describeEnterUsb(const quint8* v, int n, QStringList& out);
void describeEprMode(const quint8* v, int n, QStringList& out);
void describeSourceInfo(const quint8* v, int n, QStringList& out);
void describeRevision(const quint8* v, int n, QStringList& out);

// The content decoder of a power-negotiation kind (0 to 10, 16, 18 to 20);
// false, with nothing appended, for a VDO kind or an unknown one.
bool describePowerObject(int kind, int flags, int messageCode, const quint8* v, int n, QStringList& out,
                         bool& avsSelected);
