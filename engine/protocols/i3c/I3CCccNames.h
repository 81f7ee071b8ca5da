#pragma once
// The I3C common command codes: each code's name, the payload it always
// carries and the texts of a record's Information and Error cells, and the
// MIPI device types of a DCR. Plain C++: the PA module and the MCTP decoder
// plug-in read the same table.

// The name of a command code (taken as its low byte); empty for codes
// without one.
const char* i3cCccNameText(int code);
// The payload bytes a command always carries; -1 where the length varies
// or is not fixed by the command alone.
int i3cCccPayloadLength(int code);

// The Information text of a record that carries this command code ("Vendor
// CCC" and "Reserved CCC" for the codes without their own).
const char* i3cCccDescription(int code);
// The Error cell text of an error code 0-15, ending with one blank; empty
// for 0, 15 and any other number.
const char* i3cErrorText(int code);

// The MIPI device type of a DCR value; empty for values without one.
const char* i3cDcrDeviceType(int dcr);
