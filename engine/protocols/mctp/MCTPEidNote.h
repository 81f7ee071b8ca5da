#pragma once
// The note of an MCTP endpoint ID, shared by the PA MCTP records and the MCTP
// decoder plug-in's report: plain C++, no Qt.

// "Null EID", "Reserved" or, for a destination, "Broadcast"; null for an ID
// that has no note.
inline const char* mctpEidNote(unsigned eid, bool destination) {
    if (eid == 0)
        return "Null EID";
    if (eid <= 7)
        return "Reserved";
    if (eid == 0xFF && destination)
        return "Broadcast";
    return nullptr;
}
