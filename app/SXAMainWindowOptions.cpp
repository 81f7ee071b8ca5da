// The main window's options and font dialogs, the language switch, the
// working-directory check and the remote-control monitor settings.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/PathHelpers.h"
#include "engine/foundation/SettingsStore.h"
#include "engine/foundation/TempFileBuffer.h"
#include "widgets/foundation/EnvSettingDlg.h"
#include "widgets/foundation/FontSettingDlg.h"
#include "widgets/foundation/WorkDirSelDlg.h"
#include "widgets/foundation/vQMessageBox.h"
#include "platform/sys/SysVolumes.h"
#include "widgets/remote/VqVISAMonitorDlg.h"
#include "app/SXAMainWindow.h"
#include "engine/remote/RemoteMonitorSettings.h"
#include "subwindow/VirtualSubWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>

// The position in this list is the number kept in cSysEnv::language and handed to callSetLang, so
// reordering entries changes what a stored setting means. The closing null ends the loop in
// languageIndex. applyStartupLanguage accepts 0 to 2, so a further entry needs that bound raised
// as well.
const char* const SXAMainWindow::kLanguages[] = {"en", "zh_TW", "zh_CN", nullptr};

namespace {

// The whole name has to match, case included: "zh_TW" gives 1, while "en_US" gives -1 because the
// region is not stripped.
int languageIndex(const QString& lang) {
    for (int i = 0; SXAMainWindow::kLanguages[i]; ++i)
        if (lang == QLatin1String(SXAMainWindow::kLanguages[i]))
            return i;
    return -1;
}

QPushButton* addAnswerButton(QMessageBox& box, QMessageBox::StandardButton which, const QString& text,
                             const char* icon) {
    QPushButton* b = box.addButton(which);
    b->setText(text);
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setFont(QFont(QStringLiteral("Arial"), 9));
    b->setMinimumWidth(80);
    return b;
}

} // namespace

// ---- options and fonts ----

void SXAMainWindow::onEnvSettingClicked() {
    auto* dialog = new EnvSettingDlg(this);
    // A set hook runs in place of exec(), and its return value counts as the dialog's result.
    const int result = settingsDialogHook ? settingsDialogHook(*dialog) : dialog->exec();
    if (result == QDialog::Accepted) {
        // Read before the dialog is deleted below; an accepted dialog without changes leaves the
        // pages alone.
        const QList<int> changed = dialog->changedSettingIndexes();
        if (!changed.isEmpty())
            for (int i = 0; i < subWindowCount(); ++i)
                if (VirtualSubWindow* w = subWindowAt(i))
                    w->applyEnvSettings(changed);
    }
    // The dialog is a child of the main window, so without this each one opened would stay in
    // memory until the window goes.
    delete dialog;
}

void SXAMainWindow::onFontSettingClicked() {
    auto* dialog = new FontSettingDlg(this);
    const int result = settingsDialogHook ? settingsDialogHook(*dialog) : dialog->exec();
    if (result == QDialog::Accepted) {
        // Unlike the options dialog, accepting this one passes a fixed one-entry list, so the
        // pages are refreshed even if no font was changed.
        const QList<int> fonts{kFontSettingsChanged};
        for (int i = 0; i < subWindowCount(); ++i)
            if (VirtualSubWindow* w = subWindowAt(i))
                w->applyEnvSettings(fonts);
        update();
    }
    delete dialog;
}

// ---- language ----

void SXAMainWindow::on_actionCh2Language(QString& language) {
    switchLanguage(language);
}

// A name outside kLanguages, such as "de_DE", still changes the default locale and tries for a
// translation file, but callSetLang is skipped and setCurrentLanguage keeps the old values. A
// repeated call with that name therefore runs through again instead of returning early.
void SXAMainWindow::switchLanguage(QString lang) {
    if (lang == currentLanguage)
        return;
    // Texts only: files and reports keep writing numbers in the C locale.
    QLocale::setDefault(QLocale(lang));
    const int code = languageIndex(lang);
    if (code >= 0)
        callSetLang(code);
    // arg() fills the lowest-numbered marker, here %2, so "zh_TW" gives "lang/lang_zh_TW.qm". The
    // result is not used: the language is recorded even when no file was loaded.
    loadTranslation(&translator, QStringLiteral("lang/lang_%2.qm").arg(lang));
    setCurrentLanguage(lang);
}

