/*
 * Builds the launcher's frameless dialog and runs its install buttons. Each install button leads
 * to install(), which either opens the package at once or first has the runner install the missing
 * runtime and then goes on in finishInstall(). m_installing spans that wait and keeps both buttons
 * disabled. The window mask, the painted background and the buttons' pictures come from the same
 * scaled background, so layoutButtons() and the mask are redone together on each resize.
 */
#include "installer/CSXASetupDlg.h"

#include "installer/MyDrawButton.h"
#include "installer/PackageOpener.h"
#include "installer/SetupPictures.h"
#include "platform/setup/SetupRuntime.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QResizeEvent>

namespace {

// The dialog's layout in dialog units of its 8-point font (4 x 8 units per
// average character of 6 x 13 pixels).
QRect dialogUnits(int x, int y, int w, int h) {
    // Integer division cuts fractions: the dialog's 270 x 200 units give 405 x 325 pixels, and a
    // height of 28 units gives 45, not 45.5.
    const auto px = [](int u) { return u * 6 / 4; };
    const auto py = [](int u) { return u * 13 / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

bool fileExists(const QString& path) {
    // A folder of that name or a file without read permission counts as missing, which leaves its
    // button disabled.
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

} // namespace

CSXASetupDlg::CSXASetupDlg(Services services, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), m_services(std::move(services)) {
    setWindowTitle(QStringLiteral("Velqor Product Setup"));
    const QImage icon = setup::loadPicture(setup::kIcon);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    setFixedSize(dialogUnits(0, 0, 270, 200).size());

    m_exit = new MyDrawButton(this);
    m_exit->setText(QStringLiteral("Exit"));
    m_exit->setGeometry(dialogUnits(249, 5, 13, 11));
    m_x64 = new MyDrawButton(this);
    m_x64->setText(QStringLiteral("Install SXA x64"));
    m_x64->setGeometry(dialogUnits(21, 92, 228, 28));
    m_x86 = new MyDrawButton(this);
    m_x86->setText(QStringLiteral("Install SXA x86"));
    m_x86->setGeometry(dialogUnits(21, 141, 228, 28));
    m_view = new QPushButton(QStringLiteral("Veiw CD Content"), this);
    m_view->setGeometry(dialogUnits(1, 1, 26, 28));
    m_view->hide();
    m_view->setEnabled(false);
    // Accepting ends the exec() in main, and with it the program.
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_x64, &QPushButton::clicked, this, &CSXASetupDlg::onInstallX64);
    connect(m_x86, &QPushButton::clicked, this, &CSXASetupDlg::onInstallX86);
    connect(m_view, &QPushButton::clicked, this, &CSXASetupDlg::onViewContent);

    // Uses the position of all three picture buttons, so they must exist and have their geometry
    // by now.
    layoutButtons();
    setMask(setup::windowRegionFromImage(setup::loadPicture(setup::kBackground), size()));

    // Paths stay whole: a folder of any length or with any characters.
    const QString folder = m_services.folder.isEmpty() || m_services.folder.endsWith('/')
                               ? m_services.folder
                               : m_services.folder + '/';
    m_package64 = folder + QStringLiteral("SXA_Setup(x64).deb");
    m_package32 = folder + QStringLiteral("SXA_Setup.deb");
    m_guide = folder + QStringLiteral("Velqor Product Install.html");
    // The files are looked up once, here: a package copied in while the dialog is open does not
    // enable its button. Only the x64 button also depends on the machine.
    m_enable64 = m_services.x64 && fileExists(m_package64);
    m_enable32 = fileExists(m_package32);
    setInstallEnabled();
}

// Undoes the scaling of the background, with the factor taken from the width for both axes. In the
// 405 pixel wide dialog the x64 button at (31, 149) maps to (35, 172) in the 470 pixel wide
// picture. A width of 0 or less gives (0, 0) instead of a division by zero.
QPoint CSXASetupDlg::pictureOrigin(QPoint clientPos, int clientWidth) {
    const double s = double(clientWidth) / setup::kBackgroundWidth;
    if (!(s > 0))
        return QPoint();
    return QPoint(int(clientPos.x() / s), int(clientPos.y() / s));
}

void CSXASetupDlg::layoutButtons() {
    struct Setting {
        MyDrawButton* button;
        int normal, pressed, w, h;
        MyDrawButton::Shape shape;
    } const settings[] = {
        {m_x64, setup::kInstallX64, setup::kInstallX64Pressed, 400, 55, MyDrawButton::RoundedRect},
        {m_x86, setup::kInstallX86, setup::kInstallX86Pressed, 400, 55, MyDrawButton::RoundedRect},
        {m_exit, setup::kExit, 0, 23, 22, MyDrawButton::Ellipse},
    };
    // The shape has to be set before shapeWindow(), which cuts the button's mask from it. The exit
    // button has 0 as its pressed picture, which MyDrawButton takes as none.
    for (const Setting& s : settings) {
        const QPoint at = pictureOrigin(s.button->pos(), width());
        s.button->setPicturePosition(at.x(), at.y());
        s.button->setPictures(s.normal, s.pressed);
        s.button->setPictureSize(s.w, s.h);
        s.button->setShape(s.shape);
        s.button->shapeWindow();
    }
}

void CSXASetupDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutButtons();
    setMask(setup::windowRegionFromImage(setup::loadPicture(setup::kBackground), size()));
}

void CSXASetupDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The grey shows through wherever keyedBackground() made the picture transparent.
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    const QImage background = setup::loadPicture(setup::kBackground);
    if (!background.isNull())
        p.drawImage(rect(), setup::keyedBackground(background));
    // The buttons paint over the new background in this same pass; asking
    // them to repaint here would paint the dialog again, without end.
}

