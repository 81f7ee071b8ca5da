// The bus dialog and the label setting pop-up as a new page opens them: each
// shown label, check box and radio button has the room its text asks for.
#include "widgets/waveform/LaBusSetting.h"
#include "widgets/waveform/LaChannelSetting.h"
#include "tests/common/TextRoomKit.h"

#include <QApplication>
#include <QLayout>

#include <gtest/gtest.h>

namespace {

TEST(LaDialogsFit, BusDialogOnANewBus) {
    CHINFO r{};
    LaBusSetting d(&r, 16, nullptr);
    int texts = 0;
    const QStringList faults = sxatest::shownTextFaults(&d, &texts);
    EXPECT_GE(texts, 3);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    d.close();
    freeChInfo(r);
}

TEST(LaDialogsFit, LabelPopupOfEachKind) {
    for (int kind : {int(LABEL_CHANNEL), int(LABEL_BUS)}) {
        CHINFO rec{};
        CHINFO backup[3] = {};
        rec.iLabelType = kind;
        rec.iDecoderIdx = -1;
        setLabelName(rec, "SIG");
        const qint32 ch[2] = {1, 2};
        setChannels(rec, ch, kind == LABEL_BUS ? 2 : 1);
        rec.i64VoltDiv = 1000000;
        copyChInfo(backup[kind], rec);
        auto* panel = new LaChannelSetting(&rec, backup, 16, false, nullptr);
        int texts = 0;
        const QStringList faults = sxatest::shownTextFaults(panel, &texts);
        EXPECT_GE(texts, 2) << kind;
        EXPECT_TRUE(faults.isEmpty()) << kind << ":\n" << faults.join('\n').toStdString();
        delete panel;
        freeChInfo(rec);
        for (CHINFO& b : backup)
            freeChInfo(b);
    }
}

} // namespace
