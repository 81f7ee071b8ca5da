// The measurement report of the LA window: its model in the measurement
// table, the combo-box editor, and a description button per row in the
// "User Info" column.
#include "engine/la/decode/LaMeasReport.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/la/decode/LaMeasReport_Description.h"
#include "widgets/la/decode/LaMeasRptItemDelegate.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

void LaSubWindow::buildMeasReport() {
    m_pMeasReport = new LaMeasReport(this);
    auto* delegate = new LaMeasRptItemDelegate(m_pMeasReport, m_pMeasReportView);
    m_pMeasReportView->setItemDelegate(delegate);
    auto button = [this](int row) {
        return qobject_cast<QPushButton*>(m_pMeasReportView->indexWidget(m_pMeasReport->index(row, 9)));
    };
    connect(m_pMeasReport, &LaMeasReport::sig_UserInfoBtnChange, this, [button](QString text, int row) {
        if (QPushButton* b = button(row))
            b->setText(text);
    });
    connect(m_pMeasReport, &LaMeasReport::sig_UserInfoEnable, this, [button](bool on, int row) {
        if (QPushButton* b = button(row))
            b->setEnabled(on);
    });
    // A reset (a load) drops the view's index widgets: new buttons show the
    // loaded descriptions.
    connect(m_pMeasReport, &QAbstractItemModel::modelReset, this, &LaSubWindow::addMeasDescriptionButtons);
}

void LaSubWindow::addMeasDescriptionButtons() {
    // The table takes the model when the report is first shown.
    if (m_pMeasReportView->model() != m_pMeasReport)
        return;
    for (int r = 0; r < m_pMeasReport->measRowCount(); ++r) {
        auto* b = new QPushButton(m_pMeasReport->description(r), m_pMeasReportView);
        b->setObjectName(QStringLiteral("bnUserInfo%1").arg(r));
        b->setEnabled(m_pMeasReport->row(r).iType != 0);
        connect(b, &QPushButton::clicked, this,
                [this, r] { editMeasDescription(m_pMeasReport, r, QString(), this); });
        m_pMeasReportView->setIndexWidget(m_pMeasReport->index(r, 9), b);
    }
}

void LaSubWindow::showMeasReportModel() {
    if (m_pMeasReportView->model() == m_pMeasReport)
        return;
    m_pMeasReportView->setModel(m_pMeasReport);
    m_pMeasReportView->setEditTriggers(QAbstractItemView::NoEditTriggers); // a click edits
    for (int c = 0; c < 8; ++c)
        m_pMeasReportView->setColumnWidth(c,
                                          m_pMeasReport->index(0, c).data(Qt::SizeHintRole).toSize().width());
    m_pMeasReportView->setColumnWidth(9, 600);
    addMeasDescriptionButtons();
}

void LaSubWindow::refreshMeasReport() {
    m_pMeasReport->setLabelTable(&session->labels());
    m_pMeasReport->setLabelInfo(session->labels().records(), session->labels().count(), &session->cursorInfo);
    m_pMeasReport->setDataSource(session->sampleStore());
}
