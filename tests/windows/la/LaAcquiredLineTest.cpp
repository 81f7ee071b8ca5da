// The LA view's "Acquired:" line sits in the ruler rows above the label
// column, tall enough for its font, so no row of it is drawn over.
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QCoreApplication>
#include <QFontMetrics>

#include <memory>

namespace {

class LaAcquiredLine : public EnvFixture {};

TEST_F(LaAcquiredLine, FitsTheRulerAboveTheLabelColumn) {
    auto w = std::make_unique<LaSubWindow>(nullptr);
    WaveformArea* v = w->waveform;
    v->session().i64CaptureStartTime = 1700000000000ull;
    w->show();
    for (const QSize size : {QSize(800, 606), QSize(1580, 800)}) {
        SCOPED_TRACE(size.width());
        w->resize(size);
        QCoreApplication::processEvents();
        const QRect line = v->acquiredRect();
        const QWidget* labels = v->findChild<QWidget*>(QStringLiteral("wdLabelArea"));
        ASSERT_TRUE(labels);
        EXPECT_TRUE(v->mapping().rcRuler.contains(line));
        EXPECT_FALSE(line.intersects(labels->geometry()));
        const QFontMetrics fm(v->viewState().fontMain);
        EXPECT_GE(line.height(), fm.height());
        const QRect drawn =
            fm.boundingRect(line, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Acquired: 00:00:00.000"));
        EXPECT_GE(drawn.top(), line.top());
        EXPECT_LE(drawn.bottom(), line.bottom());
    }
}

} // namespace
