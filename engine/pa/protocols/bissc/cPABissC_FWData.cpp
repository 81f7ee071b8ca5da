#include "engine/pa/protocols/bissc/cPABissC_FWData.h"

#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/bissc/BissCNames.h"
#include "engine/pa/protocols/bissc/cBissCStat.h"

#include <cstring>

namespace {
constexpr quint32 kStrobe = 1u << 4;
} // namespace

cPABissC_FWData::cPABissC_FWData(PAProtocolInstance* owner, int columnCount, cBissCStat* stat)
    : cPAFWData(owner, columnCount), m_stat(stat) {
    // The word step cuts the control bits with constant shifts; the table
    // keeps only the levels the waveform feed reads.
    const PAWordField fields[] = {{&m_waveValue, 27, 16}, {nullptr, 0, 0}};
    setWordFields(fields);
}

cPABissC_FWData::~cPABissC_FWData() = default;

void cPABissC_FWData::startCapture(int bytes, bool feedWaveform) {
    // Without a sample store there is nothing to feed.
    cPAFWData::beginCapture(bytes, feedWaveform && m_sampleStore);
    m_stat->statRecordNumber = int(mainRecordCount());
    resetFrame();
    m_readAccess = false;
}

void cPABissC_FWData::resetFrame() {
    m_inFrame = m_frameDone = m_dataPhase = false;
    m_awaitStart = m_awaitNextStart = m_overflow = false;
    m_cdmBits = m_cdsBits = 0;
    m_cdmCount = m_cdsCount = 0;
    m_ctsMode = -1;
    m_errorCode = 0;
    m_itemCount = 0;
    m_dataCount = 0;
    m_seen = 0;
    m_info = 0;
}

void cPABissC_FWData::startFrame() {
    resetFrame();
    m_inFrame = true;
    m_packetStart = m_runningTime;
}

void cPABissC_FWData::processWord() {
    step(m_word);
}

void cPABissC_FWData::decodeWords() {
    forEachProtocolWord([this] { step(m_word); });
}

Q_ALWAYS_INLINE void cPABissC_FWData::step(quint32 w) {
    if (w & kStrobe) {
        const int cdm = int(w >> 1) & 1, cds = int(w) & 1;
        if (!m_inFrame) {
            // The start bit opens a frame and is not shifted in.
            if (cdm)
                startFrame();
        } else {
            // A data byte's start bit, awaited after the status or after a
            // byte that announced another, is not shifted in either.
            const bool awaited =
                cdm && !cds && ((m_awaitStart && m_cdmCount == 1) || (m_awaitNextStart && m_cdmCount == 0));
            if (!awaited)
                shiftPair(cdm, cds);
        }
    }
    // The frame keeps its first error; one outside a frame goes at the next start.
    const int e = int(w >> 5) & 7;
    if (Q_UNLIKELY(e != 0) && e < 5 && m_errorCode == 0)
        m_errorCode = e;
    if (Q_UNLIKELY(m_overflow)) {
        resetFrame();
        return;
    }
    if (m_frameDone) {
        if (m_ctsMode == 1)
            m_stat->countLength();
        emitRecord();
        resetFrame();
    }
}

void cPABissC_FWData::shiftPair(int cdm, int cds) {
    m_awaitStart = m_awaitNextStart = false;
    ++m_cdmCount;
    ++m_cdsCount;
    m_cdmBits = m_cdmBits << 1 | quint32(cdm);
    m_cdsBits = m_cdsBits << 1 | quint32(cds);
    if (m_dataPhase) {
        decodeDataBit(cdm);
    } else if (m_cdmCount == 1) {
        m_ctsMode = cdm;
        if (addItem()) {
            m_cts = quint8(cdm);
            m_seen |= kCts;
        }
    } else {
        decodeMasterBit();
        decodeSlaveBit(cds);
    }
}

void cPABissC_FWData::decodeMasterBit() {
    const quint32 b = m_cdmBits;
    if (m_ctsMode == 0) {
        switch (m_cdmCount) {
        case 9: // IDS
            if (addItem()) {
                m_id = quint8(b);
                m_seen |= kId;
            }
            break;
        case 11: // command
            if (addItem()) {
                m_address = quint8(b & 3);
                m_seen |= kAddress;
            }
            break;
        case 15: // CRC; the tail follows
            addItem();
            m_dataPhase = true;
            break;
        default:
            break;
        }
        return;
    }
    switch (m_cdmCount) {
    case 4: // slave ID
        if (addItem()) {
            m_id = quint8(b & 7);
            m_seen |= kId;
        }
        break;
    case 11: // register address
        if (addItem()) {
            m_address = quint8(b & 0x7F);
            m_seen |= kAddress;
            m_stat->countAddress(m_address);
        }
        break;
    case 15: // CRC, then the master's bits 16 and 17: collected, not shown
    case 16:
    case 17:
        addItem();
        break;
    default:
        break;
    }
}

