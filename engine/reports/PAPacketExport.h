#pragma once
// Packet files of a PA capture of an Ethernet-type protocol: one Ethernet
// frame per report record, rebuilt from the record's cells (destination,
// source, EtherType/length, payload), written with the record's time as a
// classic PCAP file or as PCAPNG, little-endian, link type Ethernet.
// Cells are outside data: a frame is only what the cells plainly hold. Where
// the record keeps the addresses and type as numbers past its shown cells,
// those are read, not the texts.
#include "engine/pa/framework/PAReportRecord.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QDateTime;

class PAPacketExport {
public:
    enum Format { Pcap, Pcapng };
    enum Result { Saved, NoPackets, CannotOpen, CannotWrite };
    // Longest frame kept in a file; longer ones are cut to it.
    static constexpr quint32 kSnapLength = 65535;

    // How record times (picoseconds) become packet times (microseconds).
    struct Times {
        int mode = 0;                             // report time display mode, 0..3
        quint64 zeroPs = PAReportRecord::kNoTime; // mode 3: time of record 1
        qint64 startMs = 0;                       // mode 1: capture start since 1970, 0 none
    };
    // Record i of the records written; a copy may go into buffer. Null: none.
    using RecordAt = std::function<const PAReportRecord*(qint64 i, PAReportRecord* buffer)>;

    // The bytes of an address or type text: without "-", ":" and blanks it
    // must be exactly 2 * count hexadecimal digits; otherwise empty.
    static QByteArray hexFieldBytes(const QString& text, int count);
    // The data bytes of a byte-array cell by its layout tag; empty when none.
    static QByteArray payloadBytes(const uchar* data, int n);
    static QByteArray payloadBytes(const QByteArray& cell) {
        return payloadBytes(reinterpret_cast<const uchar*>(cell.constData()), cell.size());
    }
    // The frame of a record whose report shows `cells` cells (columns - 1);
    // empty and *isPacket false when no cell layout gives one.
    static QByteArray recordToEthernetFrame(const PAReportRecord& record, int cells, bool* isPacket);

    // The time base of a report list under a time display mode and a start.
    static Times timesOf(const PARecordList* list, int mode, const QDateTime& start);
    static quint64 pcapTimestampMicros(quint64 ps, const Times& times);

    // The format a chosen name is written in; a name with neither extension
    // gets the one of the chosen filter.
    static Format formatForName(QString* name, const QString& selectedFilter);

    // The bytes before the first packet, and one packet appended.
    static QByteArray fileHeader(Format format);
    static void appendPacket(QByteArray& out, Format format, const QByteArray& frame, quint64 micros);

    // Writes every record that gives a frame, in order. The file is put in
    // place only when whole and holding a packet; otherwise an earlier file
    // of that name stays as it was.
    static Result save(const QString& fileName, Format format, qint64 count, const RecordAt& recordAt,
                       int cells, const Times& times, qint64* packets = nullptr);
};
