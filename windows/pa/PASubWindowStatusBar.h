#pragma once
// The PA window's status-bar part: its labels and bars, the packet and time
// texts, the search state and the hide-items progress. The widgets are
// children of the window's status bar.
#include <QObject>
#include <QString>

class PASubWindow;
class QLabel;
class QProgressBar;

class PASubWindowStatusBar : public QObject {
    Q_OBJECT
public:
    explicit PASubWindowStatusBar(PASubWindow* window);

    // Puts the labels and bars into the form's status bar; the constructor
    // of the window runs it once.
    void buildStatusBar();
    // Status-bar widgets; their texts belong to the status-bar refresh.
    QLabel* packetLabel() const;
    QLabel* protocolLabel() const;
    QLabel* timeLabel() const;
    QLabel* searchLabel() const;
    QProgressBar* memoryBar() const;
    QProgressBar* hideItemsBar() const;

    // The search label by the search worker's state (0 hidden, 1 green,
    // 2 orange) and the hide-items bar by the rows a hide worker has
    // examined; the workers report through these.
    void showSearchState(int state, const QString& text);
    void showHideProgress(bool hasHideWorker, qint64 examined, qint64 packets);

    static QString formatHms(quint64 ms);
    static qint64 packetCountOf(quint64 records, int dataLost, bool running);
    static QString packetText(qint64 packets, int dataLost);
    // Elapsed and remaining time while a capture runs; usage is the share of
    // the memory budget in use, in percent of the memory setting.
    static QString runningTimeText(quint64 elapsedMs, double usage);
    static QString idleTimeText() { return formatHms(0) + QStringLiteral(" / --:--:--"); }

public slots:
    // The texts and gauges from the capture state, every status-timer tick.
    void UpdateStatusBar();

private:
    PASubWindow* w;
};
