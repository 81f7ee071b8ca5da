// The main window's options and font commands, language switch,
// working-directory check and remote-control monitor.
#include "engine/foundation/EnvSettings.h"
#include "widgets/foundation/EnvSettingDlg.h"
#include "widgets/foundation/FontSettingDlg.h"
#include "widgets/foundation/sxaEnvSettingModel.h"
#include "platform/sys/SysVolumes.h"
#include "widgets/remote/VqVISAMonitorDlg.h"
#include "app/SXAMainWindow.h"
#include "engine/remote/RemoteMonitorSettings.h"
#include "subwindow/VirtualSubWindow.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// A window that keeps what the main window passes on.
class SettingsWindow : public VirtualSubWindow {
public:
    explicit SettingsWindow(SXAMainWindow* m) : VirtualSubWindow(m) {}
    // One entry for each call, so a test can check both how often settings were sent and which
    // numbers were in the list.
    QList<QList<int>> received;

    void applyEnvSettings(QList<int> changed) override { received << changed; }
    // From here on the overrides are inert answers; the tests look only at what applyEnvSettings
    // receives.
    bool saveBody(vQDataStream&, int, bool, qint64, qint64, void*) override { return true; }
    bool loadBody(vQDataStream&, int) override { return true; }
    void clearData() override {}
    void releaseData() override {}
    QString titleText() override { return QStringLiteral("window"); }
    qint64 sampleRate() override { return 0; }
    void startStatusTimer() override {}
    void stopStatusTimer() override {}
    void onStatusTimer() override {}
    void updateDeviceStatus() override {}
    void selectSampleStorage(int) override {}
    void unstackScope() override {}
    void stopDecoding() override {}
    bool exportTransitionText(const QString&, int, int, int) override { return false; }
    bool exportSampleText(const QString&, int, int, int) override { return false; }
    bool exportMatlab(const QString&, int, int, int) override { return false; }
    bool exportBinary(const QString&, int, int, int) override { return false; }
    bool exportVcd(const QString&, int, int, int) override { return false; }
    qint64 estimateTransitionTextSize(int, int) override { return 0; }
    qint64 estimateSampleTextSize(int, int) override { return 0; }
    qint64 estimateMatlabSize(int, int) override { return 0; }
    qint64 estimateBinarySize(int, int) override { return 0; }
    qint64 estimateTransitionBinarySize(int, int) override { return 0; }
    bool saveSettingsOnly(vQDataStream&) override { return true; }
    bool exportReport(const SAVE_AS_OPTION&, int*) override { return false; }
    int* fileProgressPointer() override { return nullptr; }
    int fileProgress() override { return 0; }
    void setFileProgress(int) override {}
    QString iconPath() override { return {}; }
    bool applyDeviceCapabilities() override { return true; }
    void refreshOnActivation() override {}
    bool finishReload() override { return true; }
    bool isBusy() override { return false; }

protected:
    // Goes straight to QMainWindow and so bypasses the handling in VirtualSubWindow.
    void changeEvent(QEvent* e) override { QMainWindow::changeEvent(e); }
};

// Stands for the remote transport's monitor dialog.
class FakeMonitor : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    // Starts at -1 because 0 is a value the tests expect: reading 0 later proves that
    // setHostConfig was called.
    int hostType = -1;
    QString ip;
    ushort port = 0;
    QStringList templates;
public slots:
    void setHostConfig(uint type, QString address, ushort p) {
        hostType = int(type);
        ip = address;
        port = p;
    }
    void addCommandHistory(QStringList list) { templates = list; }
signals:
    // Nothing in this class emits the two signals; the test does so by hand to play a user who
    // saves in the dialog.
    void saveConfig(uint uiHostType, QString strIP, ushort uiPort);
    void saveCommand(QStringList strCommandList);
};

