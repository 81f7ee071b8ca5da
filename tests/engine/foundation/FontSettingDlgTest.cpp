/*
 * Drives the font dialog through its model's font and size boxes and its named buttons, then
 * checks the outcome through getFontSetting and in the raw bytes of the settings file. Changes
 * stay in the boxes until the OK button stores them; after that, both getFontSetting and a newly
 * built dialog give the new values. Cancel leaves the file bytes as they were, even when the
 * default button has already changed the boxes.
 */
#include "EnvFixture.h"

#include "widgets/foundation/FontSettingDlg.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QPushButton>

namespace {

class FontSettingDlgTest : public EnvFixture {
protected:
    // The button is found by object name. An unknown name gives null and the click crashes, so
    // these names must match the ones the dialog sets.
    static void click(QDialog& d, const char* name) { d.findChild<QPushButton*>(name)->click(); }
};

TEST_F(FontSettingDlgTest, TableAndSizes) {
    FontSettingDlg d;
    FontSettingModel* m = d.model();
    EXPECT_EQ(d.windowTitle(), "Font Settings");
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->data(m->index(2, 0)).toString(), "User Note");
    EXPECT_FALSE(m->data(m->index(2, 1)).isValid());
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Font");
    EXPECT_EQ(m->settingsFilePath(), settingsFile);
    QComboBox* sizes = m->sizeBox(0);
    // One entry for each size from 6 to 72 makes 72 - 6 + 1 = 67, so the last index is 66.
    ASSERT_EQ(sizes->count(), 67);
    EXPECT_EQ(sizes->itemText(0), "6");
    EXPECT_EQ(sizes->itemData(66).toInt(), 72);
    EXPECT_EQ(sizes->currentText(), "9");
}

TEST_F(FontSettingDlgTest, ChosenFontIsStoredAndReadAtOnce) {
    QString family;
    {
        FontSettingDlg d;
        QFontComboBox* box = d.model()->fontBox(FONT_USER_NOTE);
        // An installed family that is drawn as itself (not an alias such as "Serif").
        const QString arial = QFontInfo(QFont("Arial")).family();
        for (int i = 0; i < box->count() && family.isEmpty(); ++i) {
            const QString f = box->itemText(i);
            // Arial is skipped because it is also the fallback: finding it after OK would not
            // prove that anything was stored.
            if (f != arial && QFontInfo(QFont(f)).family() == f)
                family = f;
        }
        ASSERT_FALSE(family.isEmpty());
        box->setCurrentFont(QFont(family));
        ASSERT_EQ(box->currentFont().family(), family);
        d.model()->sizeBox(FONT_USER_NOTE)->setCurrentText("14");
        click(d, "bnOK");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(getFontSetting(FONT_USER_NOTE).family(), family);
    EXPECT_EQ(getFontSetting(FONT_USER_NOTE).pointSize(), 14);
    // The untouched rows keep the family they were given, not the one the
    // system draws it with.
    EXPECT_TRUE(settingsBytes().contains("[Channel label]\r\nArial,9,"));

    FontSettingDlg again;
    EXPECT_EQ(again.model()->fontBox(FONT_USER_NOTE)->currentFont().family(), family);
    EXPECT_EQ(again.model()->sizeBox(FONT_USER_NOTE)->currentText(), "14");
}

TEST_F(FontSettingDlgTest, DefaultThenCancelOrOk) {
    // A stored size of 14 differs from the default 9, so each step below shows which of the two is
    // in force.
    storeSettings("[Channel label]\r\n" + QFont("Courier New", 14).toString().toUtf8() + ";\r\n");
    const QByteArray before = settingsBytes();
    {
        FontSettingDlg d;
        EXPECT_EQ(d.model()->sizeBox(FONT_CHANNEL_LABEL)->currentText(), "14");
        click(d, "bnDefault");
        EXPECT_EQ(d.model()->sizeBox(FONT_CHANNEL_LABEL)->currentText(), "9");
        click(d, "bnCancel");
    }
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(getFontSetting(FONT_CHANNEL_LABEL).pointSize(), 14);
    {
        FontSettingDlg d;
        click(d, "bnDefault");
        click(d, "bnOK");
    }
    for (int n = 0; n < kFontSettingCount; ++n) {
        EXPECT_EQ(getFontSetting(n).family(), "Arial") << n;
        EXPECT_EQ(getFontSetting(n).pointSize(), 9) << n;
        EXPECT_TRUE(settingsBytes().contains(QByteArray("[") + fontSettingName(n) + "]\r\nArial,9,")) << n;
    }
}

} // namespace
