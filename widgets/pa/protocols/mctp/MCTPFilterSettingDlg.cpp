#include "widgets/pa/protocols/mctp/MCTPFilterSettingDlg.h"

#include "engine/pa/protocols/mctp/cMCTPFilter.h"
#include "ui_MCTPFilterSettingDlg.h"

MCTPFilterSettingDlg::MCTPFilterSettingDlg(int listIndex, int commandIndex, int which, QWidget* parent)
    : cPAConditionDlg(listIndex, commandIndex, parent), m_ui(new Ui::MCTPFilterSettingDlg), m_which(which) {
    m_ui->setupUi(this);
    bindBoxes(m_ui->cbFrameFilter, m_ui->cbCmdFilter);
    // Filled before the slots by name react: the selection is set below.
    const QSignalBlocker frameBlock(m_ui->cbFrameFilter);
    const QSignalBlocker cmdBlock(m_ui->cbCmdFilter);
    if (m_which == 1) {
        for (int i = 0; i < kMCTPFilterMsgTypeCount; ++i)
            m_ui->cbFrameFilter->addItem(filterMsgTypeName(i));
        m_ui->cbCmdFilter->hide();
        m_ui->cbCmdFilter->addItem(QStringLiteral("---"));
        m_command = 0;
    } else {
        for (int i = 0; i < kMCTPFilterFrameCount; ++i)
            m_ui->cbFrameFilter->addItem(filterFrameName(i));
        for (int i = 0; i < kMCTPFilterCccCount; ++i)
            m_ui->cbCmdFilter->addItem(filterCccName(i));
    }
    m_ui->cbFrameFilter->setCurrentIndex(qBound(0, listIndex, m_ui->cbFrameFilter->count() - 1));
    if (m_which != 1)
        m_ui->cbCmdFilter->setCurrentIndex(qBound(0, commandIndex, kMCTPFilterCccCount - 1));
    on_cbFrameFilter_currentIndexChanged(m_ui->cbFrameFilter->currentIndex());
}

MCTPFilterSettingDlg::~MCTPFilterSettingDlg() {
    delete m_ui;
}

void MCTPFilterSettingDlg::listChanged(int index) {
    if (m_which == 1)
        return;
    // Only broadcast and direct I3C segments carry a command code.
    const QString frame = filterFrameName(index);
    const bool withCommand =
        frame == QLatin1String("I3C (Broadcast)") || frame == QLatin1String("I3C (Direct)");
    m_ui->cbCmdFilter->setEnabled(withCommand);
    if (!withCommand)
        m_ui->cbCmdFilter->setCurrentIndex(0);
}
