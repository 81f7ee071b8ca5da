#include "engine/pa/protocols/dali/cPADALI_FWData.h"

#include "engine/pa/protocols/dali/DALINames.h"
#include "engine/pa/protocols/dali/cDALIStat.h"

namespace {
// A pending frame without end mark is closed this many time-out intervals
// after the last frame ended.
constexpr double kTimeoutIntervals = 102.0;
// More bytes than a frame has are not kept counting.
constexpr int kMaxCount = 4;

const char* const kErrorNames[4] = {"", "Frame Size", "Forward Frame", "Backward Frame"};

QString hex2(int v) {
    return QString::number(v & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}
} // namespace

cPADALI_FWData::cPADALI_FWData(PAProtocolInstance* owner, int columnCount, cDALIStat* stat)
    : cPAFWData(owner, columnCount), m_stat(stat) {
    const PAWordField fields[] = {
        {&m_end1, 8, 1},        {&m_end2, 9, 1},   {&m_byte, 7, 8}, {&m_present, 10, 1},
        {&m_waveValue, 27, 15}, {&m_error, 12, 2}, {nullptr, 0, 0},
    };
    setWordFields(fields);
}

cPADALI_FWData::~cPADALI_FWData() = default;

QString cPADALI_FWData::describeAnswer(int command, int answer) {
    return daliDescribeAnswer(command, answer);
}

void cPADALI_FWData::beginCapture(int bytes, bool feedWaveform, int dataRate) {
    // Without a sample store there is nothing to feed.
    cPAFWData::beginCapture(bytes, feedWaveform && m_sampleStore);
    m_count = 0;
    m_frameStart = 0;
    m_b1 = m_b2 = m_b3 = 0;
    m_errorText.clear();
    m_lastCommand = 0;
    m_written = false;
    m_lastWrittenStart = 0;
    m_lastEnd = 0;
    // A data rate of 0 (a damaged settings blob) leaves no time-out rather
    // than a division by it.
    m_interval = dataRate > 0 ? 10 * (quint64(1000000000000ull) / quint64(dataRate)) : 0;
}

void cPADALI_FWData::processWord() {
    const bool timedOut = m_count > 0 && m_interval > 0 &&
                          double(m_runningTime) > kTimeoutIntervals * double(m_interval) + double(m_lastEnd);
    if (m_present) {
        const int byte = m_byte & 0xFF;
        if (m_count == 0) {
            m_frameStart = m_runningTime;
            m_b1 = byte;
        } else if (m_count == 1) {
            m_b2 = byte;
        } else if (m_count == 2) {
            m_b3 = byte;
        }
        m_errorText += QLatin1String(kErrorNames[m_error & 3]);
        if (m_count < kMaxCount)
            ++m_count;
    }
    if (!m_end1 && !m_end2 && !timedOut)
        return;
    m_dataText = hex2(m_b1);
    // A frame is written once for its start time; the first of a capture
    // whatever its time.
    const bool fresh = !m_written || m_frameStart != m_lastWrittenStart;
    if (fresh) {
        if (m_count == 1)
            writeBackward();
        else if (m_count == 2)
            write16();
        else if (m_count == 3)
            write24();
    }
    m_count = 0;
    m_b2 = 0;
    m_errorText.clear();
    m_lastEnd = m_runningTime;
}

void cPADALI_FWData::count(int value, int category) {
    m_stat->statRecordNumber = int(mainRecordCount());
    m_stat->countItem(value, category);
}

void cPADALI_FWData::beginFrame() {
    m_record.clearCells();
    m_record.kind = kDALIKindUndecoded;
    m_record.timestamp = m_frameStart;
    m_lastWrittenStart = m_frameStart;
    m_written = true;
}

void cPADALI_FWData::finishFrame() {
    if (!m_errorText.isEmpty()) {
        m_record.cells.setText(kDALICellError, m_errorText);
        m_record.kind = kDALIKindOther;
        count(int(m_dataText.toUInt(nullptr, 16)), kDALIStatError);
    }
    appendMainRecord(m_record);
    m_b1 = m_b2 = 0;
}

void cPADALI_FWData::writeBackward() {
    beginFrame();
    m_record.kind = kDALIKindBackward;
    m_record.cells.setText(kDALICellData, m_dataText);
    m_record.cells.setText(kDALICellDescription, describeAnswer(m_lastCommand, m_b1));
    count(m_b1, kDALIStatResponse);
    finishFrame();
}

void cPADALI_FWData::write16() {
    beginFrame();
    const int a = m_b1, d = m_b2;
    m_dataText = hex2(a) + hex2(d);
    m_record.cells.setText(kDALICellData, m_dataText);
    const QString command = (a & 1) ? QStringLiteral("%1_%2").arg(d).arg(daliCommandName(d))
                                    : QStringLiteral("Arc power level = %1").arg(d);
    if (a <= 127) {
        m_record.kind = kDALIKindAddressed;
        m_record.cells.setText(kDALICellType, QStringLiteral("Short Address"));
        m_record.cells.setText(kDALICellAddress, QString::number((a >> 1) & 63));
        m_record.cells.setText(kDALICellDescription, command);
        count(d, kDALIStatShort);
        m_lastCommand = d;
    } else if (a <= 159) {
        m_record.kind = kDALIKindAddressed;
        m_record.cells.setText(kDALICellType, QStringLiteral("Group (%1)").arg(a));
        m_record.cells.setText(kDALICellAddress, QString::number((a >> 1) & 15));
        m_record.cells.setText(kDALICellDescription, command);
        count(d, kDALIStatGroup);
        m_lastCommand = d;
    } else if (a >= 254) {
        m_record.kind = kDALIKindOther;
        m_record.cells.setText(kDALICellType, QStringLiteral("Broadcast"));
        m_record.cells.setText(kDALICellAddress, QStringLiteral("all"));
        m_record.cells.setText(kDALICellDescription, command);
        count(d, kDALIStatBroadcast);
        m_lastCommand = d;
    } else if ((a & 1) && a < 224) {
        const int row = (a >> 1) & 63;
        const int code = daliSpecialCode(row);
        const int value = (code == 267 || code == 268) ? (d >> 1) & 63 : d;
        m_record.kind = kDALIKindSpecial;
        m_record.cells.setText(kDALICellType, QStringLiteral("Special CMD"));
        m_record.cells.setText(kDALICellDescription, QStringLiteral("%1_%2 = %3(%4")
                                                             .arg(QString::number(code), daliSpecialName(row),
                                                                  QString::number(value), hex2(value))
                                                             .toUpper() +
                                                         QStringLiteral("h)"));
        count(code, kDALIStatSpecial);
        m_lastCommand = code;
    } else {
        m_record.kind = kDALIKindOther;
        m_record.cells.setText(kDALICellType, QStringLiteral("Unknown CMD"));
    }
    finishFrame();
}

void cPADALI_FWData::write24() {
    beginFrame();
    const int a = m_b1, i = m_b2, o = m_b3;
    m_dataText = hex2(a) + hex2(i) + hex2(o);
    m_record.cells.setText(kDALICellData, m_dataText);
    m_lastCommand = 0;
    if ((a & 1) && a >= 160 && a <= 223) {
        m_record.kind = kDALIKindSpecial;
        m_record.cells.setText(kDALICellType, QStringLiteral("Special CMD"));
        QString text;
        const QString pair = QStringLiteral("%1 = %2, %3 = %4");
        switch (a) {
        case 0xC1:
            switch (i) {
            case 0:
            case 2:
            case 3:
            case 4:
            case 10:
                text = daliSpecialDeviceCommandName(i);
                break;
            case 1:
            case 5:
            case 6:
            case 7:
            case 8:
            case 9:
            case 32:
            case 33:
            case 48:
            case 49:
            case 50:
            case 51:
                text = QStringLiteral("%1 = %2(%3")
                           .arg(daliSpecialDeviceCommandName(i), QString::number(o), hex2(o))
                           .toUpper() +
                       QStringLiteral("h)");
                break;
            default:
                break;
            }
            break;
        case 0xC5:
            text = pair.arg(QStringLiteral("DIRECT WRITE MEMORY (offset"), QString::number(i),
                            QStringLiteral(",data"), QString::number(o));
            break;
        case 0xC7:
            text = pair.arg(QStringLiteral("DTR1"), QString::number(i), QStringLiteral("DTR0"),
                            QString::number(o));
            break;
        case 0xC9:
            text = pair.arg(QStringLiteral("DTR2"), QString::number(i), QStringLiteral("DTR1"),
                            QString::number(o));
            break;
        default:
            break;
        }
        if (!text.isEmpty())
            m_record.cells.setText(kDALICellDescription, text);
    } else {
        if (a <= 127) {
            m_record.kind = kDALIKindAddressed;
            m_record.cells.setText(kDALICellType, QStringLiteral("Short Address"));
            m_record.cells.setText(kDALICellAddress, QString::number((a >> 1) & 63));
        } else if (a <= 159) {
            m_record.kind = kDALIKindAddressed;
            m_record.cells.setText(kDALICellType, QStringLiteral("Group (%1)").arg(a));
            m_record.cells.setText(kDALICellAddress, QString::number((a >> 1) & 15));
        } else if (a >= 254) {
            m_record.kind = kDALIKindOther;
            m_record.cells.setText(kDALICellType, QStringLiteral("Broadcast"));
            m_record.cells.setText(kDALICellAddress, QStringLiteral("all"));
        }
        QString text;
        if (i == 254 && o < kDALIDeviceCommandCount)
            text = daliDeviceCommandName(o);
        else if (i != 254 && o < kDALIInstanceCommandCount)
            text = QStringLiteral("%1_%2 = %3")
                       .arg(QString::number(o), daliInstanceCommandName(o), QString::number(i));
        if (!text.isEmpty())
            m_record.cells.setText(kDALICellDescription, text);
    }
    finishFrame();
}
