// Every icon path that the program's code and forms name loads from the
// built-in resources: no button shows an empty box.
#include "widgets/resources/CaptureResources.h"
#include "widgets/resources/FilterSigns.h"
#include "widgets/resources/I3CTimingPicture.h"
#include "widgets/resources/LTPIProbePictures.h"
#include "widgets/resources/MainIcons.h"
#include "widgets/resources/PAChannelPictures.h"
#include "widgets/resources/PASettingIcons.h"
#include "widgets/resources/PWMModePictures.h"
#include "widgets/resources/Pictures.h"
#include "widgets/resources/SPIFrameGuardPicture.h"
#include "widgets/resources/ShellIcons.h"
#include "widgets/resources/ToolBarIcons.h"
#include "widgets/resources/TriggerResources.h"
#include "widgets/resources/ViewIcons.h"
#include "widgets/resources/WindowIcons.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

// Outside any namespace, as Qt requires.
static void initWaveformResourcesForPathTest() {
    Q_INIT_RESOURCE(waveform);
}

namespace {

// The ":/icon/res/..." texts of the sources under the folders that ship.
QSet<QString> namedIconPaths() {
    const QString root = QDir(sxatest::fixturePath(QString()) + "/../..").canonicalPath();
    const QRegularExpression path(
        QStringLiteral(":/icon/res/[^\"<>\\n]+?\\.(?:png|bmp|svg|ico|jpg|gif|cur)"));
    QSet<QString> named;
    for (const char* folder : {"app", "subwindow", "windows", "widgets", "engine", "plugins", "platform"}) {
        QDirIterator it(root + "/" + folder, {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = path.globalMatch(text); m.hasNext();) {
                const QString p = m.next().captured(0);
                if (!p.contains(QLatin1Char('%'))) // a pattern the code fills in
                    named.insert(p);
            }
        }
    }
    return named;
}

TEST(ResourcePaths, EveryNamedIconLoads) {
    for (void (*init)() :
         {initCaptureResources, initFilterSignResources, initI3CTimingResources, initLTPIProbeResources,
          initMainIconResources, initPAChannelResources, initPASettingIconResources, initPWMModeResources,
          initPictureResources, initSPIFrameGuardResources, initShellIconResources, initToolBarIconResources,
          initTriggerResources, initViewIconResources, initWindowIconResources,
          initWaveformResourcesForPathTest})
        init();
    const QSet<QString> named = namedIconPaths();
    ASSERT_GT(named.size(), 50) << "the sources were not found";
    QStringList missing;
    for (const QString& p : named) {
        QImageReader reader(p);
        if (!QFile::exists(p) || !reader.canRead())
            missing << p;
    }
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

} // namespace
