#pragma once
// Answers the next modal dialog of a test's call. A single-shot timer can fire
// before the dialog opens when the call runs the event loop first (more so on
// a loaded machine); this one looks again every few milliseconds until
// `answer` takes the dialog (returns true) or `ms` have passed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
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

// While it lives, any modal box that opens fails the running test at once and
// is closed: a box nobody answers never hangs a test until its time-out.
// (Boxes only: a window may show a modal progress window of its own.)
class UnexpectedModalGuard : public QObject {
public:
    UnexpectedModalGuard() { qApp->installEventFilter(this); }
    ~UnexpectedModalGuard() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || !w->isModal() ||
            !(qobject_cast<QMessageBox*>(w) || w->inherits("vQMessageBox")))
            return false;
        QString text = w->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(w))
            text += QStringLiteral(": ") + box->text();
        ADD_FAILURE() << "a modal box the test did not expect opened: " << qPrintable(text);
        QPointer<QWidget> shown(w);
        QTimer::singleShot(0, qApp, [shown] {
            if (auto* d = qobject_cast<QDialog*>(shown.data()))
                d->done(QDialog::Rejected);
            else if (shown)
                shown->close();
        });
        return false;
    }
};

} // namespace sxatest
