#pragma once
// Statistics of a PROFIBUS capture: a "ProfiBus" root followed by one item
// per telegram kind (its first character), each with nine field items
// ("Frame", "LE", "LEr", "DA", "SA", "FC", "DU", "FCS", "ED") counting
// telegrams and characters with the numbers of the rows written before them.
#include "engine/pa/framework/cProtocolStat.h"

// Field items under each kind item, in list order.
enum ProfiBusField {
    kProfiBusFieldFrame = 0,
    kProfiBusFieldLE,
    kProfiBusFieldLEr,
    kProfiBusFieldDA,
    kProfiBusFieldSA,
    kProfiBusFieldFC,
    kProfiBusFieldDU,
    kProfiBusFieldFCS,
    kProfiBusFieldED,
    kProfiBusFieldCount,
};

class cProfiBusStat : public cProtocolStat {
public:
    explicit cProfiBusStat(PAProtocolInstance* instance);

    // The root alone; every counter back to 0.
    void buildTree() override;
    void finishCapture() override { clearCounters(); }

    // The decoder's calls, made while it holds mutex().
    // The first character of a telegram: its kind item (made on first sight).
    void countFirstByte(int b);
    // A later character of the telegram whose first character was sd.
    void countNextByte(int, int b) {
        if (PTC_STAT* kind = currentKind())
            if (b != 0x68)
                ++kind->bytes;
        ++m_byteCount;
    }
    // The end mark of that telegram: its field items by its kind.
    void countTelegramEnd(int sd);

    int kindCount() const { return m_kindCount; }
    int currentItem() const { return m_currentItem; }
    int byteCount() const { return m_byteCount; }

private:
    void appendRoot();
    // The current kind item; null when the tree changed under it.
    PTC_STAT* currentKind() {
        if (m_currentItem < 1 || m_currentItem >= m_current.size())
            return nullptr;
        return &m_current[m_currentItem];
    }

    int m_kindCount = 0;
    int m_currentItem = 0;
    int m_byteCount = 0;
};
