/*
 * Lets the user tick the channels to filter and enter a width in samples or in a unit of time.
 * runFor copies a setting into the dialog's public fields, calls setup to show them, runs the
 * dialog and copies the fields back only if it was accepted. The constructor makes all 256 check
 * boxes hidden, and setup places and shows the ones in use, so setup has to run before exec. The
 * unit list, the table of limits and iType share one index.
 */
#include "widgets/la/capture/SWGlitchFilter.h"

#include "engine/foundation/Formatting.h"
#include "widgets/foundation/WidgetHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstring>

namespace {
// Limits of the spin box for one entry of the unit list; limitShown tells whether the label with
// the maximum width is visible.
struct Unit {
    const char* text;
    double min, max;
    int decimals;
    bool limitShown;
};
// The row number is the combo box index and the value stored as iType, so reordering rows would
// change the meaning of stored settings. The three time rows span the same widths: 1 ms is 1000 us
// or 1000000 ns.
const Unit kUnits[] = {
    {"samples", 2, 1000000, 0, false},
    {"ms", 0.000000001, 1, 9, true},
    {"us", 0.000001, 1000, 6, true},
    {"ns", 0.001, 1000000, 3, true},
};
} // namespace

SWGlitchFilter::SWGlitchFilter(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SWGlitchFilter"));
    resize(525, 152);
    setWindowTitle(QStringLiteral("SWFilter"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/res/SPA/SPA_GlitchFilter.png")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(false);
    setFont(QFont(QStringLiteral("Arial")));

    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_grid = new QGridLayout;
    m_grid->setObjectName(QStringLiteral("glChSet"));
    m_layout->addLayout(m_grid);

    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addWidget(new QLabel(tr("Filter signal width <"), this));
    m_value = new QDoubleSpinBox(this);
    m_value->setObjectName(QStringLiteral("spValue"));
    row->addWidget(m_value);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cbType"));
    for (const Unit& u : kUnits)
        m_type->addItem(QString::fromLatin1(u.text));
    row->addWidget(m_type);
    row->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_limit = new QLabel(tr("Max. Filter Width: 1 ms"), this);
    m_limit->setObjectName(QStringLiteral("lbFilterTimeLimit"));
    row->addWidget(m_limit);
    m_layout->addLayout(row);
    m_layout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto button = [&](const char* name, const QString& text, const char* icon) {
        buttons->addWidget(dialogButton(this, name, text, icon));
    };
    button("pbClaer", tr("Reset"), nullptr);
    button("pbSetAll", tr("All On"), nullptr);
    buttons->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    button("pbOk", tr("OK"), ":/icon/res/VAV_BTN_OK.png");
    button("pbCancel", tr("Cancel"), ":/icon/res/VAV_BTN_CANCEL.png");
    m_layout->addLayout(buttons);

    for (int i = 0; i < 256; ++i) {
        chBox[i] = new QCheckBox(QStringLiteral("Ch ") + channelName(i), this);
        chBox[i]->hide();
    }
    std::memset(fChEnable, 0, sizeof fChEnable);
    m_limit->hide();
    m_type->setCurrentIndex(0);
    // The slots are not connected yet, so setting the index above did not apply the limits; this
    // call does.
    applyUnit();
    // Connects by name: a child "pbOk" with the signal clicked goes to on_pbOk_clicked. It comes
    // last because it finds only children that exist, and renaming a child or a slot, "pbClaer"
    // included, would cut the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void SWGlitchFilter::setup(int channelCount) {
    // Keeps the count within chBox and fChEnable, which hold 256 entries.
    iChCount = qBound(0, channelCount, 256);
    const QFont font(QStringLiteral("Arial"), 9);
    for (int i = 0; i < iChCount; ++i) {
        chBox[i]->setFont(font);
        chBox[i]->setChecked(fChEnable[i] != 0);
    }
    if (iChCount <= 128)
        layoutChannels();
    else
        layoutDeviceTabs();
    m_type->setCurrentIndex(iType);
    // Range and decimals must fit the unit before the value is set, as the spin box clamps it: 0.5
    // ns set under the range for samples would become 2. The call is needed when iType equals the
    // index already shown, since no change signal comes then.
    applyUnit();
    m_value->setValue(dValue);
}

void SWGlitchFilter::layoutChannels() {
    for (int i = 0; i < iChCount; ++i) {
        m_grid->addWidget(chBox[i], i / 8, i % 8);
        chBox[i]->show();
    }
}

// Used above 128 channels, with one tab per 128. Channel 130 lands on the second tab, "Device #2",
// as k = 2, in row 0 and column 2.
void SWGlitchFilter::layoutDeviceTabs() {
    tabDevices = new QTabWidget(this);
    for (int page = 0; page * 128 < iChCount; ++page) {
        auto* w = new QWidget(tabDevices);
        auto* grid = new QGridLayout(w);
        for (int k = 0; k < 128 && page * 128 + k < iChCount; ++k) {
            QCheckBox* box = chBox[page * 128 + k];
            box->setParent(w);
            grid->addWidget(box, k / 8, k % 8);
            // Changing the parent hides a widget, so the box is shown after the move.
            box->show();
        }
        tabDevices->addTab(w, QStringLiteral("Device #%1").arg(page + 1));
    }
    m_layout->insertWidget(0, tabDevices);
}

// The number itself is not converted between units, only clamped to the new range: 500 us switched
// to ms becomes 1.
void SWGlitchFilter::applyUnit() {
    const int index = m_type->currentIndex();
    if (index >= 0 && index < 4) {
        const Unit& u = kUnits[index];
        m_value->setDecimals(u.decimals);
        m_value->setRange(u.min, u.max);
        m_limit->setVisible(u.limitShown);
    } else {
        // Reached when the index is outside the table, such as -1 for no selection.
        m_value->setDecimals(0);
        m_value->setRange(0, 1000000);
        m_limit->setVisible(true);
    }
}

void SWGlitchFilter::on_cbType_currentIndexChanged(int) {
    applyUnit();
}

void SWGlitchFilter::on_pbClaer_clicked() {
    for (int i = 0; i < iChCount; ++i)
        chBox[i]->setChecked(false);
}

void SWGlitchFilter::on_pbSetAll_clicked() {
    for (int i = 0; i < iChCount; ++i)
        chBox[i]->setChecked(true);
}

void SWGlitchFilter::on_pbOk_clicked() {
    bool changed = false;
    for (int i = 0; i < iChCount; ++i) {
        const quint8 on = chBox[i]->isChecked() ? 1 : 0;
        // Compared before the stored state is overwritten, or no change would ever be seen.
        changed = changed || on != fChEnable[i];
        fChEnable[i] = on;
    }
    const double value = m_value->value();
    const int type = m_type->currentIndex();
    changed = changed || value != dValue || type != iType;
    dValue = value;
    iType = type;
    // OK without any change ends as a rejection, so runFor returns false for it just as for
    // Cancel.
    if (changed)
        accept();
    else
        reject();
}

void SWGlitchFilter::on_pbCancel_clicked() {
    reject();
}

bool SWGlitchFilter::runFor(SWFilterSetting* setting, int channelCount, QWidget* parent) {
    SWGlitchFilter dlg(parent);
    dlg.dValue = setting->dPara;
    dlg.iType = setting->iType;
    for (int i = 0; i < 128; ++i)
        dlg.fChEnable[i] = setting->fEnable[i];
    dlg.setup(channelCount);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    for (int i = 0; i < 128; ++i)
        setting->fEnable[i] = dlg.fChEnable[i];
    setting->iType = dlg.iType;
    setting->dPara = dlg.dValue;
    return true;
}