class MainWindowOptionsTest : public EnvFixture {
protected:
    // The base set-up and the box answer come before the main window, so that a box raised during
    // its construction is already answered.
    void SetUp() override {
        EnvFixture::SetUp();
        // The answer is read when a box appears, not when the handler is installed, so a test can
        // change it between two commands.
        boxAnswer = [this](QMessageBox& box) {
            titles << box.windowTitle();
            return vQMessageBox::answer(box, answer);
        };
        main.reset(new SXAMainWindow(StartupOptions{}));
        // The reference to the pointer makes the loop fill the array itself; a plain copy would
        // leave both elements null.
        for (auto*& w : windows) {
            w = new SettingsWindow(main.get());
            main->addToArea(w);
        }
    }
    void TearDown() override {
        // A test's provider refers to its local variables, so it is removed before anything else
        // is torn down.
        vqsys::setFreeSpaceProvider(nullptr);
        // The window goes before the base fixture takes away the environment it was built in.
        main.reset();
        EnvFixture::TearDown();
    }
    // Runs a settings command; `act` plays the user on the open dialog.
    template <class Dlg>
    void runDialog(void (SXAMainWindow::*command)(), const std::function<void(Dlg&)>& act) {
        // The hook takes the place of the user's session with the dialog and returns the result
        // left by the clicked button. It refers to act, so it is valid only during this call; the
        // next runDialog replaces it.
        main->settingsDialogHook = [&](QDialog& d) {
            // If the command opens another kind of dialog, the test fails here and act is not
            // called with a null pointer.
            auto* dlg = qobject_cast<Dlg*>(&d);
            EXPECT_NE(dlg, nullptr);
            if (dlg)
                act(*dlg);
            return d.result();
        };
        (main.get()->*command)();
    }
    // The name is the button's object name and must exist in the dialog, as the search result is
    // used at once.
    static void click(QDialog& d, const char* name) { d.findChild<QPushButton*>(name)->click(); }
    QList<QList<int>> received(int i) const { return windows[i]->received; }

    std::unique_ptr<SXAMainWindow> main;
    // Kept only for looking at what arrived; filled in SetUp and used by received() with index 0
    // or 1.
    SettingsWindow* windows[2] = {};
    QStringList titles;
    int answer = QMessageBox::No;
};

TEST_F(MainWindowOptionsTest, OptionsPassTheChangedSettingsOn) {
    // Cancel, and OK without a change, send nothing.
    runDialog<EnvSettingDlg>(&SXAMainWindow::onEnvSettingClicked, [](EnvSettingDlg& d) {
        // The editor is found by its setting number. The edit is thrown away by Cancel, so the
        // stored value must still be 3 below.
        qobject_cast<QSpinBox*>(d.model()->editor(23))->setValue(7);
        click(d, "bnCancel");
    });
    // The dialog opens with the stored values, so OK right away finds no difference and sends no
    // list at all, not an empty one.
    runDialog<EnvSettingDlg>(&SXAMainWindow::onEnvSettingClicked, [](EnvSettingDlg& d) { click(d, "bnOK"); });
    EXPECT_TRUE(received(0).isEmpty());
    EXPECT_EQ(getEnvSetting(23), QVariant(3));

    runDialog<EnvSettingDlg>(&SXAMainWindow::onEnvSettingClicked, [](EnvSettingDlg& d) {
        qobject_cast<QSpinBox*>(d.model()->editor(23))->setValue(7);
        // Setting 2 is changed after 23, yet the list that arrives is in ascending order: 2, 23.
        qobject_cast<QComboBox*>(d.model()->editor(2))->setCurrentIndex(1);
        click(d, "bnOK");
    });
    // Each window must hold exactly one list, which also rules out a second sending for the same
    // OK.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(received(i), QList<QList<int>>({{2, 23}})) << i;
    EXPECT_EQ(getEnvSetting(23), QVariant(7));
}

TEST_F(MainWindowOptionsTest, FontsAlwaysSendThePseudoIndexOnOk) {
    runDialog<FontSettingDlg>(&SXAMainWindow::onFontSettingClicked,
                              [](FontSettingDlg& d) { click(d, "bnCancel"); });
    EXPECT_TRUE(received(1).isEmpty());
    // Nothing is edited before OK, and still one list arrives. This differs from the options
    // dialog, which stays quiet without a change.
    runDialog<FontSettingDlg>(&SXAMainWindow::onFontSettingClicked,
                              [](FontSettingDlg& d) { click(d, "bnOK"); });
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(received(i), QList<QList<int>>({{2315920}})) << i;
}

