// Every protocol trigger dialog as a new capture opens it: each shown label,
// check box and radio button has the room its text asks for.
#include "tests/common/TextRoomKit.h"
#include "tests/engine/triggers/TriggerDialogKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>

namespace {

QString trigFitPath(const QWidget* w, const QWidget* top) {
    QStringList names;
    for (; w && w != top; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    return names.join('/');
}

TEST(TriggerDialogFit, EveryTextHasItsRoom) {
    installTriggerDialogs();
    const struct {
        const char* name;
        int type;
    } dialogs[] = {{"I2C", 9},   {"HID over I2C", 29}, {"I3C", 32},   {"SMBus", 27}, {"PMBus", 28},
                   {"SPI", 14},  {"CAN", 8},           {"UART", 15},  {"LIN", 11},   {"DALI", 31},
                   {"SENT", 44}, {"ProfiBus", 13},     {"Modbus", 33}};
    for (const auto& d : dialogs) {
        TRIG t;
        initTriggerBlock(&t);
        t.sampleRate = 200000000;
        auto dlg = openClauseDialog(d.type, &t);
        ASSERT_TRUE(dlg) << d.name;
        dlg->show();
        for (QLayout* l : dlg->findChildren<QLayout*>())
            l->activate();
        QCoreApplication::processEvents();
        QStringList faults;
        int texts = 0;
        for (QWidget* w : dlg->findChildren<QWidget*>()) {
            if (w->isWindow() || !w->isVisibleTo(dlg.get()))
                continue;
            texts += !sxatest::textOf(w).isEmpty();
            const QString room = sxatest::textRoomShort(w);
            if (!room.isEmpty())
                faults << trigFitPath(w, dlg.get()) + QLatin1Char(' ') + room;
        }
        // The first condition's editor is shown with the graph.
        EXPECT_GE(texts, 5) << d.name;
        EXPECT_TRUE(faults.isEmpty()) << d.name << ":\n" << faults.join('\n').toStdString();
    }
}

} // namespace
