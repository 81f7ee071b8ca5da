#pragma once
// Captures for the cursor search and input tests: a small VCD reader, a
// sample store built from repeated VCD periods, and a sub-window to hold a
// view (zooming and menus need one).
#include "engine/foundation/SampleStore.h"
#include "subwindow/VirtualSubWindow.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace searchkit {

struct Event {
    quint64 t; // ps into the period
    quint16 v;
};

// One period of a VCD: value changes of its signals, declaration order on
// channels 0, 1, ... (a vector one channel per bit, bit 0 first). The last
// "#time" is the period.
inline std::vector<Event> readVcd(const QString& path, quint64* period) {
    std::vector<Event> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QHash<QString, QPair<int, int>> vars; // id -> first channel, width
    int next = 0;
    quint64 scale = 1000, t = 0;
    quint16 v = 0;
    bool started = false;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const QStringList w = line.split(' ', Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        if (w[0] == "$timescale" && w.size() > 1)
            scale = w[1] == "1ns" ? 1000 : w[1] == "1ps" ? 1 : 1000000;
        else if (w[0] == "$var" && w.size() >= 5) {
            vars.insert(w[3], {next, w[2].toInt()});
            next += w[2].toInt();
        } else if (w[0].startsWith('#')) {
            if (started && (out.empty() || out.back().v != v || out.back().t != t))
                out.push_back({t, v});
            t = w[0].mid(1).toULongLong() * scale;
            started = true;
        } else if (w[0].startsWith('b') && w.size() == 2) {
            const auto var = vars.value(w[1]);
            const QString bits = w[0].mid(1);
            for (int k = 0; k < var.second; ++k) {
                const bool one = k < bits.size() && bits[bits.size() - 1 - k] == '1';
                v = quint16(one ? v | (1u << (var.first + k)) : v & ~(1u << (var.first + k)));
            }
        } else if ((w[0][0] == '0' || w[0][0] == '1') && w[0].size() >= 2) {
            const auto var = vars.value(w[0].mid(1));
            v = quint16(w[0][0] == '1' ? v | (1u << var.first) : v & ~(1u << var.first));
        }
    }
    *period = t;
    // Drop repeats: the store holds value changes only.
    std::vector<Event> changes;
    for (const Event& e : out)
        if (changes.empty() || changes.back().v != e.v)
            changes.push_back(e);
    return changes;
}

// The period repeated; channels from quietFrom on keep their VCD levels only
// in the periods listed in loud and read 0 elsewhere.
inline void fillStore(cSampleStore& s, const std::vector<Event>& ev, quint64 period, int repeats,
                      int quietFrom, const QVector<int>& loud) {
    s.allocateRamLists();
    s.channelBits = 16;
    s.recordWidth = 2;
    const quint16 quietMask = quint16(0xffffu << quietFrom);
    bool have = false;
    quint16 last = 0;
    for (int r = 0; r < repeats; ++r) {
        const bool keep = loud.contains(r);
        for (const Event& e : ev) {
            const quint16 v = keep ? e.v : quint16(e.v & ~quietMask);
            if (have && v == last)
                continue;
            const unsigned long long ts = quint64(r) * period + e.t;
            const unsigned char rec[2] = {uchar(v & 0xff), uchar(v >> 8)};
            s.timestamps->append(&ts);
            s.values->appendMany(rec, 2);
            last = v;
            have = true;
        }
    }
    s.finishAndMap();
}

inline void fillPlain(cSampleStore& s, const std::vector<Event>& ev) {
    fillStore(s, ev, 0, 1, 16, {0});
}

// A sub-window of no device: the view's zoom and menus find it.
class TestSubWindow : public VirtualSubWindow {
public:
    TestSubWindow() : VirtualSubWindow(nullptr) {}
    bool saveBody(vQDataStream&, int, bool, qint64, qint64, void*) override { return false; }
    bool loadBody(vQDataStream&, int) override { return false; }
    void clearData() override {}
    void releaseData() override {}
    QString titleText() override { return {}; }
    qint64 sampleRate() override { return 200000000; }
    void startStatusTimer() override {}
    void stopStatusTimer() override {}
    void onStatusTimer() override {}
    void updateDeviceStatus() override {}
    void applyEnvSettings(QList<int>) override {}
    void selectSampleStorage(int) override {}
    void unstackScope() override {}
    void stopDecoding() override {}
    bool saveSettingsOnly(vQDataStream&) override { return true; }
    bool exportReport(const SAVE_AS_OPTION&, int*) override { return false; }
    int* fileProgressPointer() override { return nullptr; }
    int fileProgress() override { return 0; }
    void setFileProgress(int) override {}
    QString iconPath() override { return {}; }
    bool applyDeviceCapabilities() override { return true; }
    void refreshOnActivation() override {}
    bool finishReload() override { return true; }
    bool isBusy() override { return false; }

protected:
    void changeEvent(QEvent* e) override { QMainWindow::changeEvent(e); }
};

} // namespace searchkit
