#include "engine/pa/framework/PARecordText.h"

#include "engine/foundation/EnvSettings.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStorageInfo>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <cstring>

namespace {

constexpr int kDetailByteSetting = 24; // "Detail Report Byte Numbers"

QString hexText(uint value, int digits, QChar fill) {
    return QString::number(value, 16).toUpper().rightJustified(digits, fill);
}

// Limit of a dump: 1024 × 2^e bytes for the setting's exponent e.
qint64 detailByteLimit() {
    const int e = getEnvSetting(kDetailByteSetting).toInt();
    if (e >= 0)
        return qint64(1024) << qMin(e, 30);
    return -e >= 11 ? 0 : qint64(1024) >> -e;
}

QMutex g_workFolderMutex;
QString g_workFolder;

} // namespace

QString htmlText(const QString& text) {
    return text.toHtmlEscaped();
}

QString boldHtml(const QString& html) {
    return QStringLiteral("<b>") + html + QStringLiteral("</b>");
}

QString monospaceHtml(const QString& html) {
    return QStringLiteral("<pre><span style=\" font-family:'Courier';\">") + html +
           QStringLiteral("</span></pre>");
}

QString colourHtml(const QString& html, quint32 rgb) {
    const QString hex = hexText((rgb >> 16) & 0xFF, 2, QLatin1Char('0')) +
                        hexText((rgb >> 8) & 0xFF, 2, QLatin1Char('0')) +
                        hexText(rgb & 0xFF, 2, QLatin1Char('0'));
    return QStringLiteral("<span style=\"color:#%1;\">%2</span>").arg(hex, html);
}

QString htmlToPlainText(const QString& html) {
    QXmlStreamReader xml(html);
    QString text;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::Characters)
            text += xml.text();
    }
    return text.isEmpty() ? html : text;
}

QString formatRawBytes(const QByteArray& bytes, int perLine, int offsetDigits, const QString& title,
                       bool withAscii, int maxBytes) {
    if (bytes.isEmpty())
        return QString();
    if (perLine < 1 || perLine > 32)
        perLine = 16;

    const qint64 limit = maxBytes == 0 ? detailByteLimit() : maxBytes > 0 ? qint64(maxBytes) : -1;
    int shown = bytes.size();
    bool truncated = false;
    if (limit >= 0 && limit < shown) {
        shown = int(limit);
        truncated = true;
    }

    if (offsetDigits < 1) {
        int digits = 0;
        for (qint64 span = 1; span < shown; span *= 16)
            ++digits;
        offsetDigits = digits - offsetDigits;
    }

    const quint32 grey = 0x404040;
    QString header = QStringLiteral("\n") + htmlText(title) + QStringLiteral("\n") +
                     QString(offsetDigits + 2, QLatin1Char(' '));
    for (int k = 0; k < perLine; ++k)
        header += hexText(uint(k), 2, QLatin1Char(' ')) + QLatin1Char(' ');
    if (withAscii)
        header += QStringLiteral("  ASCII");
    header += QLatin1Char('\n');

    QString out = colourHtml(boldHtml(header), grey);
    out.reserve(out.size() + shown * (withAscii ? 10 : 4) + (shown / perLine + 1) * 80);

    const uchar* data = reinterpret_cast<const uchar*>(bytes.constData());
    const int padded = (shown + perLine - 1) / perLine * perLine;
    QString hex;
    QString ascii;
    int previous = -1; // byte before this one in the same line
    for (int i = 0; i < padded; ++i) {
        if (i < shown) {
            const uchar b = data[i];
            hex += hexText(b, 2, QLatin1Char('0')) + QLatin1Char(' ');
            if (withAscii) {
                if (b < 32 || b > 126)
                    ascii += QLatin1Char('.');
                else if (b == 110 && previous == 92)
                    ascii += QStringLiteral("&#%1&#%2;").arg(92).arg(110);
                else
                    ascii += QStringLiteral("&#") + QString::number(b) + QLatin1Char(';');
            }
            previous = b;
        } else {
            hex += QStringLiteral("   ");
        }
        if (i % perLine == perLine - 1) {
            const int lineStart = i - (perLine - 1);
            const QString lineText = colourHtml(
                boldHtml(hexText(uint(lineStart), offsetDigits, QLatin1Char('0')) + QStringLiteral("h ")),
                grey);
            out += lineText + hex + QLatin1Char(' ') + ascii + QLatin1Char('\n');
            hex.clear();
            ascii.clear();
            previous = -1;
        }
    }
    if (truncated)
        out += QStringLiteral(".\n.\n.");
    return out;
}

QByteArray packRawBytes(const void* data, int n) {
    if (!data || n < 0)
        n = 0;
    QByteArray out;
    out.reserve(1 + n);
    out.append(char(1));
    out.append(static_cast<const char*>(data), n);
    return out;
}

QByteArray packRawBytesPair(const void* first, const void* second, int n) {
    if (!first || !second || n < 0)
        n = 0;
    QByteArray out;
    out.reserve(1 + 2 * n);
    out.append(char(2));
    out.append(static_cast<const char*>(first), n);
    out.append(static_cast<const char*>(second), n);
    return out;
}

void setRawBytesPairCell(PARecordCells& cells, int cell, const void* first, const void* second, int n) {
    if (!first || !second || n < 0)
        n = 0;
    QVarLengthArray<uchar, 1 + 2 * 256> packed(1 + 2 * n);
    packed[0] = 2;
    if (n > 0) {
        std::memcpy(packed.data() + 1, first, size_t(n));
        std::memcpy(packed.data() + 1 + n, second, size_t(n));
    }
    cells.setBytes(cell, packed.constData(), packed.size());
}

void refreshPaWorkFolder() {
    const QString folder = getEnvSetting(ENV_WORKING_DIRECTORY).toString();
    QMutexLocker lock(&g_workFolderMutex);
    g_workFolder = folder;
}

QString paWorkFolder() {
    QString folder;
    {
        QMutexLocker lock(&g_workFolderMutex);
        folder = g_workFolder;
    }
    if (folder.isEmpty()) {
        refreshPaWorkFolder();
        QMutexLocker lock(&g_workFolderMutex);
        folder = g_workFolder;
    }
    if (folder.isEmpty())
        return QString();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

bool hasFreeDiskSpaceFor(qint64 availableBytes) {
    return availableBytes / 1048576 > 100;
}

bool hasFreeDiskSpace() {
    const QString folder = getWorkingDirectory();
    if (folder.isEmpty())
        return false;
    QStorageInfo volume(folder);
    return volume.isValid() && hasFreeDiskSpaceFor(volume.bytesAvailable());
}

void orderRange(int& low, int& high) {
    if (high < low)
        qSwap(low, high);
}
