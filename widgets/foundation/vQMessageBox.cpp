#include "widgets/foundation/vQMessageBox.h"

#include "engine/foundation/UserNotice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace {
vQMessageBox::TestHook& hookRef() {
    static vQMessageBox::TestHook hook;
    return hook;
}
} // namespace

void vQMessageBox::setTestHook(TestHook hook) {
    hookRef() = std::move(hook);
}

bool vQMessageBox::hasTestHook() {
    return static_cast<bool>(hookRef());
}

int vQMessageBox::run(QMessageBox& box) {
    if (hookRef())
        return hookRef()(box);
    return box.exec();
}

int vQMessageBox::warning(QWidget* parent, const QString& title, const QString& text) {
    // Boxes need the GUI thread of a GUI application; elsewhere the log has to do.
    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(app) || QThread::currentThread() != app->thread()) {
        qWarning("%s: %s", qUtf8Printable(title), qUtf8Printable(text));
        return QMessageBox::Ok;
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    return run(box);
}

void vQMessageBox::addOkButton(QMessageBox& box) {
    QPushButton* ok = box.addButton(QMessageBox::tr("OK"), QMessageBox::AcceptRole);
    ok->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")));
    ok->setFont(QFont(QStringLiteral("Arial"), 9));
    box.setDefaultButton(ok);
}

int vQMessageBox::warningWithOkButton(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    addOkButton(box);
    return run(box);
}

int vQMessageBox::answer(QMessageBox& box, int standardButton) {
    QAbstractButton* b = box.button(static_cast<QMessageBox::StandardButton>(standardButton));
    if (!b)
        return -1;
    b->click();
    return standardButton;
}

int vQMessageBox::answerDefault(QMessageBox& box) {
    QAbstractButton* button = box.defaultButton();
    if (!button && !box.buttons().isEmpty())
        button = box.buttons().first();
    if (!button)
        return int(QMessageBox::Ok);
    button->click();
    return int(box.standardButton(button));
}

void vQMessageBox::installUserNotices() {
    setUserNoticeHandler([](NoticeLevel level, const QString& title, const QString& text) {
        if (level == NoticeLevel::Warning) {
            warning(nullptr, title, text);
            return;
        }
        QCoreApplication* app = QCoreApplication::instance();
        if (!qobject_cast<QApplication*>(app) || QThread::currentThread() != app->thread()) {
            qCritical("%s", qUtf8Printable(text));
            return;
        }
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, nullptr);
        run(box);
    });
}
