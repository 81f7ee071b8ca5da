// Every button of the LA and PA pages that shows only an icon says what it
// does in its tool tip.
#include "tests/app/MainWindowTestKit.h"

#include <QAbstractButton>
#include <QMdiSubWindow>

namespace {

using ButtonTooltips = RealDeviceMainWindowFixture;

// The icon-only buttons of a page without a tool tip.
QStringList untippedButtons(QWidget* page) {
    QStringList missing;
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
        // Qt's own buttons (dock title, extension, clear) are Qt's to name.
        // A form's placeholder text ("...") is no name either.
        const QString text = b->text().trimmed();
        const bool named = !text.isEmpty() && text != QLatin1String("...");
        if (b->icon().isNull() || named || b->objectName().startsWith("qt_") ||
            b->inherits("QLineEditIconButton"))
            continue;
        if (b->toolTip().trimmed().isEmpty())
            missing << widgetPath(b, page);
    }
    return missing;
}

TEST_F(ButtonTooltips, EveryIconOnlyButtonOfTheLaAndPaPagesHasATip) {
    main->show();
    for (bool pa : {false, true}) {
        SCOPED_TRACE(pa ? "PA" : "LA");
        const int before = main->subWindowCount();
        if (pa)
            main->onAddPA_triggered();
        else
            main->onAddLA_triggered();
        ASSERT_EQ(main->subWindowCount(), before + 1);
        QWidget* page = main->subWindowAt(before);
        QCoreApplication::processEvents();
        const QStringList missing = untippedButtons(page);
        EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
    }
}

} // namespace
