/*
 * Shows the program name and version, and starts an update check on a separate thread as soon as
 * the box is built. While the check runs, a 500 ms timer animates the waiting text; the checker's
 * Done signal replaces that text with the result and ends the animation. The status label holds
 * this state, so the dot count is read back from its text.
 */
#include "subwindow/VqAbout.h"

#include "widgets/resources/MainIcons.h"
#include "widgets/resources/Pictures.h"
#include "engine/core/SoftwareVersion.h"
#include "subwindow/LaToolBar.h"
#include "subwindow/VqUpdateChecker.h"
#include "widgets/triggers/AdvTrigSetting.h"
#include "ui_VqAbout.h"

#include <QDate>
#include <QMouseEvent>

namespace {
// Marked for translation here because tr() gets it as a variable, which the string extraction
// can't see.
const char kChecking[] = QT_TRANSLATE_NOOP("VqAbout", "Checking for new updates.");
constexpr int kMostDots = 6; // dots added to the base text before it starts over
} // namespace

VqAbout::VqAbout(QWidget* parent) : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint), ui(new Ui::VqAbout) {
    initPictureResources();
    initMainIconResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    ui->lbCopyRight->setText(
        tr("Copyright \u00a9 %1 Velqor. All rights reserved. This program is protected "
           "by copyright law; copying or distributing it without permission is not allowed.")
            .arg(QDate::currentDate().year()));
    ui->lbName->setText(tr("Strandix Series") + QStringLiteral(" (x64)"));
    ui->lbVersion->setText(tr("Version %1").arg(softwareVersionText()));
    ui->bnUpdate->hide();
    ui->lbUpdateAvailable->setText(tr(kChecking));

    auto* checker = new VqUpdateChecker(softwareVersionText());
    m_checker = checker;
    connect(checker, &VqUpdateChecker::Done, this, &VqAbout::on_UpdataCheckDone);
    // The checker has no parent: it deletes itself once its run ends, so it may outlive the box.
    connect(checker, &QThread::finished, checker, &QObject::deleteLater);
    // The checker object lives on this thread; queued so a stop never runs
    // inside the close that asks for it.
    connect(this, &VqAbout::sig_ForceStop, checker, &VqUpdateChecker::ForceStop, Qt::QueuedConnection);
    checker->start(QThread::InheritPriority);

    connect(&tmrDots, &QTimer::timeout, this, &VqAbout::on_UpdateNewVersionText);
    tmrDots.start(500);

    // A hidden label still takes new text, so statusText() keeps working.
    ui->lbUpdateAvailable->hide();
    resize(sizeHint());
    ui->lbLogo->installEventFilter(this);
}

// Ctrl with a right press on the logo opens the dialog, but only under an LaToolBar parent outside
// PA mode.
bool VqAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->lbLogo && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* bar = qobject_cast<LaToolBar*>(parentWidget());
        if (me->button() == Qt::RightButton && (me->modifiers() & Qt::ControlModifier) && bar &&
            !bar->isPAMode()) {
            QPointer<AdvTrigSetting> dlg = new AdvTrigSetting(this);
            dlg->exec();
            delete dlg; // null when the box went away meanwhile
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

VqAbout::~VqAbout() {
    delete ui;
}

QString VqAbout::statusText() const {
    return ui->lbUpdateAvailable->text();
}

void VqAbout::on_bnUpdate_clicked() {}

void VqAbout::on_UpdataCheckDone(bool fHasUpdate, QString strNewVersion) {
    if (fHasUpdate) {
        ui->lbUpdateAvailable->setText(tr("New update available!(%1)").arg(strNewVersion));
        ui->bnUpdate->show();
    } else {
        ui->lbUpdateAvailable->setText(tr("The Software is the latest version!"));
        ui->bnUpdate->hide();
    }
    // Another tick would overwrite the result with the waiting text.
    tmrDots.stop();
}

// The text's extra length gives the next dot count: 25 characters with no dots give 1, while 31
// with six dots give 7, which wraps to 0.
void VqAbout::on_UpdateNewVersionText() {
    const QString base = tr(kChecking);
    int n = ui->lbUpdateAvailable->text().length() - base.length() + 1;
    if (n > kMostDots || n < 0)
        n = 0;
    ui->lbUpdateAvailable->setText(base + QString(n, QLatin1Char('.')));
}

void VqAbout::on_bnClose_clicked() {
    emit sig_ForceStop();
    close();
}