void CSXASetupDlg::setInstallEnabled() {
    m_x64->setEnabled(m_enable64 && !m_installing);
    m_x86->setEnabled(m_enable32 && !m_installing);
}

void CSXASetupDlg::onInstallX64() {
    install(true, m_package64);
}

void CSXASetupDlg::onInstallX86() {
    install(false, m_package32);
}

void CSXASetupDlg::onViewContent() {
    if (m_services.opener)
        m_services.opener->open(m_guide);
}

void CSXASetupDlg::install(bool x64, const QString& package) {
    if (m_installing)
        return;
    // The package opens directly when there is nothing to install the runtime for or with: no
    // query, the packages already present, or no runner.
    const QStringList packages = setup::runtimePackages(x64);
    if (!m_services.query || m_services.query->installed(packages) || !m_services.runner) {
        if (m_services.opener)
            m_services.opener->open(package);
        return;
    }
    // The dialog stays responsive while the package manager runs; the
    // install buttons wait for it.
    m_installing = true;
    setInstallEnabled();
    // A false return is finished here as a failure, so the runner must not also call the callback
    // then, or the package would open twice. The callback holds this dialog's pointer, so the
    // dialog has to outlive the run.
    if (!m_services.runner->install(
            packages, [this, x64, package](setup::RunResult r) { finishInstall(x64, package, r); }))
        finishInstall(x64, package, setup::RunResult::Failed);
}

// Ends the wait on every path. The buttons are released first, then a failure is reported with the
// package names, and the package is opened whatever the result was.
void CSXASetupDlg::finishInstall(bool x64, const QString& package, setup::RunResult result) {
    m_installing = false;
    setInstallEnabled();
    if (result != setup::RunResult::Done) {
        const QString text =
            QStringLiteral("The runtime the program needs could not be installed (%1). Install these "
                           "packages, then start the program.")
                .arg(setup::runtimePackages(x64).join(QStringLiteral(", ")));
        if (m_services.message)
            m_services.message(text);
        else
            QMessageBox::warning(this, windowTitle(), text);
    }
    if (m_services.opener)
        m_services.opener->open(package);
}