TEST_F(MainWindowOptionsTest, WorkingDirectoryCheck) {
    const QString work = tmp.path() + "/work/";
    ASSERT_TRUE(QDir().mkpath(work));
    // An existing plain file, for the case where the stored path is present but cannot serve as a
    // directory.
    QFile notAFolder(tmp.path() + "/file");
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    qint64 freeBytes = 0;
    QString askedFor;
    // Replaces the real disk query, so the byte count is exact, and remembers the path that was
    // asked about last.
    vqsys::setFreeSpaceProvider([&](const QString& path) {
        askedFor = path;
        return freeBytes;
    });
    int chosen = 0;
    // Counts how often the check wants a new directory chosen; the table tells when that may
    // happen.
    main->initialWorkDirHook = [&] {
        ++chosen;
        return QString();
    };
    // 50 GiB, or 53687091200 bytes. The LL suffix is needed because the product does not fit a
    // 32-bit int.
    const qint64 limit = 50LL * 1024 * 1024 * 1024;
    const struct {
        const char* name;
        QString stored;
        qint64 free;
        int answer;
        const char* title; // null: no question
        // True where a new directory is asked for: after Yes to a question, or at once when none
        // is stored. No to a question keeps the stored directory.
        bool chooses;
    } cases[] = {
        {"exactly enough", work, limit, QMessageBox::Yes, nullptr, false},
        {"one byte short, no", work, limit - 1, QMessageBox::No, "Detecting Low Disk Space", false},
        {"one byte short, yes", work, limit - 1, QMessageBox::Yes, "Detecting Low Disk Space", true},
        {"not a folder", tmp.path() + "/file", limit * 2, QMessageBox::Yes,
         "Working directory not accessible", true},
        {"missing", tmp.path() + "/gone/", limit * 2, QMessageBox::No, "Working directory not accessible",
         false},
        {"none stored", "", limit * 2, QMessageBox::No, nullptr, true},
    };
    for (const auto& c : cases) {
        // The settings are rewritten for every case, with the value on the line after its section
        // name and closed by a semicolon.
        storeSettings("[Working Directory]\r\n" + c.stored.toUtf8() + ";\r\n");
        freeBytes = c.free;
        answer = c.answer;
        // Titles and the counter gather across calls, so both are reset to make each row's
        // expectation stand alone.
        titles.clear();
        chosen = 0;
        main->checkWorkingDirectory();
        EXPECT_EQ(titles, c.title ? QStringList{c.title} : QStringList()) << c.name;
        EXPECT_EQ(chosen, c.chooses ? 1 : 0) << c.name;
    }
    // The missing folder was asked about too, and the last case, which stores no directory, made
    // no query that would have replaced this path.
    EXPECT_EQ(askedFor, tmp.path() + "/gone/");

    // The check empties the temporary folder first.
    storeSettings("[Working Directory]\r\n" + work.toUtf8() + ";\r\n");
    // Exactly the limit counts as enough, so no question comes between this call and the emptying.
    freeBytes = limit;
    QFile stale(work + "Temp/Vq1.tmp");
    // Opening a file does not create its folder, so this succeeds only because the checks above
    // already made Temp under the working directory.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    main->checkWorkingDirectory();
    EXPECT_FALSE(stale.exists());
    EXPECT_TRUE(QFileInfo(work + "Temp").isDir());
}

