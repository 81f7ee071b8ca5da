#pragma once
// One column of a customised report: a column of a decode label's report or
// the value of a channel or bus label. 96 bytes, stored raw in capture files
// (little-endian), so the layout is fixed. Qt Core only.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstddef>

struct CustRptColumn {
    char labelName[32];    // UTF-8, NUL-terminated
    char protocolName[16]; // Latin-1 protocol name of the decode label's decoder
    qint32 order;          // 0, 1, 2, ... in selection order; -1 not selected
    qint32 kind;           // kLabelValue or kDecode
    quint8 reserved56[8];
    char columnName[32]; // decode: a column of the decoder's report; value: the label name

    enum : qint32 { kDecode = 0, kLabelValue = 1 };

    CustRptColumn(); // all zero
    QString label() const;
    QString protocol() const;
    QString column() const;
    // Names longer than their fields are cut on a character boundary.
    void setLabel(const QString& name);
    void setProtocolLatin1(const QString& name);
    void setColumnLatin1(const QString& name);
    void setColumnUtf8(const QString& name);

    QByteArray toBytes() const;
    // The first min(size, 96) bytes of a stored record; the rest stays zero.
    static CustRptColumn fromBytes(const QByteArray& bytes);
    bool operator==(const CustRptColumn& o) const;
    bool operator!=(const CustRptColumn& o) const { return !(*this == o); }
};

static_assert(sizeof(CustRptColumn) == 96, "CustRptColumn size");
static_assert(offsetof(CustRptColumn, protocolName) == 32, "offset");
static_assert(offsetof(CustRptColumn, order) == 48, "offset");
static_assert(offsetof(CustRptColumn, kind) == 52, "offset");
static_assert(offsetof(CustRptColumn, columnName) == 64, "offset");

class CustRptView;

// What a customised report can show of one label: a value column (no names)
// or the report columns of a decode label.
struct CustRptSource {
    int row = -1;
    bool isDecode = false;
    QString labelName;
    QByteArray labelBytes;    // the row's 32 name bytes as held
    QByteArray protocolBytes; // the row's 16 protocol-name bytes as held
    QStringList columnNames;  // decode labels: the report columns after "Clock"
};

// Walks the view's labels as the column dialog and the remote listing see
// them: channel and bus labels, and every decode label whose decoder names
// its report columns (or can run a trial decode). Loads plug-ins.
QList<CustRptSource> customReportSources(CustRptView& view);
// Every column a customised report can show for the view, all unselected.
QList<CustRptColumn> listCustomReportColumns(CustRptView& view);
