/*
 * Edits a glitch filter setting in a modal dialog, with one check box per channel and a slider for
 * the width. The constructor copies the caller's 24 bytes into m_setting and fills the controls
 * from it; the copy changes only when OK is pressed, and runFor() copies it back only after
 * acceptance. Bytes 0 to 15 hold one bit per channel and byte 16 the width, while the rest pass
 * through unchanged.
 */
#include "widgets/la/capture/GlitchFilterDlg.h"

#include "engine/foundation/Formatting.h"
#include "widgets/foundation/WidgetHelpers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <cstring>

bool GlitchFilterDlg::runFor(quint8* setting, quint64 filterClock, int channelCount, QWidget* parent) {
    GlitchFilterDlg dlg(setting, filterClock, channelCount, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // The caller's pointer must have room for 24 bytes; sizeof is taken from the dialog's array
    // because the parameter is a mere pointer.
    std::memcpy(setting, dlg.setting(), sizeof dlg.m_setting);
    return true;
}

GlitchFilterDlg::GlitchFilterDlg(const quint8 setting[24], quint64 filterClock, int channelCount,
                                 QWidget* parent)
    : QDialog(parent), m_clock(filterClock) {
    setObjectName(QStringLiteral("GlitchFilterDlg"));
    resize(524, 146);
    setWindowTitle(tr("Glitch Filter Settings"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/res/SPA/SPA_GlitchFilter.png")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    std::memcpy(m_setting, setting, sizeof m_setting);
    const QFont font(QStringLiteral("Arial"), 9);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("glChSet"));
    // The setting holds 128 channel bits.
    const int channels = qBound(0, channelCount, 128);
    for (int i = 0; i < channels; ++i) {
        auto* box = new QCheckBox(QStringLiteral("Ch ") + channelName(i), this);
        // Channel 10 is bit 2 of byte 1 (mask 0x04), and its box sits in row 1, column 2 by the
        // same division.
        box->setChecked(m_setting[i / 8] & (1u << (i % 8)));
        grid->addWidget(box, i / 8, i % 8);
        m_boxes << box;
    }
    layout->addLayout(grid);

    auto* row = new QHBoxLayout;
    auto* text = new QLabel(tr("Filter signal width <"), this);
    text->setObjectName(QStringLiteral("lbFilterText"));
    row->addWidget(text);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("lbFilterValue"));
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_value);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("hlFilterValue"));
    m_slider->setRange(1, 7);
    row->addWidget(m_slider);
    layout->addLayout(row);
    layout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& label, const char* icon) {
        buttons->addWidget(dialogButton(this, name, label, icon));
    };
    button("bnClear", tr("Reset"), nullptr);
    button("bnSetAll", tr("All On"), nullptr);
    buttons->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_disabled = new QLabel(tr("Filter Disabled"), this);
    m_disabled->setObjectName(QStringLiteral("lbDisable"));
    buttons->addWidget(m_disabled);
    button("bnOK", tr("OK"), ":/icon/res/VAV_BTN_OK.png");
    button("bnCancel", tr("Cancel"), ":/icon/res/VAV_BTN_CANCEL.png");
    layout->addLayout(buttons);

    // An off width (0) opens at 1, the slider's least.
    m_slider->setValue(qBound(1, int(m_setting[16]), 7));
    // Called by hand because the slots are not connected yet. It needs m_value and m_disabled to
    // exist.
    on_hlFilterValue_valueChanged(m_slider->value());
    // Matches slots such as on_bnOK_clicked to children by object name, so it must follow the
    // creation of the controls, and a renamed child loses its slot.
    QMetaObject::connectSlotsByName(this);
}

void GlitchFilterDlg::on_hlFilterValue_valueChanged(int value) {
    m_value->setText(glitchFilterWidthText(value, m_clock));
    m_disabled->setVisible(value == 0);
}

void GlitchFilterDlg::on_bnOK_clicked() {
    // All 128 bits are cleared before the ticked ones are set, so channels beyond the boxes shown
    // end up off.
    std::memset(m_setting, 0, 16);
    for (int i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i]->isChecked())
            m_setting[i / 8] |= quint8(1u << (i % 8));
    m_setting[16] = quint8(m_slider->value());
    accept();
}

void GlitchFilterDlg::on_bnCancel_clicked() {
    reject();
}

void GlitchFilterDlg::on_bnClear_clicked() {
    // Touches only the boxes; the width and m_setting stay, so Cancel still discards the reset.
    for (QCheckBox* b : m_boxes)
        b->setChecked(false);
}

void GlitchFilterDlg::on_bnSetAll_clicked() {
    for (QCheckBox* b : m_boxes)
        b->setChecked(true);
}
