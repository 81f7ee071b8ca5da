/*
 * Hands out copies taken under m_mutex, because the capture worker sets the start time and appends
 * records while others read.
 */
#include "pa/window/PADataModel.h"

#include <QMutexLocker>

quint64 PADataModel::recordCount() const {
    QMutexLocker lock(&m_mutex);
    return m_records.count();
}

void PADataModel::setCaptureStartTime(const QDateTime& t) {
    QMutexLocker lock(&m_mutex);
    m_captureStart = t;
}

QDateTime PADataModel::captureStartTime() const {
    QMutexLocker lock(&m_mutex);
    return m_captureStart;
}
