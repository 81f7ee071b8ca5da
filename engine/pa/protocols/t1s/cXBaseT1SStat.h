#pragma once
// Statistics of the 10BASE-T1S report, one flat list: the root, "Error:"
// with its four kinds, "Destination Address" followed by one item per
// destination, "Source Address" followed by one item per source. An address
// item's children count its frames and their payload lengths in buckets.
#include "engine/pa/framework/cProtocolStat.h"

#include <QHash>

class cXBaseT1SStat : public cProtocolStat {
public:
    // Rows of the fixed items.
    static constexpr int kErrorRow = 1;
    static constexpr int kDestinationHeaderRow = 6;

    explicit cXBaseT1SStat(PAProtocolInstance* instance);

    void finishCapture() override {}

    // The frame counts below run on the capture thread under mutex(), each
    // filed under statRecordNumber.
    // The kinds of an error-flag byte (bit n: error code n + 1).
    void countErrors(quint8 errorFlags);
    // Addresses as numbers, first byte most significant; the item's caption
    // is made once, when the item is.
    void countDestination(quint64 address);
    void countSource(quint64 address);
    // Payload length (without FCS) of the frame being counted.
    void setFrameLength(int length) { m_frameLength = length; }
    // The frame's length into the children of the item at row.
    void countLength(int row);

    // Rows of an address's item; the header row after it (srcHeaderRow for
    // a destination, the item count for a source) when there is none.
    int findDestinationRow(quint64 address) const;
    int findSourceRow(quint64 address) const;
    int destinationRow() const { return m_destRow; }
    int sourceRow() const { return m_srcRow; }
    int sourceHeaderRow() const { return m_srcHeaderRow; }

    // "01-80-C2-00-00-0E" of an address; out holds at least 18 characters.
    static void addressText(quint64 address, char* out);

private:
    void buildTree() override;
    void discardCounts() override;
    void clearPositions();
    // The tree emptied by the window is built again first.
    void ensureTree();
    PTC_STAT addressItem(int id, quint64 address) const;
    void newAddress(int headerRow, int items);
    void countAt(int row);

    int m_frameLength = 0;
    int m_srcHeaderRow = 7;
    int m_destItemCount = 0;
    int m_srcItemCount = 0;
    int m_destRow = 0;
    int m_srcRow = 0;
    // Address -> its item's place among the destinations or sources; rows
    // follow from the header rows, so an insertion moves none of them.
    QHash<quint64, int> m_destIndex;
    QHash<quint64, int> m_srcIndex;
};
