/*
 * Worker thread that sleeps 10 ms, then reports no update through Done from that thread.
 */
#include "subwindow/VqUpdateChecker.h"

VqUpdateChecker::VqUpdateChecker(const QString& strVersion, QObject* parent)
    : QThread(parent), strVersion(strVersion) {}

void VqUpdateChecker::ForceStop() {
    fStop = true;
}

void VqUpdateChecker::run() {
    QThread::msleep(10);
    emit Done(false, QString());
}
