/*
 * Decides for each report record whether it is hidden, by the kind of its start sequence and by
 * its message code. The cells are copied under the decoder's record lock and judged after it is
 * released. match keeps m_lastHiddenRecord between calls, so records must be asked for in
 * ascending order.
 */
#include "pa/protocols/usb_pd/cUSB_PDFilter.h"

#include "foundation/vQListBase.h"
#include "pa/framework/PADeviceWord.h"
#include "pa/framework/PAReportRecord.h"
#include "pa/protocols/usb_pd/cPAUSB_PD_FWData.h"

#include <QMutexLocker>
#include <QString>

int usbPdSopKindOf(const QString& sequence) {
    static const char* const names[] = {"SOP",         "SOP'",       "SOP''",      "SOP'_Debug",
                                        "SOP''_Debug", "Hard Reset", "Cable Reset"};
    for (int i = 0; i < int(sizeof names / sizeof names[0]); ++i) {
        const QLatin1String name(names[i]);
        // The name must end at the end of the text or at a space. "SOP'' x" thus fails on "SOP"
        // and "SOP'" and gives 2; the index is what sopKinds is compared with.
        if (sequence.startsWith(name) && (sequence.size() == name.size() || sequence.at(name.size()) == ' '))
            return i;
    }
    return -1;
}

cUSB_PDFilter::cUSB_PDFilter(PAProtocolInstance* instance, cPAFWData* decoder)
    : cProtocolFilter(instance, &m_filter), m_decoder(decoder) {
    resetBlob(int(sizeof m_filter));
}

bool cUSB_PDFilter::setFilter(const void* blob, int which) {
    if (!blob) {
        resetBlob(int(sizeof m_filter));
        return true;
    }
    return cProtocolFilter::setFilter(blob, which);
}

// Whatever cannot be judged is kept: filter off, no decoder or list, index out of range, no
// record.
bool cUSB_PDFilter::match(int recordIndex, int) {
    if (!isEnabled() || !m_decoder)
        return true;
    vQListBase<PAReportRecord>* list = m_decoder->recordList();
    if (!list || recordIndex < 0)
        return true;
    QString sequence;
    int code = 0;
    {
        // The size check and the cell reads share one lock, so the list cannot change between
        // them.
        QMutexLocker locker(m_decoder->recordLock());
        if (quint64(recordIndex) >= list->size())
            return true;
        const PAReportRecord* record = list->constAt(quint64(recordIndex));
        if (!record)
            return true;
        if (m_filter.sopRule && !record->cells.isNull(kUSBPDCellSequence))
            sequence = record->cells.value(kUSBPDCellSequence).toString();
        if (!record->cells.isNull(kUSBPDCellMessage))
            code = record->cells.toInt(kUSBPDCellMessage);
    }
    const USBPDFilterBlob& f = m_filter;
    // A hit here returns before m_lastHiddenRecord is touched, so it does not hide the rows that
    // follow.
    if (f.sopRule) {
        const int kind = usbPdSopKindOf(sequence);
        if (kind >= 0)
            for (int i = 0; i < kUSBPDFilterSopSlots; ++i)
                if (f.sopKinds[i] == kind)
                    return false;
    }
    if (!f.messageRule)
        return true;
    for (int i = 0; i < kUSBPDFilterMessageSlots; ++i)
        if (f.messageCodes[i] == code) {
            // Starts a run: with record 10 hidden, rows 11 to 16 with code 0 are hidden too, as 16
            // - 10 = 6; row 17 is beyond its reach.
            m_lastHiddenRecord = recordIndex;
            return false;
        }
    // A kept message ends the run: its own continuation rows stay.
    if (code != 0) {
        m_lastHiddenRecord = -1;
        return true;
    }
    // Only rows after the hidden one follow it: none before any message was
    // hidden, nor when a new pass starts again from the top.
    if (m_lastHiddenRecord >= 0 && recordIndex > m_lastHiddenRecord && recordIndex - m_lastHiddenRecord <= 6)
        return false;
    return true;
}
