#pragma once
// The M-Bus telegram state machine: names every character's role in its
// frame (single character, short, control and long frame), checks lengths
// and checksums, and gives user-data characters a data-field code from the
// CI field's header layout and the DIF/DIFE/VIF/VIFE record walk.
#include <cstdint>

namespace mbus {

// Field codes, bits 20-23 of a result code.
enum Field : uint32_t {
    kFieldUnknown = 0,
    kFieldStop = 5,
    kFieldChecksum = 6,
    kFieldData = 7,
    kFieldCi = 8,
    kFieldA = 9,
    kFieldC = 10,
    kFieldL = 11,
    kFieldLongStart = 12,
    kFieldControlStart = 13,
    kFieldShortStart = 14,
    kFieldSingle = 15
};
constexpr uint32_t kChecksumMismatch = 0x04000000u;

inline uint32_t fieldCode(Field f) {
    return uint32_t(f) << 20;
}
inline uint32_t fieldOf(uint32_t code) {
    return (code >> 20) & 0xFu;
}
inline uint32_t dataFieldOf(uint32_t code) {
    return (code >> 12) & 0xFFu;
}

// Data-field codes of user-data characters, bits 12-19.
enum DataField : uint8_t {
    kDfNone = 0x00,
    kDfId0 = 0xFE, // identification number, BCD, low byte first
    kDfId1 = 0xFD,
    kDfId2 = 0xFC,
    kDfId3 = 0xFB,
    kDfAccess = 0xFA, // transmission counter
    kDfFixedStatus = 0xF9,
    kDfUnitsLow = 0xF8,
    kDfUnitsHigh = 0xF7,
    kDfCounter1_0 = 0xF6,
    kDfCounter1_1 = 0xF5,
    kDfCounter1_2 = 0xF4,
    kDfCounter1_3 = 0xF3,
    kDfCounter2_0 = 0xF2,
    kDfCounter2_1 = 0xF1,
    kDfCounter2_2 = 0xEF,
    kDfCounter2_3 = 0xEE,
    kDfResetSubcode = 0xFF,
    kDfManufacturerLow = 0xED,
    kDfManufacturerHigh = 0xEC,
    kDfGeneration = 0xEB,
    kDfMedium = 0xEA,
    kDfStatus = 0xE9,
    kDfSignatureLow = 0xE8,
    kDfSignatureHigh = 0xE7,
    kDfDif = 0xE6,
    kDfDife = 0xE5,
    kDfVif = 0xE4,
    kDfVife = 0xE3,
    kDfRecordData = 0xE2,
    kDfManufacturerData = 0xDF,
    kDfLvar = 0xDE,
    kDfPrimaryAddress = 0xDD,
    kDfEnhancedId = 0xDC,
    kDfAppError = 0xDB,
    kDfFab0 = 0xDA, // fabrication number, BCD, low byte first
    kDfFab1 = 0xD9,
    kDfFab2 = 0xD8,
    kDfFab3 = 0xD7
};

// A DIF's data length by its low nibble; kVariableLength for LVAR data.
constexpr int kVariableLength = -1;
int difDataLength(uint8_t dif);
// The data length an LVAR character announces.
int lvarLength(uint8_t lvar);

class MBusTelegram {
public:
    // Frame and record state as at the start of a decode.
    void reset();
    // The field code (bits 20-27, with the checksum-mismatch bit) and the
    // data-field code (bits 12-19) of the next character.
    uint32_t classify(uint8_t b);
    // True right after the character that made an open control frame a long
    // frame (its first L above 3): its start character is then relabelled.
    bool becameLong() const { return m_becameLong; }

private:
    enum Kind : uint8_t { kNone, kShort, kControl, kLong };
    enum Role : uint8_t {
        kRoleNone,
        kRoleDif,
        kRoleDife,
        kRoleVif,
        kRoleVife,
        kRoleLvar,
        kRoleData,
        kRoleManufacturer
    };

    void closeFrame();
    uint32_t userData(int index, uint8_t b);
    uint8_t record(uint8_t b);

    Kind m_kind = kNone;
    bool m_becameLong = false;
    bool m_checksumSeen = false;
    int m_p = 0; // position in the frame, 1 = first character after the start
    uint8_t m_sum = 0;
    uint8_t m_firstL = 0, m_c = 0, m_a = 0, m_ci = 0;
    // Record state, kept from one frame to the next.
    Role m_role = kRoleNone;
    uint8_t m_dif = 0, m_dife = 0, m_vif = 0, m_vife = 0;
    int m_length = 0;    // data length of the record, kVariableLength for LVAR
    int m_remaining = 0; // data characters still expected
    int m_count = 0;     // data characters seen in the record
};

} // namespace mbus
