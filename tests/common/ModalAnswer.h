#pragma once
// Answers the next modal dialog of a test's call. A single-shot timer can fire
// before the dialog opens when the call runs the event loop first (more so on
// a loaded machine); this one looks again every few milliseconds until
// `answer` takes the dialog (returns true) or `ms` have passed.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace sxatest {

inline void answerNextModal(std::function<bool(QWidget*)> answer, int ms = 30000) {
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, answer, ms] {
        QWidget* modal = QApplication::activeModalWidget();
        if ((modal && answer(modal)) || clock->elapsed() > ms) {
            timer->stop();
            timer->deleteLater();
            delete clock;
        }
    });
    timer->start();
}

} // namespace sxatest
