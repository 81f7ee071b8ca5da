/*
 * Shows the environment settings in a table and, on OK, stores them and clears the temporary
 * folder of a working directory that was switched away from. The dialog passes its buttons on to
 * the model and scrolls the table for wheel turns the model reports. The directory noted at
 * construction is what OK compares against after saving.
 */
#include "widgets/foundation/EnvSettingDlg.h"

#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/PathHelpers.h"
#include "engine/foundation/TempFileBuffer.h"
#include "widgets/foundation/sxaEnvSettingModel.h"
#include "ui_EnvSettingDlg.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QWheelEvent>

EnvSettingDlg::EnvSettingDlg(QWidget* parent) : QDialog(parent), ui(new Ui::EnvSettingDlg) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_model = new sxaEnvSettingModel(ui->tbSetting);
    connect(m_model, &sxaEnvSettingModel::sig_MouseWheel, this, &EnvSettingDlg::on_WheelEvent);
    showSettingTable(ui->tbSetting, m_model, font())->setMinimumSectionSize(200);

    m_workDirAtOpen = getWorkingDirectory();
    ui->tabWidget->setCurrentIndex(0);
}

EnvSettingDlg::~EnvSettingDlg() {
    delete ui;
}

QTableView* EnvSettingDlg::table() const {
    return ui->tbSetting;
}

QList<int> EnvSettingDlg::changedSettingIndexes() const {
    QList<int> changed;
    for (int n = 0; n < kEnvSettingCount; ++n)
        if (m_model->isChanged(n))
            changed << n;
    return changed;
}

void EnvSettingDlg::on_bnOK_clicked() {
    // Saving comes before the comparison, which reads the working directory back: in the other
    // order a directory changed in this dialog would still look unchanged.
    m_model->saveValues();
    // The old working directory's temporary files are no longer reached; those
    // that open windows or another instance still use are kept.
    if (getWorkingDirectory() != m_workDirAtOpen && !m_workDirAtOpen.isEmpty())
        emptyTempFolder(withTrailingSlash(m_workDirAtOpen) + QLatin1String("Temp/"));
    accept();
}

void EnvSettingDlg::on_bnCancel_clicked() {
    reject();
}

void EnvSettingDlg::on_bnDefault_clicked() {
    m_model->restoreDefaults();
}

void EnvSettingDlg::on_WheelEvent(QWheelEvent* pEvent) {
    QScrollBar* bar = ui->tbSetting->verticalScrollBar();
    if (!pEvent || !bar || bar->maximum() <= bar->minimum())
        return;
    // Qt reports 120 units per wheel notch, positive when turned away from the user, so a bar at 5
    // moves to 4.
    bar->setValue(bar->value() - pEvent->angleDelta().y() / 120);
}
