#pragma once
// The start-up worker: on its own thread it reports the instruments found,
// asks the main window for its start-up build and waits until it is done.
#include <QObject>
#include <QString>

class SXAMainWindow;

class cStartupThread : public QObject {
    Q_OBJECT
public:
    explicit cStartupThread(SXAMainWindow* mainWindow);

    // How long the picture stays up before anything else (3 s); tests
    // shorten it.
    static void setStartupDelayMs(int ms);

signals:
    void finished();
    void started();
    void sig_OnStartupBuild();
    void sig_ShowStartupText(QString);

public slots:
    void process();

private:
    SXAMainWindow* m_mainWindow;
};
