#include "plugins/mbus/MBusTelegram.h"

namespace mbus {

namespace {

const uint8_t kFixedHeader[16] = {kDfId0,        kDfId1,         kDfId2,        kDfId3,
                                  kDfAccess,     kDfFixedStatus, kDfUnitsLow,   kDfUnitsHigh,
                                  kDfCounter1_0, kDfCounter1_1,  kDfCounter1_2, kDfCounter1_3,
                                  kDfCounter2_0, kDfCounter2_1,  kDfCounter2_2, kDfCounter2_3};
const uint8_t kVariableHeader[12] = {
    kDfId0,        kDfId1,    kDfId2,    kDfId3,    kDfManufacturerLow, kDfManufacturerHigh,
    kDfGeneration, kDfMedium, kDfAccess, kDfStatus, kDfSignatureLow,    kDfSignatureHigh};
const uint8_t kEnhancedId[8] = {
    kDfId0, kDfId1, kDfId2, kDfId3, kDfManufacturerLow, kDfManufacturerHigh, kDfEnhancedId, kDfMedium};
const uint8_t kFabrication[4] = {kDfFab0, kDfFab1, kDfFab2, kDfFab3};

} // namespace

int difDataLength(uint8_t dif) {
    static const int8_t kLength[16] = {0, 1, 2, 3, 4, 4, 6, 8, 0, 1, 2, 3, 4, kVariableLength, 6, 0};
    return kLength[dif & 0xF];
}

int lvarLength(uint8_t b) {
    if (b < 0xC0)
        return b;
    if (b < 0xF0)
        return b & 0x0F;
    return 0;
}

void MBusTelegram::reset() {
    *this = MBusTelegram();
}

void MBusTelegram::closeFrame() {
    m_kind = kNone;
    m_p = 0;
    m_checksumSeen = false;
    // Manufacturer data lasts to the end of its frame only.
    if (m_role == kRoleManufacturer)
        m_role = kRoleNone;
}

uint32_t MBusTelegram::classify(uint8_t b) {
    m_becameLong = false;
    if (b == 0x16 && (m_kind == kNone || m_checksumSeen)) {
        closeFrame();
        return fieldCode(kFieldStop);
    }
    if (m_kind == kNone) {
        m_sum = 0;
        switch (b) {
        case 0x10:
            closeFrame();
            m_kind = kShort;
            return fieldCode(kFieldShortStart);
        case 0x68:
            closeFrame();
            m_kind = kControl;
            m_firstL = 3;
            return fieldCode(kFieldControlStart);
        case 0xE5:
            return fieldCode(kFieldSingle);
        default:
            return 0;
        }
    }
    ++m_p;
    const auto checksum = [this](uint8_t v) {
        m_checksumSeen = true;
        return v == m_sum ? fieldCode(kFieldChecksum) : fieldCode(kFieldChecksum) | kChecksumMismatch;
    };
    // C, A and CI are kept and summed.
    const auto summed = [this, b](uint8_t& keep, Field f) {
        keep = b;
        m_sum = uint8_t(m_sum + b);
        return fieldCode(f);
    };
    if (m_kind == kShort) {
        switch (m_p) {
        case 1:
            return summed(m_c, kFieldC);
        case 2:
            return summed(m_a, kFieldA);
        case 3:
            return checksum(b);
        default:
            closeFrame();
            return 0;
        }
    }
    // Control or long frame.
    if (m_p == 1 && m_kind == kControl && b > 3) {
        m_kind = kLong;
        m_becameLong = true;
    }
    switch (m_p) {
    case 1:
        if (b < 3)
            break;
        m_firstL = b;
        return fieldCode(kFieldL);
    case 2:
        if (b < 3 || b != m_firstL)
            break;
        return fieldCode(kFieldL);
    case 3:
        if (b != 0x68)
            break;
        return fieldCode(m_kind == kLong ? kFieldLongStart : kFieldControlStart);
    case 4:
        return summed(m_c, kFieldC);
    case 5:
        return summed(m_a, kFieldA);
    case 6:
        return summed(m_ci, kFieldCi);
    default:
        if (m_p == m_firstL + 4)
            return checksum(b);
        // Past the checksum only the stop character belongs to the frame.
        if (m_kind == kLong && m_p < m_firstL + 4) {
            m_sum = uint8_t(m_sum + b);
            return fieldCode(kFieldData) | userData(m_p - 7, b);
        }
        break;
    }
    closeFrame();
    return 0;
}

uint32_t MBusTelegram::userData(int i, uint8_t b) {
    uint8_t code = kDfNone;
    switch (m_ci) {
    case 0x50:
        code = i == 0 ? kDfResetSubcode : kDfNone;
        break;
    case 0x70:
        code = i == 0 ? kDfAppError : kDfNone;
        break;
    case 0x73:
    case 0x77:
        code = i < 16 ? kFixedHeader[i] : uint8_t(kDfNone);
        break;
    case 0x72:
    case 0x76:
        if (i < 12) {
            code = kVariableHeader[i];
            m_role = kRoleDif;
        } else {
            code = record(b);
        }
        break;
    case 0x51:
    case 0x55:
        code = record(b);
        break;
    default:
        break;
    }
    return uint32_t(code) << 12;
}

uint8_t MBusTelegram::record(uint8_t b) {
    const auto afterValueInfo = [this] {
        if (m_length == kVariableLength)
            m_role = kRoleLvar;
        else
            m_role = m_length > 0 ? kRoleData : kRoleDif;
        m_remaining = m_length > 0 ? m_length : 0;
    };
    switch (m_role) {
    case kRoleNone:
    case kRoleDif:
        m_dif = b;
        m_count = 0;
        m_length = difDataLength(b);
        if ((m_ci == 0x72 || m_ci == 0x76) && (b == 0x0F || b == 0x1F))
            m_role = kRoleManufacturer;
        else
            m_role = (b & 0x80) ? kRoleDife : kRoleVif;
        return kDfDif;
    case kRoleDife:
        m_dife = b;
        m_role = (b & 0x80) ? kRoleDife : kRoleVif;
        return kDfDife;
    case kRoleVif:
    case kRoleVife: {
        const uint8_t code = m_role == kRoleVif ? kDfVif : kDfVife;
        if (m_role == kRoleVif)
            m_vif = b;
        else
            m_vife = b;
        if (b & 0x80)
            m_role = kRoleVife;
        else
            afterValueInfo();
        return code;
    }
    case kRoleLvar:
        m_remaining = lvarLength(b);
        m_role = m_remaining > 0 ? kRoleData : kRoleDif;
        return kDfLvar;
    case kRoleData: {
        const int k = m_count++;
        if (--m_remaining <= 0)
            m_role = kRoleDif;
        if ((m_ci == 0x51 || m_ci == 0x55) && m_dif == 0x01 && m_vif == 0x7A && k == 0)
            return kDfPrimaryAddress;
        if (m_dif == 0x0C && m_vif == 0x79 && k < 4)
            return kEnhancedId[k];
        if (m_dif == 0x07 && m_vif == 0x79 && k < 8)
            return kEnhancedId[k];
        if ((m_ci == 0x72 || m_ci == 0x76) && m_dif == 0x0C && m_vif == 0x78 && k < 4)
            return kFabrication[k];
        return kDfRecordData;
    }
    case kRoleManufacturer:
        return kDfManufacturerData;
    }
    return kDfNone;
}

} // namespace mbus
