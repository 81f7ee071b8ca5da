#pragma once
// The label table of a waveform view: at most 250 rows in display order, each
// a CHINFO with its decoder host and a backup of its settings per kind. The
// table keeps names unique and channel arrays owned; the view adds row
// widgets, signals and repaints around it. GUI thread only.
#include "engine/waveform/ChInfo.h"

#include <QStringList>
#include <QVector>

class LaDecodeHandler;

// Backup slots of a row: its last settings as a channel kind, a bus, a protocol row.
enum { BACKUP_CHANNEL = 0, BACKUP_BUS = 1, BACKUP_PROTOCOL = 2, BACKUP_SLOTS = 3 };

class LaLabelTable {
public:
    static constexpr int kMaxLabels = 250;

    LaLabelTable();
    ~LaLabelTable();
    LaLabelTable(const LaLabelTable&) = delete;
    LaLabelTable& operator=(const LaLabelTable&) = delete;

    int count() const { return m_iLabelCount; }
    bool isFull() const { return m_iLabelCount >= kMaxLabels; }
    bool isValidRow(int i) const { return i >= 0 && i < m_iLabelCount; }
    // The 250 records; rows count() and above are zero.
    LPCHINFO records() { return m_records; }
    CHINFO& row(int i) { return m_records[i]; }
    const CHINFO& row(int i) const { return m_records[i]; }
    // The three backup records of row i (BACKUP_*).
    LPCHINFO backup(int i) { return m_backups + i * BACKUP_SLOTS; }

    // The decoder host of row i; it moves with the record. Not owned.
    LaDecodeHandler* decoder(int i) const;
    void setDecoder(int i, LaDecodeHandler* host);

    // Appends a copy of src (its own channel array), makes its name unique and
    // sets the mapped-port bit of a logic channel. False, nothing changed, when full.
    bool append(const CHINFO& src);
    // Removes row i (channel arrays of the row and its backups freed, the
    // rows below move up) and returns its decoder host for the caller to
    // delete. Null and nothing changed for an index outside the table.
    LaDecodeHandler* removeAt(int i);
    // The channel the next default label or bus starts at, after the last
    // channel or bus row (scope numbers after the last stacked-scope row for
    // fScope); 0 past the last of channelCount channels.
    int nextDefaultChannel(bool fScope, int channelCount) const;
    // Removes every row; the hosts are returned.
    QVector<LaDecodeHandler*> clear();

    // Makes the name of row iRow differ from every other row's, with a
    // "(n)" suffix counted up from iDepth.
    void makeLabelNameUnique(int iRow, int iDepth);
    // True when another row than except has this name (case-sensitive).
    bool hasName(const QString& name, int except = -1) const;

    // Channels of row i: a protocol row with a decoder host has the host's
    // role channels, every other row its own list. Count 0 and null outside.
    const qint32* rowChannels(int i, int* count) const;
    // How a host gives its role channels; set once by the decoding side.
    using RoleChannelsFn = const int* (*)(LaDecodeHandler* host, int* count);
    static void setRoleChannelsFn(RoleChannelsFn fn);

    // Bit (c mod 64) of every channel of every row.
    quint64 channelMask() const;
    // Clears bits (size bytes), then sets bit c for every channel c of the
    // given rows of kinds 0, 1 and 2 that fits; true when rows is not empty.
    bool selectedChannelBits(const QVector<int>& rows, quint8* bits, int size) const;

    // Moves the rows flagged in selected (one flag per row) before position
    // iTarget, keeping their order; every record moves with its decoder host
    // and backups. Returns the new order as old row indexes (empty when
    // nothing moved: iTarget above 249 or no selection).
    QVector<int> moveRows(const QVector<bool>& selected, int iTarget);

    // Mapped ports: the names and the first channel of the range (-1 none).
    void setMappedPorts(bool fMapping, const QStringList& names, int iChMapBegin);
    const QStringList& mappedPortNames() const { return m_mappedPorts; }
    int mappedPortBegin() const { return m_iChMapBegin; }
    bool isMappedChannel(int ch) const;

    // Moves every logic channel id of channel and bus rows and of their filled
    // backups by delta (pod-B mapping: -32 on, +32 off).
    void shiftLogicChannels(int delta);
    bool podBMapping() const { return m_fPodBMapping; }
    void setPodBMapping(bool f) { m_fPodBMapping = f; }

    int currentRow() const { return m_iCurrentRow; }
    void setCurrentRow(int i) { m_iCurrentRow = i; }

    // Scope scale steps: 1000 to 5000000000 microvolts per division, 1-2-5.
    static constexpr int kVoltDivSteps = 21;
    static qint64 voltDivStep(int i);
    // The scale iSteps steps finer (positive) or coarser than current (0 is
    // taken as 1000000). False when current is not a step or the result
    // leaves the table.
    static bool stepVoltDiv(qint64 current, int iSteps, qint64* result);

    // Sets the height of every row (environment setting 0 is the default).
    void setAllHeights(int height);

    // Scope rows: eight divisions over the row height h, zero at the fourth
    // from the bottom when the offset is 0. y values from the label area top.
    // The offset (tenths of a division, -100..100) that puts the zero line at
    // y in a row whose widget starts at top; current when h is below 8.
    static int scopeOffsetAt(int top, int h, int y, int current);
    // The zero line of a row at top with offset.
    static int scopeZeroLineY(int top, int h, int offset);

private:
    CHINFO* m_records = nullptr;
    CHINFO* m_backups = nullptr;
    LaDecodeHandler** m_decoders = nullptr;
    int m_iLabelCount = 0;
    int m_iCurrentRow = -1;
    QStringList m_mappedPorts;
    int m_iChMapBegin = -1;
    bool m_fPodBMapping = false;
};
