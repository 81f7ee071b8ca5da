// Protocol Select on a page of the simulated instrument: on the page of
// every protocol it offers, each shown control lies inside its parent, what
// it draws is not cut by an ancestor, and each label, check box and radio
// button has the room its text asks for.
#include "windows/pa/PASubWindow.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TextRoomKit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

namespace {

using PAProtocolSelectFit = RealDeviceMainWindowFixture;

// Rectangles the pages' forms give as they are, and what they cut.
const struct {
    const char* page;
    const char* object; // a container placed past the dialog's page area, or a label
} kFormFixedRects[] = {
    // The threshold areas run 10 px below the page area; the box inside keeps
    // to the top of them (see the threshold test below).
    {nullptr, "gridLayoutWidget_3"},
    {nullptr, "gridLayoutWidget_4"},
    {"Modbus", "lbTimeout3"},   // 131 px for its longer RS485-less text
    {"Modbus", "label_12"},     // placed outside the group on purpose
    {"I3C", "btnSelectAllI2C"}, // laid over the list's top edge
    {"I3C", "btnClearAllI2C"},
    // 251x18 as the form gives it: the box's text line (16 px) fits, only
    // the style's focus padding does not.
    {"DP AUX", "ckDeatil"},
};

bool fitFormFixed(const QString& page, const QWidget* w) {
    for (const auto& f : kFormFixedRects)
        if ((!f.page || page == QLatin1String(f.page)) && w->objectName() == QLatin1String(f.object))
            return true;
    return false;
}

// Within the dialog: a scroll area's content may run past its viewport.
bool fitInScrolledContent(const QWidget* w, const QWidget* dlg) {
    for (; w && w != dlg; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
        if (area && parent == area->viewport())
            return true;
    }
    return false;
}

bool fitDraws(const QWidget* w) {
    return qobject_cast<const QFrame*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QLineEdit*>(w);
}

// What is cut or clipped on the dialog as it is shown now, one line a fault.
QStringList fitFaults(QDialog* dlg, const QString& page) {
    QStringList faults;
    for (QWidget* w : dlg->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(dlg) || fitInScrolledContent(w, dlg) || fitFormFixed(page, w))
            continue;
        QWidget* parent = w->parentWidget();
        if (!parent->rect().contains(w->geometry()))
            faults << QStringLiteral("%1: (%2,%3 %4x%5) outside its parent's %6x%7")
                          .arg(widgetPath(w, dlg))
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(parent->width())
                          .arg(parent->height());
        if (fitDraws(w)) {
            QRect seen(w->mapTo(dlg, QPoint(0, 0)), w->size());
            for (QWidget* a = parent; a && a != dlg; a = a->parentWidget())
                seen &= QRect(a->mapTo(dlg, QPoint(0, 0)), a->size());
            seen &= dlg->rect();
            if (seen.size() != w->size())
                faults << QStringLiteral("%1: only %2x%3 of %4x%5 seen")
                              .arg(widgetPath(w, dlg))
                              .arg(seen.width())
                              .arg(seen.height())
                              .arg(w->width())
                              .arg(w->height());
        }
        const QString room = sxatest::textRoomShort(w);
        if (!room.isEmpty())
            faults << widgetPath(w, dlg) + QLatin1Char(' ') + room;
    }
    return faults;
}

// Each page of the dialog as the user meets it, shown and laid out.
void fitEachPage(PASubWindow* w, const std::function<void(QDialog*, const QString&)>& check) {
    w->protocolDialogHook = [&](QDialog* dlg) {
        auto* list = dlg->findChild<QListWidget*>(QStringLiteral("protocolList"));
        dlg->show();
        for (int r = 0; list && r < list->count(); ++r) {
            list->setCurrentRow(r);
            for (QLayout* l : dlg->findChildren<QLayout*>())
                l->activate();
            QCoreApplication::processEvents();
            check(dlg, list->item(r)->text());
        }
        return int(QDialog::Rejected);
    };
    w->onProtocolSetting();
    w->protocolDialogHook = nullptr;
}

PASubWindow* fitNewPage(SXAMainWindow* main) {
    main->show();
    main->onAddPA_triggered();
    return qobject_cast<PASubWindow*>(main->subWindowAt(main->subWindowCount() - 1));
}

TEST_F(PAProtocolSelectFit, EveryPageFitsItsDialog) {
    PASubWindow* w = fitNewPage(main.get());
    ASSERT_TRUE(w);
    int pages = 0;
    fitEachPage(w, [&](QDialog* dlg, const QString& page) {
        ++pages;
        const QStringList faults = fitFaults(dlg, page);
        EXPECT_TRUE(faults.isEmpty()) << page.toStdString() << ":\n" << faults.join('\n').toStdString();
    });
    EXPECT_EQ(pages, 23);
}

// No group box lies over the title of another one beside it.
TEST_F(PAProtocolSelectFit, GroupBoxesLeaveTheOthersTitlesFree) {
    PASubWindow* w = fitNewPage(main.get());
    ASSERT_TRUE(w);
    fitEachPage(w, [&](QDialog* dlg, const QString& page) {
        QList<QGroupBox*> boxes;
        for (QGroupBox* b : dlg->findChildren<QGroupBox*>())
            if (b->isVisibleTo(dlg))
                boxes << b;
        for (QGroupBox* a : boxes) {
            // Moving a box off a title must not squeeze what it holds.
            if (page == QLatin1String("PWM") && a->layout())
                EXPECT_GE(a->height(), a->minimumSizeHint().height())
                    << page.toStdString() << ": " << a->objectName().toStdString();
            for (QGroupBox* b : boxes) {
                if (a == b || a->parentWidget() != b->parentWidget())
                    continue;
                const QRect title(b->geometry().topLeft(), QSize(b->width(), b->contentsMargins().top()));
                EXPECT_FALSE(a->geometry().intersects(title))
                    << page.toStdString() << ": " << a->objectName().toStdString() << " over the title of "
                    << b->objectName().toStdString();
            }
        }
    });
}

// The threshold box, its Quick Setup presets included, is seen whole on
// every page that shows it, also where its area runs past the page area.
TEST_F(PAProtocolSelectFit, ThresholdBoxSeenWhole) {
    PASubWindow* w = fitNewPage(main.get());
    ASSERT_TRUE(w);
    int shown = 0;
    fitEachPage(w, [&](QDialog* dlg, const QString& page) {
        auto* area = dlg->findChild<QWidget*>(QStringLiteral("gridLayoutWidget"));
        const QRect pageArea(area->mapTo(dlg, QPoint(0, 0)), area->size());
        for (auto* box : dlg->findChildren<QWidget*>(QStringLiteral("m_GPThres"))) {
            if (!box->isVisibleTo(dlg))
                continue;
            ++shown;
            for (QWidget* part :
                 QList<QWidget*>{box, box->findChild<QComboBox*>(QStringLiteral("m_CBSelectThres"))}) {
                const QRect at(part->mapTo(dlg, QPoint(0, 0)), part->size());
                EXPECT_TRUE(pageArea.contains(at))
                    << page.toStdString() << " " << part->objectName().toStdString() << " at " << at.x()
                    << "," << at.y() << " " << at.width() << "x" << at.height();
            }
            auto* presets = box->findChild<QComboBox*>(QStringLiteral("m_CBSelectThres"));
            EXPECT_GE(presets->width(), presets->minimumSizeHint().width()) << page.toStdString();
        }
    });
    EXPECT_GE(shown, 20);
}

} // namespace
