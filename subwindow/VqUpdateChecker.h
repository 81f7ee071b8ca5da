#pragma once
// The about box's update check. There is no source of update information, so
// the check always finds none, after a short pause like a real look-up.
#include <QString>
#include <QThread>

#include <atomic>

class VqUpdateChecker : public QThread {
    Q_OBJECT
public:
    explicit VqUpdateChecker(const QString& strVersion, QObject* parent = nullptr);

    QString version() const { return strVersion; }
    bool stopRequested() const { return fStop; }

signals:
    void Done(bool fHasUpdate, QString strNewVersion);

public slots:
    void ForceStop();

protected:
    void run() override;

private:
    QString strVersion;
    std::atomic<bool> fStop{false};
};
