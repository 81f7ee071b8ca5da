// Program entry.
#include <QApplication>
#include <QFont>
#include <QMainWindow>
#include <clocale>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    // Qt reads this variable while the application object is constructed, so it must be set before
    // that.
    qputenv("QT_DEVICE_PIXEL_RATIO", "auto");
    QCoreApplication::setOrganizationName(QStringLiteral("velqor"));
    QCoreApplication::setApplicationName(QStringLiteral("Strandix"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.8.57"));
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    QApplication app(argc, argv);
    // On Unix the QApplication constructor adopts the user's locale, so this has to follow it;
    // otherwise C number functions could expect a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    // The forms name Windows font families; map them onto metric-compatible ones.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));

    // Declared after app and so destroyed before it, since a widget needs a living QApplication.
    QMainWindow window;
    window.setAccessibleName(QStringLiteral("SXAMainWindow"));
    window.setWindowTitle(QStringLiteral("Strandix"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
