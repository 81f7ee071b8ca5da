/*
 * Writes font sections into the settings file, reloads them and checks which font getFontSetting
 * hands out. The reload follows each write, so that the reads reflect the new file content.
 */
#include "widgets/foundation/FontSettings.h"

#include "EnvFixture.h"

using FontSettingsTest = EnvFixture;

TEST_F(FontSettingsTest, StoredFontOrArialNine) {
    QFont stored(QStringLiteral("Courier New"), 14);
    storeSettings("[Channel label]\r\n" + stored.toString().toUtf8() + ";\r\n[User Note]\r\nnot a font;\r\n");
    reloadFontSettings();
    EXPECT_EQ(getFontSetting(FONT_CHANNEL_LABEL).family(), QStringLiteral("Courier New"));
    EXPECT_EQ(getFontSetting(FONT_CHANNEL_LABEL).pointSize(), 14);
    // Four ways to reach the fallback: a section that is absent, one whose text is no font, and
    // the indexes -1 and 3 just outside the valid 0 to 2.
    for (int n : {int(FONT_PERIOD_AND_VALUE), int(FONT_USER_NOTE), -1, 3}) {
        EXPECT_EQ(getFontSetting(n).family(), QStringLiteral("Arial")) << n;
        EXPECT_EQ(getFontSetting(n).pointSize(), 9) << n;
    }
}

TEST_F(FontSettingsTest, TextsThatAreNoFontReadAsArialNine) {
    // Each text fails differently: ",9" lacks a family, "Courier,abc" has no numeric size, and
    // "Courier,-1,-1,..." gives neither a point nor a pixel size.
    const char* const texts[] = {"",
                                 "not a font",
                                 "Courier,abc",
                                 ",9",
                                 "Courier,-1,-1,5,50,0,0,0,0,0",
                                 "a,b,c,d",
                                 "Courier,12,,,,,,,,,,,,,,,,,,,,,"};
    for (const char* text : texts) {
        storeSettings(QByteArray("[User Note]\r\n") + text + ";\r\n");
        reloadFontSettings();
        EXPECT_EQ(getFontSetting(FONT_USER_NOTE).family(), "Arial") << text;
        EXPECT_EQ(getFontSetting(FONT_USER_NOTE).pointSize(), 9) << text;
    }
}
