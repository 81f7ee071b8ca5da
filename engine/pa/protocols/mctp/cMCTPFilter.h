#pragma once
// The record filter of one MCTP report (which 0 packets, 1 messages): up to
// eight conditions, stored as indexes into the fixed name lists below; in
// "Show" mode the records that meet one stay, in "Hide" mode they go. Its
// 112-byte blob travels with the window's settings and capture files.
#include "engine/pa/framework/cProtocolFilter.h"

#include <QString>

class cPAFWData;

struct MCTPFilterBlob {
    PAFilterHeader header; // size 112, enable
    quint8 reserved8[32];
    quint8 showMode; // 40: 1 "Show", 0 "Hide"
    quint8 pad41[3];
    qint32 conditionCount;  // 44: 0 to 8
    qint32 listIndex[8];    // 48: frame kind (packets) or message type (messages)
    qint32 commandIndex[8]; // 80: command (packets), 0 in the message filter
};
PA_BLOB_LAYOUT(MCTPFilterBlob, 112, PA_FIELD_AT(showMode, 40), PA_FIELD_AT(conditionCount, 44),
               PA_FIELD_AT(listIndex, 48), PA_FIELD_AT(commandIndex, 80));

constexpr int kMCTPFilterBlobSize = 112;
constexpr int kMCTPMaxFilterConditions = 8;
constexpr int kMCTPFilterFrameCount = 32;
constexpr int kMCTPFilterCccCount = 65;
constexpr int kMCTPFilterMsgTypeCount = 13;

// The name lists; an index outside a list gives "---".
QString filterFrameName(int index);
QString filterCccName(int index);
QString filterMsgTypeName(int index);
// The index of a frame-kind name in its list; 0 for a name not listed.
int filterFrameIndex(const char* name);
// The code of a command entry; -1 for index 0 and outside 1..64.
int filterCccCode(int index);
// The hexadecimal number in the first parentheses, one trailing "h" dropped:
// its low 8 bits, -1 when there is none.
int bracketedHexValue(const QString& text);

class cMCTPFilter : public cDecoderListFilterOf<MCTPFilterBlob> {
public:
    cMCTPFilter(PAProtocolInstance* instance, int which);

    // Null clears the blob (true); otherwise only a blob of the current size
    // with a condition count of 0 to 8.
    bool setFilter(const void* blob, int which) override;
    bool matchRecord(const PAReportRecord& record) const override;

    int which() const { return m_which; }

protected:
    vQListBase<PAReportRecord>* judgedList() const override;
    QMutex* judgedListLock() const override;

private:
    cPAFWData* decoder() const;

    int m_which;
};
