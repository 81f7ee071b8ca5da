// The bus dialog and the label setting pop-up as a new page opens them: each
// shown label, check box and radio button has the room its text asks for.
#include "widgets/waveform/LaBusSetting.h"
#include "widgets/waveform/LaChannelSetting.h"
#include "tests/common/TextRoomKit.h"

#include <QApplication>
#include <QLayout>

#include <gtest/gtest.h>

namespace {

// What is cut on top as it is shown now, one line a text.
QStringList laFitFaults(QWidget* top, int* texts) {
    top->show();
    for (QLayout* l : top->findChildren<QLayout*>())
        l->activate();
    QCoreApplication::processEvents();
    QStringList faults;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(top))
            continue;
        *texts += !sxatest::textOf(w).isEmpty();
        const QString room = sxatest::textRoomShort(w);
        if (!room.isEmpty())
            faults << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                 : w->objectName()) +
                          QLatin1Char(' ') + room;
    }
    return faults;
}

TEST(LaDialogsFit, BusDialogOnANewBus) {
    CHINFO r{};
    LaBusSetting d(&r, 16, nullptr);
    int texts = 0;
    const QStringList faults = laFitFaults(&d, &texts);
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
        const QStringList faults = laFitFaults(panel, &texts);
        EXPECT_GE(texts, 2) << kind;
        EXPECT_TRUE(faults.isEmpty()) << kind << ":\n" << faults.join('\n').toStdString();
        delete panel;
        freeChInfo(rec);
        for (CHINFO& b : backup)
            freeChInfo(b);
    }
}

} // namespace