bool SXAMainWindow::loadTranslation(QTranslator* translator, QString file) {
    // The old translation goes first, so after a false return the program shows its source texts,
    // not those of the previous language.
    QCoreApplication::removeTranslator(translator);
    // Looked up in the program's folder, where a program started from its
    // shortcut has its current directory, never wherever it was started from.
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + file;
    if (!QFileInfo(path).isFile() || !translator->load(path))
        return false;
    QCoreApplication::installTranslator(translator);
    // Titles are plain strings already set on the tabs, so installing a translator does not change
    // them; each is set again from titleText(). Without an MDI area the loop runs over an empty
    // list.
    for (QMdiSubWindow* sub : mdiArea ? mdiArea->subWindowList() : QList<QMdiSubWindow*>())
        if (auto* w = qobject_cast<VirtualSubWindow*>(sub->widget()))
            sub->setWindowTitle(w->titleText());
    on_CheckToolbarEnable();
    return true;
}

// The stored index and the current name change together or not at all, which keeps them in step.
void SXAMainWindow::setCurrentLanguage(QString lang) {
    const int index = languageIndex(lang);
    if (index < 0)
        return;
    cSysEnv::language = index;
    currentLanguage = lang;
}

void SXAMainWindow::applyStartupLanguage() {
    // With the name cleared, switchLanguage cannot take its early return, so the translation is
    // loaded even if the wanted language was already current.
    currentLanguage.clear();
    // An index outside the list, such as -1, means the system locale decides. A system name of
    // "zh_CN" then becomes index 2, while an unlisted one leaves currentLanguage empty.
    const int index = cSysEnv::language;
    if (index < 0 || index > 2)
        switchLanguage(QLocale::system().name());
    else
        switchLanguage(QLatin1String(kLanguages[index]));
}

// ---- working directory ----

void SXAMainWindow::checkWorkingDirectory() {
    const QString docs = getDocumentFolder();
    if (docs.isEmpty())
        return;
    // Stays true when the settings file cannot be prepared or names no directory: the selection
    // then opens without a question first.
    bool choose = true;
    QString path;
    if (prepareSettingsFile(&path, docs + QStringLiteral("/Velqor/SXA/EnvSettings.vqr"), false) == 0) {
        QString stored;
        readSettingString(path, QStringLiteral("Working Directory"), &stored, QString());
        // The closing slash lets "Temp/" be appended directly, so "D:/work" leads to
        // "D:/work/Temp/".
        const QString work = withTrailingSlash(normalizeStoredFolder(stored.trimmed()));
        if (!stored.trimmed().isEmpty()) {
            const QString temp = work + QLatin1String("Temp/");
            // Only an absolute folder, as everywhere else: a relative one would
            // name a folder below wherever the program was started.
            const bool absolute = QDir::isAbsolutePath(work);
            // A working directory without its "Temp" yet gets one, as a start does.
            if (absolute && QFileInfo(work).isDir() && ownTempFolder(temp))
                emptyTempFolder(temp);
            // A relative folder counts as 0 free bytes and not accessible, so it ends in the
            // second of the two messages below.
            const qint64 freeBytes = absolute ? vqsys::freeBytesOfPath(work) : 0;
            const bool accessible = absolute && isFolderWritable(work) && isFolderWritable(temp);
            if (freeBytes >= kMinWorkDirFreeBytes && accessible)
                return;

            QMessageBox box(this);
            box.setIcon(QMessageBox::Warning);
            // The good case has already returned, so an accessible folder here must be short of
            // space. If both checks failed, the access message is the one shown.
            if (accessible) {
                box.setWindowTitle(tr("Detecting Low Disk Space"));
                box.setText(
                    tr("The selected disk drive space for the working directory is lower than minimum "
                       "suggested value, do you wish to change the working directory?"));
            } else {
                box.setWindowTitle(tr("Working directory not accessible"));
                box.setText(tr("The selected working directory is not accessible, do you wish to change the "
                               "working directory?"));
            }
            QPushButton* yes = addAnswerButton(box, QMessageBox::Yes, tr("Yes"), ":/icon/res/VAV_BTN_OK.png");
            QPushButton* no =
                addAnswerButton(box, QMessageBox::No, tr("No"), ":/icon/res/VAV_BTN_CANCEL.png");
            // Enter keeps the folder: a change is a deliberate choice.
            box.setDefaultButton(no);
            const int answer = vQMessageBox::run(box);
            // A box answered without a click on a button has no clickedButton(); the code returned
            // by run() then decides.
            choose = box.clickedButton() ? box.clickedButton() == yes : answer == QMessageBox::Yes;
        }
    }
    if (!choose)
        return;
    if (initialWorkDirHook)
        initialWorkDirHook();
    else if (!vQMessageBox::hasTestHook()) // boxes answered unattended: nobody to pick a folder
        selectWorkingDirectory(QString(), this, true);
}