// The check empties only a "Temp" that the program made itself, and only
// under an absolute working directory: a relative one would name a folder
// below wherever the program was started, and a user's own "Temp" keeps its
// files.
TEST_F(MainWindowOptionsTest, WorkingDirectoryCheckLeavesFoldersItDidNotMake) {
    // Twice the limit, so that a question in this test can come only from the path and not from
    // the space.
    vqsys::setFreeSpaceProvider([](const QString&) { return 100LL * 1024 * 1024 * 1024; });
    main->initialWorkDirHook = [] { return QString(); };
    // The relative paths in the table start from here: one step up from "in" leads to the victim
    // folder beside it.
    const QString started = tmp.path() + "/started/in";
    const QString victim = tmp.path() + "/started/victim/";
    const QString users = tmp.path() + "/users/";
    for (const QString& folder : {started, victim + "Temp", users + "Temp"})
        ASSERT_TRUE(QDir().mkpath(folder));
    // Gives true only when all four bytes were written, so a failed preparation cannot pass for a
    // file that the check removed.
    auto plant = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("keep") == 4;
    };
    ASSERT_TRUE(plant(victim + "Temp/keep.txt"));
    ASSERT_TRUE(plant(victim + "notes.txt"));
    ASSERT_TRUE(plant(users + "Temp/keep.txt"));
    const QString before = QDir::currentPath();
    // The relative cases depend on this directory. From here they name a folder that does exist,
    // so the refusal is due to the path being relative and not to a missing folder.
    ASSERT_TRUE(QDir::setCurrent(started));

    const struct {
        const char* name;
        QString stored;
        const char* title; // null: no question
    } cases[] = {
        {"relative", "../victim", "Working directory not accessible"},
        {"relative with dots", "./../victim/", "Working directory not accessible"},
        {"a user's Temp", users, nullptr},
    };
    for (const auto& c : cases) {
        storeSettings("[Working Directory]\r\n" + c.stored.toUtf8() + ";\r\n");
        titles.clear();
        // No keeps the check from going on to choose a new directory after the relative paths are
        // refused.
        answer = QMessageBox::No;
        main->checkWorkingDirectory();
        EXPECT_EQ(titles, c.title ? QStringList{c.title} : QStringList()) << c.name;
    }
    // The current directory belongs to the whole process, so it is put back before the results are
    // checked; the paths below do not depend on it.
    QDir::setCurrent(before);
    for (const QString& kept : {victim + "Temp/keep.txt", victim + "notes.txt", users + "Temp/keep.txt"})
        EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
    // A refused directory must also gain nothing: no file in the folder that the path points to,
    // and no Temp below the starting folder.
    EXPECT_FALSE(QFile::exists(victim + "Test.vqr"));
    EXPECT_FALSE(QFile::exists(started + "/Temp"));
}

TEST_F(MainWindowOptionsTest, LanguageSwitch) {
    // Holds the process-wide default locale, which is restored at the end for the tests that
    // follow.
    const QLocale before;
    main->currentLanguage = "en";
    main->switchLanguage("en"); // the language in use: nothing happens
    EXPECT_EQ(QLocale(), before);

    // No translation file: texts stay as they are, the choice is kept.
    main->switchLanguage("zh_TW");
    EXPECT_EQ(main->currentLanguage, "zh_TW");
    // The number goes with the language name: both change together for a name in the table, and
    // neither changes for fr_FR below.
    EXPECT_EQ(main->language, 1);
    EXPECT_EQ(QLocale().name(), "zh_TW");
    EXPECT_TRUE(main->languageTranslator()->isEmpty());
    // A missing translation file is reported by the result and leaves the translator empty.
    EXPECT_FALSE(main->loadTranslation(main->languageTranslator(), "lang/lang_zh_TW.qm"));
    // Numbers the program writes stay in the C form.
    EXPECT_EQ(QString::number(1.5), "1.5");

    // A name outside the table sets the locale only.
    main->switchLanguage("fr_FR");
    EXPECT_EQ(QLocale().name(), "fr_FR");
    EXPECT_EQ(main->currentLanguage, "zh_TW");
    EXPECT_EQ(main->language, 1);
    // French writes a decimal comma, so this is the stricter check that formatted numbers ignore
    // the default locale.
    EXPECT_EQ(QString::asprintf("%.1f", 1.5), "1.5");
    QLocale::setDefault(before);
}

