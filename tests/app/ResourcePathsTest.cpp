// Every resource path that the program's code and forms name loads from the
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
#include <QFileInfo>
#include <QMap>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

// Outside any namespace, as Qt requires.
static void initWaveformResourcesForPathTest() {
    // Q_INIT_RESOURCE registers the collection by name, which a resource linked from a static
    // library may need before its ":/" paths can be found.
    Q_INIT_RESOURCE(waveform);
    Q_INIT_RESOURCE(USBPD_VDM);
    Q_INIT_RESOURCE(RawData);
}

namespace {

// The ":/..." texts of the sources under the folders that ship, with the
// file that names each.
QMap<QString, QString> namedResourcePaths() {
    // The root lies two levels above the fixture folder. canonicalPath() gives an empty text if
    // that folder does not exist, and the size check in the test then catches the failed search.
    const QString root = QDir(sxatest::fixturePath(QString()) + "/../..").canonicalPath();
    const QRegularExpression path(QStringLiteral("(?<![A-Za-z0-9]):/+[A-Za-z0-9_./-]+\\.[A-Za-z0-9]+"));
    QMap<QString, QString> named;
    for (const char* folder : {"app", "subwindow", "windows", "widgets", "engine", "plugins", "platform"}) {
        QDirIterator it(root + "/" + folder, {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = path.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                // A pattern the code fills in ends at its '%'.
                if (text.mid(match.capturedEnd(), 1) == QLatin1String("%") ||
                    text.mid(match.capturedStart(), match.capturedLength() + 1).contains('%'))
                    continue;
                // The path is the key, so a path named in several files is checked once and
                // reported with the file read last.
                named.insert(match.captured(0), QDir(root).relativeFilePath(f.fileName()));
            }
        }
    }
    return named;
}

TEST(ResourcePaths, EveryNamedIconLoads) {
    // The collections are registered before any lookup, because QFile finds a ":/" path only in
    // registered resources.
    for (void (*init)() :
         {initCaptureResources, initFilterSignResources, initI3CTimingResources, initLTPIProbeResources,
          initMainIconResources, initPAChannelResources, initPASettingIconResources, initPWMModeResources,
          initPictureResources, initSPIFrameGuardResources, initShellIconResources, initToolBarIconResources,
          initTriggerResources, initViewIconResources, initWindowIconResources,
          initWaveformResourcesForPathTest})
        init();
    const QMap<QString, QString> named = namedResourcePaths();
    // With a wrong root the map would be empty and the loop below would pass without checking
    // anything.
    ASSERT_GT(named.size(), 100) << "the sources were not found";
    static const QStringList pictures{"png", "bmp", "svg", "ico", "jpg", "gif", "cur"};
    QStringList missing;
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        // Written with doubled slashes, as some are, a path loads all the same.
        const QString& p = it.key();
        // The suffix is lowered first, so "A.PNG" counts as a picture. A picture must exist and
        // also be readable by an image format handler; any other resource need only exist.
        const bool picture = pictures.contains(QFileInfo(p).suffix().toLower());
        if (!QFile::exists(p) || (picture && !QImageReader(p).canRead()))
            missing << p + "  (" + it.value() + ")";
    }
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

} // namespace
