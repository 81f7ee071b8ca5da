#pragma once
// Rules of the I3C bus that the protocol analyzer's decoder and the MCTP
// decoder plug-in both check. Plain C++: the plug-in compiles it in.

namespace i3cbus {

// Address bytes no target may answer to as the first address (TE0).
inline bool isTE0Address(int b) {
    switch (b) {
    case 0x7C:
    case 0x7D:
    case 0xBC:
    case 0xBD:
    case 0xDC:
    case 0xDD:
    case 0xEC:
    case 0xED:
    case 0xF4:
    case 0xF5:
    case 0xF8:
    case 0xF9:
    case 0xFD:
    case 0xFE:
    case 0xFF:
        return true;
    default:
        return false;
    }
}

// The R/W bit a direct command's target address must carry: 0 write, 1
// read, -1 not checked.
inline int directCccDirection(int ccc) {
    if (ccc >= 0x80 && ccc <= 0x8A)
        return 0;
    if (ccc >= 0x8B && ccc <= 0x91)
        return 1;
    switch (ccc) {
    case 0x93:
    case 0x96:
    case 0x98:
    case 0x9B:
    case 0x9C:
        return 0;
    case 0x94:
    case 0x95:
    case 0x99:
        return 1;
    default:
        return -1;
    }
}

} // namespace i3cbus
