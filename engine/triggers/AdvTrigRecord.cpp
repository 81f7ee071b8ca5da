/*
 * Loads and saves the timer and counter adjustments as settings under fixed keys, and converts
 * times between nanoseconds and a number with a unit. Loading and saving both start from
 * preparedPath, and an empty path ends either at once, with a zeroed record or with false. Saving
 * takes a copy of the whole file before the first key is written, so that a failed write can be
 * undone. Records hold nanoseconds only; units exist just for showing and parsing.
 */
#include "engine/triggers/AdvTrigRecord.h"

#include "engine/foundation/SettingsStore.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace {

// These names are the file format: after a rename, values in existing files would read as 0.
const char kTimeMin[] = "AdvTrig_TimeMin";
const char kTimeMax[] = "AdvTrig_TimeMax";
const char kTimeStep[] = "AdvTrig_TimeStep";
const char kCountMin[] = "AdvTrig_CountMin";
const char kCountMax[] = "AdvTrig_CountMax";
const char kFlag[] = "AdvTrig_Flag";
const char kTimeRandCount[] = "AdvTrig_TimeRandCount";
const char kPCRandCount[] = "AdvTrig_PCRandCount";

constexpr qint64 kLeastTime = 5; // ns, for the upper time and the step

// The file ready for use, created when missing; empty when unusable.
QString preparedPath() {
    const QString file = advTrigSettingsPath();
    QString path;
    // A missing document folder and a failed preparation both end as an empty path, the one
    // failure sign the callers test.
    if (file.isEmpty() || prepareSettingsFile(&path, file, false) != 0)
        return QString();
    return path;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

QString advTrigUnitName(int unit) {
    // The unit code is the index, so the table needs kAdvTrigUnitS + 1 entries in this order.
    static const char* const names[] = {"ps", "ns", "us", "ms", "s"};
    return unit >= 0 && unit <= kAdvTrigUnitS ? QString::fromLatin1(names[unit]) : QString();
}

int nextAdvTrigUnit(int unit) {
    return unit >= kAdvTrigUnitNs && unit < kAdvTrigUnitS ? unit + 1 : kAdvTrigUnitNs;
}

void splitAdvTrigTime(qint64 ns, qint64* shown, int* unit) {
    quint64 v = quint64(ns);
    int u = kAdvTrigUnitNs;
    // Divides only while nothing is lost: 1500000 ns becomes 1500 us and stops, as 1500 is no
    // multiple of 1000. Without the first test, 0 would climb to s.
    while (v >= 1000 && v % 1000 == 0 && u < kAdvTrigUnitS) {
        v /= 1000;
        ++u;
    }
    *shown = qint64(v);
    *unit = u;
}

bool parseAdvTrigTime(const QString& text, int unit, qint64* ns) {
    *ns = 0;
    const QByteArray s = text.toLatin1();
    int i = 0;
    const int n = s.size();
    while (i < n && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    const int start = i;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Digits on both sides of the point share this count, so "5." and ".5" pass and "." fails.
    int digits = 0;
    while (i < n && isDigit(s[i]))
        ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && isDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        int j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ++j;
        // An exponent counts only with a digit in it; otherwise i stays before the e and "2e"
        // reads as 2.
        if (j < n && isDigit(s[j])) {
            while (j < n && isDigit(s[j]))
                ++j;
            i = j;
        }
    }
    double v = s.mid(start, i - start).toDouble();
    // One factor of 1000 per unit above ns: "1.5" in unit 3 takes two and gives 1500000. Scaling
    // before the cut to an integer keeps the fraction.
    for (int k = kAdvTrigUnitNs; k < unit && k < kAdvTrigUnitS; ++k)
        v *= 1000.0;
    // 2^63 is exact as a double; anything at or past it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // The range is tested before the cast, because converting a double that does not fit qint64 is
    // undefined.
    if (std::isnan(v))
        *ns = 0;
    else if (v >= kLimit)
        *ns = std::numeric_limits<qint64>::max();
    else if (v <= -kLimit)
        *ns = std::numeric_limits<qint64>::min();
    else
        *ns = qint64(v);
    return true;
}

void orderAndClampAdvTrig(AdvTrigRecord* rec) {
    // Swapping first puts the 5 ns floor on the larger time: low 3 and high 2 become low 2 and
    // high 5.
    if (rec->timeLow > rec->timeHigh)
        qSwap(rec->timeLow, rec->timeHigh);
    if (rec->counterMin > rec->counterMax)
        qSwap(rec->counterMin, rec->counterMax);
    rec->timeHigh = qMax(rec->timeHigh, kLeastTime);
    rec->timeStep = qMax(rec->timeStep, kLeastTime);
}

QString advTrigSettingsPath() {
    const QString docs = getDocumentFolder();
    if (docs.isEmpty())
        return QString();
    return docs + QStringLiteral("/Velqor/SXA/UserEnv_PA.vqr");
}

AdvTrigRecord loadAdvTrigRecord() {
    AdvTrigRecord rec;
    const QString path = preparedPath();
    if (path.isEmpty())
        return rec;
    auto read = [&](const char* key) {
        qint64 v = 0;
        readSettingInt64(path, QLatin1String(key), &v, 0);
        return v;
    };
    // Keeps the low 32 bits, so an oversized stored value wraps: 4294967297 loads as 1.
    auto low32 = [](qint64 v) { return qint32(quint32(quint64(v))); };
    rec.timeHigh = read(kTimeMin);
    rec.timeLow = read(kTimeMax);
    rec.timeStep = read(kTimeStep);
    rec.counterMin = low32(read(kCountMin));
    rec.counterMax = low32(read(kCountMax));
    rec.flags = low32(read(kFlag));
    rec.timeRandCount = low32(read(kTimeRandCount));
    rec.counterRandCount = low32(read(kPCRandCount));
    return rec;
}

bool saveAdvTrigRecord(const AdvTrigRecord& rec) {
    const QString path = preparedPath();
    if (path.isEmpty())
        return false;
    QByteArray before;
    {
        QFile f(path);
        // A file that cannot be read stops the save before any key changes, as there would be
        // nothing to restore.
        if (!f.open(QIODevice::ReadOnly))
            return false;
        before = f.readAll();
    }
    const struct {
        const char* key;
        qint64 value;
    } entries[] = {
        {kTimeMin, rec.timeHigh},
        {kTimeMax, rec.timeLow},
        {kTimeStep, rec.timeStep},
        {kCountMin, rec.counterMin},
        {kCountMax, rec.counterMax},
        {kFlag, rec.flags},
        {kTimeRandCount, rec.timeRandCount},
        {kPCRandCount, rec.counterRandCount},
    };
    for (const auto& e : entries) {
        if (!writeSettingInt64(path, QLatin1String(e.key), &e.value)) {
            // Half a set of keys is worse than the old set.
            QSaveFile f(path);
            // Lets the restore write in place where no temporary file can be created beside the
            // target.
            f.setDirectWriteFallback(true);
            if (f.open(QIODevice::WriteOnly) && f.write(before) == before.size())
                f.commit();
            return false;
        }
    }
    return true;
}
