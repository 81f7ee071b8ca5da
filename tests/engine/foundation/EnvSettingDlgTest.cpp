/*
 * Runs the options dialog against a real settings file and checks what its buttons and the mouse
 * wheel do. Tests reach the row editors through the dialog's model by setting number and press
 * buttons by object name. Results are read back from the file bytes, the settings cache or the
 * temporary folder, so a dialog must be closed by OK before a new value can be expected there.
 */
#include "EnvFixture.h"

#include "engine/foundation/TempFileBuffer.h"
#include "widgets/foundation/EnvSettingDlg.h"
#include "widgets/foundation/sxaEnvSettingModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QWheelEvent>

namespace {

class EnvSettingDlgTest : public EnvFixture {
protected:
    static void click(QDialog& d, const char* name) { d.findChild<QPushButton*>(name)->click(); }
    template <class T> static T* ed(EnvSettingDlg& d, int n) {
        // Gives null when T is not the editor's class, so the number and the type must match: 23
        // is a spin box, 2 a combo box.
        return qobject_cast<T*>(d.model()->editor(n));
    }
};

TEST_F(EnvSettingDlgTest, CancelDefaultAndOk) {
    storeSettings("[Default Label Height]\r\n120;\r\n[Waveform Display Type]\r\n2;\r\n"
                  "[Load Last Environment on Software Start]\r\n1;\r\n");
    const QByteArray before = settingsBytes();
    {
        EnvSettingDlg d;
        EXPECT_EQ(d.windowTitle(), "Options");
        ed<QComboBox>(d, 2)->setCurrentIndex(1);
        click(d, "bnCancel");
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(settingsBytes(), before);
    {
        EnvSettingDlg d;
        EXPECT_EQ(ed<QComboBox>(d, 2)->currentIndex(), 2); // the stored value again
        click(d, "bnDefault");
        click(d, "bnCancel");
    }
    EXPECT_EQ(settingsBytes(), before);

    EnvSettingDlg d;
    click(d, "bnDefault");
    EXPECT_EQ(settingsBytes(), before); // nothing before OK
    click(d, "bnOK");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The three stored values differ from their defaults (120 against 45, 2 against 0, 1 against
    // 0); entries absent from the file already read as defaults and are not listed.
    EXPECT_EQ(d.changedSettingIndexes(), QList<int>({0, 2, 4}));
    for (int n = 0; n < kEnvSettingCount; ++n) {
        const EnvSettingRow& row = envSettingRow(n);
        if (row.kind != EnvFont && row.kind != EnvFolder)
            EXPECT_EQ(getEnvSetting(n), QVariant(row.defaultValue)) << n;
    }
}

TEST_F(EnvSettingDlgTest, OkEmptiesTheOldTempFolderOnlyWhenTheWorkingDirectoryChanged) {
    // The program's own Temp folder, as it makes it.
    const QString oldTemp = workDir + "Temp/";
    // Has to come before stale(), because QFile creates a file but not its folder.
    ASSERT_EQ(getTempFolder(), oldTemp);
    auto stale = [&] {
        QFile f(oldTemp + "Vq1.tmp");
        return f.open(QIODevice::WriteOnly);
    };
    ASSERT_TRUE(stale());
    {
        EnvSettingDlg d;
        // A change that leaves the working directory alone, so the stale file must survive OK.
        ed<QSpinBox>(d, 23)->setValue(7);
        click(d, "bnOK");
    }
    EXPECT_TRUE(QFileInfo::exists(oldTemp + "Vq1.tmp"));

    const QString other = tmp.path() + "/other/";
    // The folder must exist, as a stored folder that does not is read as the default one.
    ASSERT_TRUE(QDir().mkpath(other));
    {
        EnvSettingDlg d;
        ed<sxaEnvDirSelector>(d, 1)->setText(other);
        click(d, "bnOK");
        EXPECT_EQ(d.changedSettingIndexes(), QList<int>({1}));
    }
    EXPECT_EQ(getWorkingDirectory(), other);
    EXPECT_FALSE(QFileInfo::exists(oldTemp + "Vq1.tmp"));
    // Only the contents go; the folder itself stays.
    EXPECT_TRUE(QFileInfo(oldTemp).isDir());
}

TEST_F(EnvSettingDlgTest, WheelOverAnIdleEditorScrollsOneRowPerNotch) {
    EnvSettingDlg d;
    d.resize(687, 300);
    d.show();
    QApplication::processEvents();
    QScrollBar* bar = d.table()->verticalScrollBar();
    // Leaves room for the scroll to row 3 below, which a shorter range would clamp.
    ASSERT_GT(bar->maximum(), 3);
    bar->setValue(1);
    auto wheel = [&](int delta) {
        QSpinBox* editor = ed<QSpinBox>(d, 23);
        QWheelEvent ev(QPointF(5, 5), editor->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, delta),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor, &ev);
    };
    // One notch is 120, so -240 moves two rows down, from 1 to 3, and 120 then one row up, to 2.
    wheel(-240);
    EXPECT_EQ(bar->value(), 3);
    wheel(120);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(ed<QSpinBox>(d, 23)->value(), 3); // the editor kept its value
}

} // namespace
