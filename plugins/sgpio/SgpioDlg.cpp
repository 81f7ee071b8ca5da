/*
 * Takes the controls that the base dialog built from the declared settings, rearranges the
 * data-line rows and ties the controls' enabled state to two choices: the decoding mode and the
 * set of data lines. applyMode handles the first and applyLineSelection the second; where both
 * run, the mode goes first, because it switches both latch lists together and the line rules then
 * narrow that. On OK the base writes the settings, and accept then corrects the role count and
 * channels for a single line.
 */
#include "plugins/sgpio/SgpioDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/sgpio/VkSGPIO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <initializer_list>
#include <utility>

SgpioDlg::SgpioDlg(DecodeDataSetting* context, QWidget* parent) : DeclaredSettingsDlg(context, sgpio::kSettings, parent) {
    m_doCheck = control<QCheckBox>("doCheck");
    m_diCheck = control<QCheckBox>("diCheck");
    m_doList = control<QComboBox>("doChannel");
    m_diList = control<QComboBox>("diChannel");
    m_mode = control<QComboBox>("mode");
    m_display = control<QComboBox>("display");
    m_outLatch = control<QComboBox>("outLatch");
    m_inLatch = control<QComboBox>("inLatch");
    // A line's box stands as the caption of its channel list.
    for (auto [check, list] : {std::make_pair(m_doCheck, m_doList), std::make_pair(m_diCheck, m_diList)}) {
        int row = 0, listRow = 0;
        QGridLayout* grid = gridOf(check, &row);
        gridOf(list, &listRow);
        // The old caption is found by the list's row, which must be read before the list leaves
        // the grid; deleting a widget also takes it out of its layout.
        delete grid->itemAtPosition(listRow, 0)->widget();
        grid->removeWidget(check);
        grid->removeWidget(list);
        grid->addWidget(check, row, 0);
        grid->addWidget(list, row, 1, 1, 2);
    }
    control<QComboBox>("mode")->parentWidget()->setObjectName(QStringLiteral("startupSettings"));
    int row = 0;
    QGridLayout* colours = gridOf(control<QWidget>("colourOut"), &row);
    m_outColourLabel = qobject_cast<QLabel*>(colours->itemAtPosition(row, 0)->widget());
    m_outColourLabel->setObjectName(QStringLiteral("outColourLabel"));
    gridOf(control<QWidget>("colourIn"), &row);
    m_inColourLabel = qobject_cast<QLabel*>(colours->itemAtPosition(row, 0)->widget());
    m_inColourLabel->setObjectName(QStringLiteral("inColourLabel"));

    // At least one data line stays selected.
    connect(m_doCheck, &QCheckBox::clicked, this, [this] {
        // clicked comes from the user, not from setChecked, so checking the box again here does
        // not re-enter this handler. With DI off, unchecking DO leaves DO checked.
        if (!m_doCheck->isChecked() && !m_diCheck->isChecked())
            m_doCheck->setChecked(true);
        applyLineSelection();
    });
    connect(m_diCheck, &QCheckBox::clicked, this, [this] {
        if (!m_diCheck->isChecked() && !m_doCheck->isChecked())
            m_diCheck->setChecked(true);
        applyLineSelection();
    });
    connect(m_mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { applyMode(); });
    applyMode();
    applyLineSelection();
}

bool SgpioDlg::userMode() const {
    return m_mode->currentIndex() == 1;
}

void SgpioDlg::applyMode() {
    const bool user = userMode();
    for (const char* name : {"bytePerColumn", "packetStart", "loadLatch", "outLatch", "inLatch"})
        control<QComboBox>(name)->setEnabled(user);
    control<QComboBox>("significantBit")->setEnabled(!user);
    m_outColourLabel->setText(user ? QStringLiteral("SGPMO") : QStringLiteral("DO"));
    m_inColourLabel->setText(user ? QStringLiteral("SGPMI") : QStringLiteral("DI"));
}

void SgpioDlg::applyLineSelection() {
    const bool out = m_doCheck->isChecked(), in = m_diCheck->isChecked();
    const bool user = userMode();
    if (out && in) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_display, m_doList, m_diList, m_outLatch, m_inLatch})
            w->setEnabled(true);
        if (!user) {
            m_outLatch->setEnabled(false);
            m_inLatch->setEnabled(false);
        }
    } else if (in) {
        // One line leaves nothing to choose for the display: index 1 is DataIn, and index 0 in the
        // last branch is DataOut.
        m_display->setEnabled(false);
        m_display->setCurrentIndex(1);
        m_diList->setEnabled(true);
        m_doList->setEnabled(false);
        m_outLatch->setEnabled(false);
        m_inLatch->setEnabled(user);
    } else {
        m_display->setEnabled(false);
        m_display->setCurrentIndex(0);
        m_doList->setEnabled(true);
        m_diList->setEnabled(false);
        m_inLatch->setEnabled(false);
        m_outLatch->setEnabled(user);
    }
}

void SgpioDlg::onDefault() {
    // The base resets the controls in code, which sends no clicked, and no index change where the
    // mode stays the same, so both rules are applied by hand.
    DeclaredSettingsDlg::onDefault();
    applyMode();
    applyLineSelection();
}

void SgpioDlg::accept() {
    DecodeDataSetting* c = m_context;
    const bool out = m_doCheck->isChecked(), in = m_diCheck->isChecked();
    // Read before the base call, which may write role 3 from the DI list.
    const int32_t role3 = c ? c->roleChannels[3] : 0;
    DeclaredSettingsDlg::accept();
    // Unless the base ends in Accepted, the role count and channels are not touched here.
    if (!c || result() != Accepted)
        return;
    // One line alone: its channel as role 2, role 3 left as it was.
    c->roleCount = out && in ? 4 : 3;
    if (!(out && in)) {
        // Example: DI alone with list index 5 gives roleCount 3 and roleChannels[2] = 5, and role
        // 3 gets back the value it had before OK.
        c->roleChannels[2] = vqplugin::selectedIndex(out ? m_doList : m_diList);
        c->roleChannels[3] = role3;
    }
}
