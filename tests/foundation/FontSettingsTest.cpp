/*
 * Stores one parsable font and one unparsable text through the fixture, reloads, and expects the
 * stored font back and Arial 9 for the other numbers asked.
 */
#include "foundation/widgets/FontSettings.h"

#include "EnvFixture.h"

using FontSettingsTest = EnvFixture;

TEST_F(FontSettingsTest, StoredFontOrArialNine) {
    QFont stored(QStringLiteral("Courier New"), 14);
    storeSettings("[Channel label]\r\n" + stored.toString().toUtf8() + ";\r\n[User Note]\r\nnot a font;\r\n");
    reloadFontSettings();
    EXPECT_EQ(getFontSetting(FONT_CHANNEL_LABEL).family(), QStringLiteral("Courier New"));
    EXPECT_EQ(getFontSetting(FONT_CHANNEL_LABEL).pointSize(), 14);
    // -1 shows that even a negative number gets the fallback.
    for (int n : {int(FONT_PERIOD_AND_VALUE), int(FONT_USER_NOTE), -1, 3}) {
        EXPECT_EQ(getFontSetting(n).family(), QStringLiteral("Arial")) << n;
        EXPECT_EQ(getFontSetting(n).pointSize(), 9) << n;
    }
}
