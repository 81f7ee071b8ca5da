#pragma once
// The table of per-protocol operations: one row per protocol the instrument
// decodes in hardware. Everything outside the protocol modules reaches
// protocol behaviour through these rows (by way of PAProtocolInstance). A
// null slot means the row does not provide the operation; a row whose module
// is not built has only its code and is not offered.
#include "engine/pa/framework/PARecordList.h"

#include <QList>
#include <QString>

class PAProtocolInstance;
class cPAFWData;
class cSampleStore;
class QByteArray;
class QModelIndex;
class QWidget;
class VqGraphicContainer;
struct PTC_STAT;

struct PAProtocolOps {
    int ProtocolCode;
    int (*CreateInstance)(PAProtocolInstance* instance, int code);
    void (*ReleaseInstance)(PAProtocolInstance* instance);
    // Returns the data-lost events of this capture so far.
    int (*ProcessData)(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
    // *out gets a new[] block; the size (callers take its absolute value).
    int (*BuildDeviceConfig)(PAProtocolInstance* instance, void** out);
    QWidget* (*CreateSettingDlg)(PAProtocolInstance* instance);
    QWidget* (*CreateFilterWidget)(PAProtocolInstance* instance, int which);
    int (*GetParamBlob)(PAProtocolInstance* instance, void* out, int maxLen);
    bool (*SetParamBlob)(PAProtocolInstance* instance, const void* blob);
    void* (*GetParamData)(PAProtocolInstance* instance);
    bool (*GetPortSelection)(PAProtocolInstance* instance, char* out, int len);
    QList<PTC_STAT>* (*GetStatList)(PAProtocolInstance* instance, int which);
    void (*AttachOutputs)(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store,
                          void* extra, PARecordList* secondaryList);
    int (*GetFilterBlob)(PAProtocolInstance* instance, void* out, int maxLen, int which);
    bool (*SetFilterBlob)(PAProtocolInstance* instance, const void* blob, int which);
    bool (*PrepareFilter)(PAProtocolInstance* instance, int which);
    bool (*MatchRecord)(PAProtocolInstance* instance, int recordIndex, int which);
    QString (*GetRecordTypeName)(PAProtocolInstance* instance, int type);
    int (*GetLADecodeSettings)(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                               void* extra);
    cPAFWData* (*GetFWData)(PAProtocolInstance* instance);
    bool (*AttachGraph)(PAProtocolInstance* instance, VqGraphicContainer* chart);
    QString (*DescribeRawData)(PAProtocolInstance* instance, const QByteArray* raw);
    bool (*GetRecordDetail)(PAProtocolInstance* instance, PARecordList* list, int id, const QByteArray& data,
                            const QModelIndex* index, QString* out);
    void (*ResetInstance)(PAProtocolInstance* instance);
    void* Reserved1;
    // Bit 0: the filter panel resizes with its scroll area; bit 1: PCAP export.
    int (*GetCapabilities)(PAProtocolInstance* instance);
    QWidget* (*CreateRuntimeWidget)(PAProtocolInstance* instance, QWidget* window, int mode);
    void* Reserved2;
    QString (*GetWindowMenuText)(PAProtocolInstance* instance, int index);
    // 0: offered for every instrument; else for one sharing a bit with its mask.
    int DeviceMask;
    bool (*HandleDetailLink)(PAProtocolInstance* instance, int which, const QString& url);
};

constexpr int kPAProtocolRowCount = 23;
// Not a row: the dialogs select it in the instrument while no protocol is chosen.
constexpr int kPANoProtocolCode = 0x0110041A;

// The rows, ended by a row whose code is 0. Tests may point it at a table of
// their own.
extern const PAProtocolOps* PAProtocolOpsTable;
// The built-in table.
const PAProtocolOps* paBuiltinProtocolOps();
// The built-in row of a code, for its module to fill; null for a code
// without a row.
PAProtocolOps* paBuiltinProtocolRow(int code);
// A module puts its row in place of the empty one of its code; false for a
// code the table has no row for.
bool paRegisterProtocolOps(const PAProtocolOps& row);

// Index of the first row with the code; -1 when there is none.
int paProtocolRowOf(int code);
// The row at index; null outside the table.
const PAProtocolOps* paProtocolRow(int row);
// A row with that code has its module and its mask is 0 or shares a bit
// with mask.
bool isProtocolOffered(int code, int mask);
// LA channels a signal of the protocol may be assigned to; 0 for an unknown code.
int protocolChannelCount(int code);
