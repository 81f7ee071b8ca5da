/*
 * Edits a single 10BASE-T1S condition by passing its bytes through a temporary trigger block. The
 * constructor copies the caller's record and parameters into members, lays them into a zeroed
 * block and has the condition adopt that block. OK encodes the condition into a fresh block and
 * copies the two byte ranges back to the members, where the result accessors find them.
 */
#include "widgets/triggers/t1s/XBaseT1S_SingleTrigDlg.h"

#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggerblock/TriggerBlock.h"
#include "engine/triggers/t1s/XBaseT1S_TrigObj.h"
#include "widgets/resources/MainIcons.h"
#include "widgets/triggers/ObjectNames.h"
#include "widgets/triggers/t1s/XBaseT1S_TrigObjWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {
// Start of the parameter bytes in the block; parameter index 118, the show flag, is therefore
// block byte 230.
constexpr int kParamOffset = 112;
} // namespace

XBaseT1S_SingleTrigDlg::XBaseT1S_SingleTrigDlg(const quint8* condition, const quint8* parameters,
                                               QWidget* parent)
    : SingleConditionDlg(parent) {
    buildForm();
    // Zeroed first, so a null input leaves its array all zero. A non-null input must supply the
    // full 52 or 128 bytes, as the copies have fixed lengths.
    std::memset(m_condition, 0, sizeof m_condition);
    std::memset(m_parameters, 0, sizeof m_parameters);
    if (condition)
        std::memcpy(m_condition, condition, sizeof m_condition);
    if (parameters)
        std::memcpy(m_parameters, parameters, sizeof m_parameters);

    auto block = zeroedBlock();
    std::memcpy(block->bytes() + kT1SCondOffset, m_condition, sizeof m_condition);
    std::memcpy(block->bytes() + kParamOffset, m_parameters, sizeof m_parameters);
    XBaseT1S_TrigObjWidget::install();
    m_pCondition = new XBaseT1S_TrigObj(0, 0);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    adoptCondition(m_pCondition, block.get(), QSize(380, 380), m_parameters[kShowFlagAt] != 0);
}

void XBaseT1S_SingleTrigDlg::buildForm() {
    initMainIconResources();
    setObjectName(QStringLiteral("XBaseT1S_SingleTrigDlg"));
    setWindowTitle(QStringLiteral("MII Trigger Settings"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(389, 83);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    auto* inner = new QVBoxLayout(frame);
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    inner->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    QHBoxLayout* buttons = makeButtonRow(this, false);
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    // The table copies the button pointers, so it comes after makeButtonRow. The names must be set
    // before connectSlotsByName, which finds bnOK by name to attach on_bnOK_clicked.
    const std::pair<QObject*, const char*> names[] = {
        {bnDefault, "bnDefault"},
        {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    setObjectNames(names);
    outer->addLayout(buttons);
    QMetaObject::connectSlotsByName(this);
}

void XBaseT1S_SingleTrigDlg::on_bnOK_clicked() {
    // A refused OK leaves the dialog open and both result arrays unchanged.
    if (!okAllowed())
        return;
    // Starts from zeros again, so any byte that encode does not write comes back as 0, not as the
    // caller's value.
    auto block = zeroedBlock();
    m_pCondition->encode(true, block.get());
    std::memcpy(m_condition, block->bytes() + kT1SCondOffset, sizeof m_condition);
    std::memcpy(m_parameters, block->bytes() + kParamOffset, sizeof m_parameters);
    // Comes last, so whoever reacts to the dialog closing already reads the new results.
    accept();
}
