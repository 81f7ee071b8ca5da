/*
 * Runs message boxes, both plain QMessageBox ones and this dialog with its tick box, and lets a
 * test hook stand in for either modal loop. Plain boxes go through run(), which hands them to the
 * hook or executes them. The dialog takes an id from a process-wide registry keyed by parent
 * widget; exec() answers at once when that entry is suppressed, otherwise it builds the contents
 * from the fields, and onBtnClicked() records the answer and the suppression. Text, icon and
 * buttons must therefore be set before exec().
 */
#include "widgets/foundation/vQMessageBox.h"

#include "engine/foundation/UserNotice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

#include <vector>

namespace {
vQMessageBox::TestHook& hookRef() {
    static vQMessageBox::TestHook hook;
    return hook;
}

vQMessageBox::DialogHook& dialogHookRef() {
    static vQMessageBox::DialogHook hook;
    return hook;
}

// The suppression registry: one entry per parent widget, the null parent one
// of its own. The message id is the entry's index; entries are never
// removed, but one whose widget is gone matches no widget again.
struct Suppression {
    QPointer<QObject> parent;
    bool nullParent = false;
    bool suppressed = false;
};

std::vector<Suppression>& registry() {
    static std::vector<Suppression> entries;
    return entries;
}

// Finds or adds the parent's entry: the first boxes for widget A, for null and for A again get 0,
// 1 and 0. The flag keeps the null parent apart from a destroyed one, whose QPointer has also
// become null.
int messageIdOf(QWidget* parent) {
    std::vector<Suppression>& entries = registry();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Suppression& e = entries[i];
        if (parent ? (!e.nullParent && e.parent == parent) : e.nullParent)
            return int(i);
    }
    Suppression e;
    e.parent = parent;
    e.nullParent = parent == nullptr;
    entries.push_back(e);
    return int(entries.size() - 1);
}

constexpr int kRoleCount = 9;
constexpr int kAcceptRole = 0;
constexpr int kYesRole = 5;
constexpr int kApplyRole = 8;
} // namespace

vQMessageBox::vQMessageBox(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    iMsgId = messageIdOf(parent);
}

void vQMessageBox::setDialogTestHook(DialogHook hook) {
    dialogHookRef() = std::move(hook);
}

// The two lists are parallel: a button's index finds its role, so both must grow together. The
// dialog becomes the button's parent and so deletes it.
void vQMessageBox::addButton(QPushButton* button, int role) {
    if (!button)
        return;
    button->setParent(this);
    buttons.append(button);
    roles.append(role);
    connect(button, &QPushButton::clicked, this, &vQMessageBox::onBtnClicked);
}

QPushButton* vQMessageBox::addTextButton(const QString& text, int role) {
    if (role < 0 || role >= kRoleCount)
        return nullptr;
    auto* button = new QPushButton(text, this);
    addButton(button, role);
    return button;
}

void vQMessageBox::buildContents() {
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    if (iIcon >= 1 && iIcon <= 4) {
        const QPixmap pm = QMessageBox::standardIcon(QMessageBox::Icon(iIcon));
        icon->setPixmap(pm);
        // The pixmap counts device pixels: 96 of them at a ratio of 2 need a label 48 wide.
        icon->setFixedSize(pm.size() / qMax<qreal>(1, pm.devicePixelRatio()));
    }
    auto* text = new QLabel(strText, this);
    text->setFont(font());
    top->addWidget(icon);
    top->addWidget(text);
    v->addLayout(top);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    v->addLayout(row);
    if (!pDontShow)
        pDontShow = new QCheckBox(tr("Don't show this message again for this session"), this);
    pDontShow->setFont(font());
    v->addWidget(pDontShow);
}

int vQMessageBox::exec() {
    // iMsgId is public, so it is checked against the registry; an id outside it switches
    // suppression off for this box.
    if (iMsgId >= 0 && iMsgId < int(registry().size()) && registry()[size_t(iMsgId)].suppressed) {
        // Picks the button to report in the order yes, accept, apply; with none of them pClicked
        // stays as it was. The return value is 0 whichever was picked, even for a yes button with
        // role 5.
        for (int role : {kYesRole, kAcceptRole, kApplyRole}) {
            const int i = roles.indexOf(role);
            if (i >= 0) {
                pClicked = buttons.at(i);
                break;
            }
        }
        return 0;
    }
    buildContents();
    if (dialogHookRef()) {
        dialogHookRef()(*this);
        return iResult;
    }
    // A test that answers only the plain boxes must not hang on this one:
    // it counts as closed without an answer.
    if (hookRef()) {
        qWarning("unanswered box: %s", qUtf8Printable(strText));
        return iResult;
    }
    QDialog::exec();
    // The result of QDialog::exec() is dropped; iResult keeps its initial 1 until a click stores a
    // role.
    return iResult;
}

void vQMessageBox::onBtnClicked() {
    const int i = buttons.indexOf(qobject_cast<QPushButton*>(sender()));
    if (i < 0)
        return;
    // Suppression is recorded only on a button click, so closing the window with the box ticked
    // has no later effect. The |= keeps an earlier suppression even if the box is not ticked now.
    if (pDontShow && iMsgId >= 0 && iMsgId < int(registry().size()))
        registry()[size_t(iMsgId)].suppressed |= pDontShow->isChecked();
    pClicked = buttons.at(i);
    iResult = roles.at(i);
    close();
}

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
    // A null app fails the cast first, so app->thread() is not reached without an application.
    if (!qobject_cast<QApplication*>(app) || QThread::currentThread() != app->thread()) {
        qWarning("%s: %s", qUtf8Printable(title), qUtf8Printable(text));
        return QMessageBox::Ok;
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    return run(box);
}

void vQMessageBox::addOkButton(QMessageBox& box) {
    // A button added by text has no standard code, so QMessageBox::exec() returns an opaque value
    // for it, not QMessageBox::Ok.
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
    // defaultButton() is null unless a default was set, so the box from warning(), with its plain
    // Ok, takes this fallback.
    if (!button && !box.buttons().isEmpty())
        button = box.buttons().first();
    if (!button)
        return int(QMessageBox::Ok);
    button->click();
    return int(box.standardButton(button));
}

void vQMessageBox::installUserNotices() {
    setUserNoticeHandler([](NoticeLevel level, const QString& title, const QString& text) {
        // warning() does its own thread check; every other level takes the critical path below,
        // which repeats the check because widgets may be built only on the GUI thread.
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