// ---- remote-control monitor ----

bool SXAMainWindow::readRemoteHostConfig(int* hostType, QString* ip, ushort* port) {
    // The leading :: picks the free function. Without it the member would call itself without end.
    return ::readRemoteHostConfig(hostType, ip, port);
}

QStringList SXAMainWindow::readRemoteCommandList() {
    return ::readRemoteCommandList();
}

// onVISAMonitorClicked connects this slot by its text signature, so renaming it or changing a
// parameter type breaks the connection at run time, not at compile time.
void SXAMainWindow::on_VISAMonitorSaveConfig(uint uiHostType, QString strIP, ushort uiPort) {
    saveRemoteHostConfig(uiHostType, strIP, uiPort);
}

void SXAMainWindow::on_VISAMonitorSaveCommand(QStringList strCommands) {
    saveRemoteCommandList(strCommands);
}

void SXAMainWindow::onVISAMonitorClicked() {
    // One monitor at a time: while the pointer is set, a click only brings the existing dialog to
    // the front.
    if (visaMonitorDialog) {
        visaMonitorDialog->raise();
        visaMonitorDialog->activateWindow();
        return;
    }
    QWidget* dialog = visaMonitorFactory ? visaMonitorFactory(this) : new VqVISAMonitorDlg(this);
    // A factory may return null; the pointer then stays unset and the next click tries again.
    if (!dialog)
        return;
    visaMonitorDialog = dialog;
    dialog->setWindowTitle(tr("VqLAVISA Manager"));

    int hostType = 0;
    QString ip;
    ushort port = 0;
    // The dialog is known here only as a QWidget, so its methods are called by name. Both calls
    // happen before show(), so it opens with the saved values.
    if (readRemoteHostConfig(&hostType, &ip, &port))
        QMetaObject::invokeMethod(dialog, "setHostConfig", Q_ARG(uint, uint(hostType)), Q_ARG(QString, ip),
                                  Q_ARG(ushort, port));
    const QStringList commands = readRemoteCommandList();
    if (!commands.isEmpty())
        QMetaObject::invokeMethod(dialog, "addCommandHistory", Q_ARG(QStringList, commands));

    qRegisterMetaType<ushort>("ushort");
    // Connected after the saved values were handed over, so signals sent while the dialog takes
    // them in do not write them back.
    connect(dialog, SIGNAL(saveCommand(QStringList)), this, SLOT(on_VISAMonitorSaveCommand(QStringList)));
    connect(dialog, SIGNAL(saveConfig(uint, QString, ushort)), this,
            SLOT(on_VISAMonitorSaveConfig(uint, QString, ushort)));
    dialog->show();
}
