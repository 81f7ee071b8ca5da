#include "widgets/triggers/i3c/I3C_SingleTrigDlg.h"

#include "widgets/resources/MainIcons.h"
#include "engine/triggerblock/TriggerBlock.h"
#include "engine/triggers/i3c/I3C_TrigObj.h"
#include "widgets/triggers/TriggerButtonRow.h"
#include "widgets/triggers/i3c/I3C_TrigObjWidget.h"
#include "widgets/triggers/ObjectNames.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <memory>

namespace {
constexpr int kExtrasOffset = 112;
// The extras positions the condition's editor reads (block byte 112 + p):
// the kept byte, the offset, the CCC list position, the ENTDAA flag, the
// data T choices and the enable bits. Nothing else of a stored blob is taken.
constexpr int kExtrasRead[] = {1, 9, 17, 18, 33, 41, 49, 119};
constexpr int kEnablePosition = 119;
} // namespace

I3C_SingleTrigDlg::I3C_SingleTrigDlg(const quint8* record, const quint8* extras, QWidget* parent)
    : SingleConditionDlg(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildForm();
    std::memset(m_record, 0, sizeof m_record);
    std::memset(m_extras, 0, sizeof m_extras);
    if (record)
        std::memcpy(m_record, record, sizeof m_record);
    if (extras)
        std::memcpy(m_extras, extras, sizeof m_extras);

    auto block = zeroedBlock();
    std::memcpy(block->bytes() + kI3CCondOffset, m_record, sizeof m_record);
    for (int p : kExtrasRead)
        block->bytes()[kExtrasOffset + p] = m_extras[p];

    I3C_TrigObjWidget::install();
    m_condition = new I3C_TrigObj(0, 0);
    adoptCondition(m_condition, block.get(), QSize(310, 450), m_extras[kEnablePosition] != 0);
}

void I3C_SingleTrigDlg::buildForm() {
    initMainIconResources();
    setObjectName(QStringLiteral("I3C_SingleTrigDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(400, 83);
    auto* grid = new QGridLayout(this);
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFont(QFont(QStringLiteral("Arial")));
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(frame, 0, 0);

    QHBoxLayout* buttons = makeButtonRow(this, false);
    const QFont arial9(QStringLiteral("Arial"), 9);
    for (QPushButton* b : {bnDefault, bnOK, bnCancel})
        b->setFont(arial9);
    const std::pair<QObject*, const char*> names[] = {
        {bnDefault, "bnDefault"},
        {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    setObjectNames(names);
    grid->addLayout(buttons, 1, 0);
    QMetaObject::connectSlotsByName(this);
}

void I3C_SingleTrigDlg::on_bnOK_clicked() {
    if (!okAllowed())
        return;
    // Taking the controls marks a condition set; whether it is enabled is
    // the caller's choice, kept from what it passed.
    const quint8 enabled = m_extras[kEnablePosition] & 1;
    auto block = zeroedBlock();
    m_condition->encode(true, block.get());
    std::memcpy(m_record, block->bytes() + kI3CCondOffset, sizeof m_record);
    std::memcpy(m_extras, block->bytes() + kExtrasOffset, sizeof m_extras);
    m_extras[kEnablePosition] = quint8((m_extras[kEnablePosition] & ~1) | enabled);
    m_condition->setSet(enabled != 0);
    accept();
}