void cPABissC_FWData::decodeSlaveBit(int cds) {
    using namespace bisscinfo;
    const quint32 b = m_cdsBits;
    switch (m_cdsCount) {
    case 8:
        if (addItem())
            m_info = (m_info & ~(kIdlMask | kIdl9)) | kIdl8 | (b & 0xFF);
        break;
    case 9:
        // A ninth IDL bit of 1: the long IDL takes the short one's place.
        if (cds && (m_info & kIdl8))
            m_info = (m_info & ~(kIdlMask | kIdl8)) | kIdl9 | (b & 0x1FF);
        break;
    case 17:
        if (m_ctsMode == 1 && addItem()) {
            m_status = quint8((b & 1) << 1);
            m_seen |= kStatusHigh;
        }
        break;
    case 18:
        if (m_ctsMode != 1)
            break;
        if (addItem()) {
            m_status = quint8(((m_seen & kStatusHigh) ? m_status : 0) | (b & 1));
            m_seen |= kStatus;
        }
        if ((b & 3) == 1 || (b & 3) == 2) {
            // Data bytes follow: the master's bit of this pair starts the
            // count of the first one.
            m_dataPhase = true;
            m_cdmCount = 1;
            m_cdmBits = m_cdmBits & 1;
            m_cdsCount = 0;
            m_cdsBits = 0;
            m_awaitStart = true;
            m_readAccess = (b & 3) == 2;
        } else {
            m_frameDone = true;
        }
        break;
    default:
        break;
    }
}

void cPABissC_FWData::decodeDataBit(int cdm) {
    using namespace bisscinfo;
    if (m_ctsMode == 0) {
        if (m_cdmCount == 17 && (m_cdmBits & 3) == 3) {
            if (addItem())
                m_info |= kBroadcast;
            m_frameDone = true;
        } else if (m_cdmCount == 25) {
            if ((m_cdmBits & 0x3FF) == 0x201) {
                if (addItem())
                    m_info |= kAddressed;
                if (addItem())
                    m_info |= kHasIda | (((m_cdsBits >> 1) & 0xFF) << kIdaShift);
            }
            // A tail that matches neither end ends after the longer
            // pattern's last bit, so that the frames behind it still decode.
            m_frameDone = true;
        }
        return;
    }
    if (m_cdsCount == 14) {
        // A byte with its CRC and stop bit is over; the master's bit says
        // whether another follows.
        m_cdmBits = m_cdsBits = 0;
        m_cdmCount = m_cdsCount = 0;
        if (cdm)
            m_awaitNextStart = true;
        else
            m_frameDone = true;
    }
    if (!m_readAccess) {
        if (m_cdmCount == 9)
            addData(quint8(m_cdmBits), true);
    } else if (m_cdsCount == 9) {
        addData(quint8(m_cdsBits), false);
    }
}

void cPABissC_FWData::addData(quint8 byte, bool write) {
    if (!addItem())
        return;
    if (m_dataCount >= kMaxDataBytes) {
        m_overflow = true;
        return;
    }
    m_dataBytes[m_dataCount++] = byte;
    m_stat->countDataByte(write);
}

void cPABissC_FWData::emitRecord() {
    if (m_itemCount == 0)
        return;
    PAReportRecord& r = m_record;
    r.clearCells();
    r.timestamp = m_packetStart;
    r.kind = m_errorCode ? 0 : 15;
    PARecordCells& c = r.cells;
    if (m_seen & kCts)
        c.setInt(kBissCCellCts, m_cts);
    if (m_seen & kId)
        c.setInt(kBissCCellId, m_id);
    if (m_seen & kAddress)
        c.setInt(kBissCCellAddress, m_address);
    if (m_seen & kStatus)
        c.setInt(kBissCCellStatus, m_status);
    setRawBytesPairCell(c, kBissCCellData, m_dataBytes, m_dataMarks, m_dataCount);
    m_dataCount = 0;
    const char* error = bisscErrorName(m_errorCode);
    c.setLatin1(kBissCCellError, error, int(std::strlen(error)));
    if (m_info) {
        char info[bisscinfo::kTextRoom];
        const char* end = bisscinfo::writeText(info, m_info);
        c.setLatin1(kBissCCellInfo, info, int(end - info));
    }
    appendMainRecord(r);
    m_stat->statRecordNumber = int(mainRecordCount());
}

void cPABissC_FWData::finalFlush() {
    runWordHook();
    emitRecord();
}