TEST_F(MainWindowOptionsTest, MonitorDialogGetsAndStoresTheSettings) {
    // The second command contains the semicolon that closes values in the settings file, so it
    // must come back whole and not as two commands.
    ASSERT_TRUE(saveRemoteCommandList({"*IDN?", "a;b"}));
    QFile f(docs + "/Velqor/SXA/UserEnv_LA.vqr");
    // Append keeps what the file already holds; opening it for plain writing would empty it.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("[LA_VQVISA_HOST]\r\ngrpc;\r\n[LA_VQVISA_IP]\r\n1.2.3.4;\r\n[LA_VQVISA_PORT]\r\n99;\r\n");
    f.close();

    int made = 0;
    // Supplies the fake dialog and counts the calls, which shows whether a click made a new dialog
    // or reused the open one.
    main->visaMonitorFactory = [&](QWidget* parent) {
        ++made;
        return new FakeMonitor(parent);
    };
    main->onVISAMonitorClicked();
    auto* monitor = qobject_cast<FakeMonitor*>(main->visaMonitor());
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->windowTitle(), "VqLAVISA Manager");
    EXPECT_EQ(monitor->hostType, 0); // "grpc" is not a host text
    EXPECT_EQ(monitor->ip, "1.2.3.4");
    EXPECT_EQ(monitor->port, 99);
    EXPECT_EQ(monitor->templates, QStringList({"*IDN?", "a;b"}));
    // While the dialog exists, a further click must not call the factory again, or settings would
    // be reported by two dialogs.
    main->onVISAMonitorClicked(); // the same one, in front
    EXPECT_EQ(made, 1);
    EXPECT_EQ(main->visaMonitor(), monitor);

    // Emitted by hand; the values can reach the settings only through connections that the main
    // window made.
    emit monitor->saveConfig(REMOTE_HOST_TCP, "127.0.0.1", 5025);
    emit monitor->saveCommand({"x"});
    int type = 0;
    QString ip;
    ushort port = 0;
    ASSERT_TRUE(readRemoteHostConfig(&type, &ip, &port));
    EXPECT_EQ(type, REMOTE_HOST_TCP);
    EXPECT_EQ(port, 5025);
    // The saved list replaces the two commands stored at the start and is not added to them.
    EXPECT_EQ(readRemoteCommandList(), QStringList({"x"}));

    // The main window has to notice that the dialog is gone; with a stale pointer the next click
    // would touch a deleted object.
    delete monitor; // a closed monitor is made anew
    main->onVISAMonitorClicked();
    EXPECT_EQ(made, 2);
}

TEST_F(MainWindowOptionsTest, MonitorButtonOpensTheMonitorWithTheSavedSettings) {
    ASSERT_TRUE(saveRemoteCommandList({"*STB?", "*IDN?"}));
    // Only the host type is shown as saved here. The address falls back to the first entry of the
    // box, and the port reads 5025 although 80 was stored.
    ASSERT_TRUE(saveRemoteHostConfig(REMOTE_HOST_GRPC, "10.255.255.254", 80));
    main->onVISAMonitorClicked();
    // A QPointer turns null when its object is deleted, so the pointer can be checked after
    // closing without touching freed memory.
    QPointer<VqVISAMonitorDlg> monitor = qobject_cast<VqVISAMonitorDlg*>(main->visaMonitor());
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->windowTitle(), "VqLAVISA Manager");
    EXPECT_TRUE(monitor->isVisible());
    // Not modal, so the main window stays usable while the monitor is open.
    EXPECT_FALSE(monitor->isModal());
    EXPECT_TRUE(monitor->findChild<QRadioButton*>("ragRPCServer")->isChecked());
    EXPECT_EQ(monitor->findChild<QComboBox*>("cbIP")->currentIndex(), 0); // an address gone from here
    EXPECT_EQ(monitor->findChild<QSpinBox*>("spPort")->value(), 5025);
    auto* commands = monitor->findChild<QComboBox*>("cbCommand");
    ASSERT_EQ(commands->count(), 2);
    EXPECT_EQ(commands->itemText(0), "*STB?");
    EXPECT_EQ(commands->itemText(1), "*IDN?");
    // What it reports is stored.
    emit monitor->saveConfig(REMOTE_HOST_TCP, "127.0.0.1", 5030);
    // The new values differ from those stored and shown before, so reading them back proves that
    // they came from these signals.
    emit monitor->saveCommand({"*RST"});
    int type = 0;
    QString ip;
    ushort port = 0;
    ASSERT_TRUE(readRemoteHostConfig(&type, &ip, &port));
    EXPECT_EQ(type, REMOTE_HOST_TCP);
    EXPECT_EQ(ip, "127.0.0.1");
    EXPECT_EQ(port, 5030);
    EXPECT_EQ(readRemoteCommandList(), QStringList({"*RST"}));

    // Closing deletes it; the next click makes a new one.
    monitor->close();
    // Closing only schedules the deletion. No event loop runs in the test, so the pending deletion
    // is carried out by hand before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(monitor.isNull());
    EXPECT_EQ(main->visaMonitor(), nullptr);
    main->onVISAMonitorClicked();
    EXPECT_NE(qobject_cast<VqVISAMonitorDlg*>(main->visaMonitor()), nullptr);
}

} // namespace

#include "MainWindowOptionsTest.moc"
