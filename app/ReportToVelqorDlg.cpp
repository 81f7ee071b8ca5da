/*
 * Builds the crash-report dialog in code and turns the pressed button into one of three results.
 * askCrashRetry creates the dialog, runs it modally or hands it to a test hook, and then reads the
 * result. Each button slot stores its result before accept() ends the loop, so leaving in another
 * way keeps the initial Skip. The report button also opens a mailto link to a configurable
 * address.
 */
#include "app/ReportToVelqorDlg.h"

#include "engine/core/SoftwareVersion.h"
#include "engine/core/SysEnv.h"
#include "engine/foundation/SettingsStore.h"
#include "widgets/resources/MainIcons.h"
#include "widgets/resources/ShellIcons.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// A function-local static is created on first use, so setting the hook does not depend on the
// order in which statics are initialised.
ReportToVelqorDlg::TestHook& testHook() {
    static ReportToVelqorDlg::TestHook h;
    return h;
}

// The object name is what connectSlotsByName matches: "bnOK" has to stay in step with
// on_bnOK_clicked, or the button would do nothing.
QPushButton* reportButton(QWidget* parent, const char* name, const char* icon) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setFont(QFont(QStringLiteral("Arial"), 10));
    return b;
}

} // namespace

ReportToVelqorDlg::ReportToVelqorDlg(const QString& fileName, QWidget* parent)
    : QDialog(parent), m_fileName(fileName) {
    initMainIconResources();
    initShellIconResources();
    setObjectName(QStringLiteral("ReportToVelqorDlg"));
    resize(526, 326);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_programName = new QLabel(this);
    m_programName->setObjectName(QStringLiteral("lbProgramName"));
    m_programName->setFont(QFont(QStringLiteral("Arial"), 12));
    layout->addWidget(m_programName);
    auto* fileRow = new QHBoxLayout();
    fileRow->setObjectName(QStringLiteral("horizontalLayout"));
    const QMargins m = fileRow->contentsMargins();
    fileRow->setContentsMargins(25, m.top(), m.right(), m.bottom());
    m_fileLabel = new QLabel(this);
    m_fileLabel->setObjectName(QStringLiteral("lbFileName"));
    QFont arial = m_fileLabel->font();
    arial.setFamily(QStringLiteral("Arial"));
    m_fileLabel->setFont(arial);
    // A file name is shown as written, never as markup.
    m_fileLabel->setTextFormat(Qt::PlainText);
    m_fileLabel->setText(fileName);
    fileRow->addWidget(m_fileLabel);
    layout->addLayout(fileRow);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_report = reportButton(this, "bnOK", ":/icon/res/RptIcon_Find.png");
    m_retry = reportButton(this, "bnNoAndRetry", ":/icon/res/VAV_Refresh.png");
    m_skip = reportButton(this, "bnNoAndSkip", ":/icon/res/VAV_BTN_CANCEL.png");
    layout->addWidget(m_report);
    layout->addWidget(m_retry);
    layout->addWidget(m_skip);
    retranslate();
    // Has to come after the buttons exist and bear their names; children added later would not be
    // connected.
    QMetaObject::connectSlotsByName(this);
    // Runs after retranslate, so the dialog is fitted to the real texts and not to empty labels.
    adjustSize();
}

void ReportToVelqorDlg::retranslate() {
    setWindowTitle(tr("Program Crash Report"));
    m_programName->setText(QStringLiteral("Strandix") + QStringLiteral(" ") +
                           tr("Program crashed while loading:"));
    m_report->setText(tr("Report this issue to Velqor by e-mail"));
    m_retry->setText(tr("Retry and load this file again"));
    m_skip->setText(tr("Skip this file"));
}

void ReportToVelqorDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

QString ReportToVelqorDlg::serviceAddress() {
    const QString fallback = QLatin1String(kDefaultServiceAddress);
    const QString path = systemEnvFilePath();
    QString address = fallback;
    // The stored value may also be blank; it is trimmed below, and the default address then takes
    // its place.
    if (!path.isEmpty())
        readSettingString(path, QStringLiteral("CrashReportMail"), &address, fallback);
    address = address.trimmed();
    return address.isEmpty() ? fallback : address;
}

QUrl ReportToVelqorDlg::reportUrl(const QString& address, const QString& fileName) {
    const QString product = QStringLiteral("Strandix");
    const QString subject = QStringLiteral("%1 software crash report").arg(product);
    // Each arg() belongs to its own literal and fills the lowest marker in it, so %2 and %3 are
    // right although each literal has one argument. A "%1" inside a file name is left alone.
    const QString body =
        QStringLiteral("Automatic %1 software crash report\r\r").arg(product) +
        QStringLiteral("Name:\rTEL:\rModel:\rS/N:\rSoftware version: %2\rOS version:\r")
            .arg(softwareVersionText()) +
        QStringLiteral("Description:\r\rPlease also attach your file in attachment: %3").arg(fileName);
    // A file "a&b.SXW" goes in as "a%26b.SXW". Only the "@" of the address stays readable.
    QByteArray url = "mailto:" + QUrl::toPercentEncoding(address, "@") +
                     "?subject=" + QUrl::toPercentEncoding(subject) +
                     "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(url, QUrl::TolerantMode);
}

void ReportToVelqorDlg::on_bnOK_clicked() {
    // The result is Report whether or not a mail program takes the link.
    m_result = Report;
    QDesktopServices::openUrl(reportUrl(serviceAddress(), m_fileName));
    accept();
}

void ReportToVelqorDlg::on_bnNoAndRetry_clicked() {
    m_result = Retry;
    accept();
}

void ReportToVelqorDlg::on_bnNoAndSkip_clicked() {
    m_result = Skip;
    accept();
}

void ReportToVelqorDlg::setTestHook(TestHook hook) {
    testHook() = std::move(hook);
}

// Report and Skip both give false, so the caller does not load the page again in either case.
bool askCrashRetry(QWidget* parent, const QString& fileName) {
    ReportToVelqorDlg dlg(fileName, parent);
    if (testHook())
        testHook()(dlg);
    else
        dlg.exec();
    return dlg.resultCode() == ReportToVelqorDlg::Retry;
}
