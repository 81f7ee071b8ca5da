/*
 * Watches forms for edits and supplies the steps that settings and filter pages share. A form's
 * edit signals lead to one slot that raises two flags. Settings pages fill the channel and
 * threshold panels from stored values through the place and show helpers, and at OK the take
 * helpers read them back into the parameter header. Filter pages reset their form first and lower
 * the first flag last, since the reset itself can raise it.
 */
#include "widgets/pa/framework/cCommonWidgetChange.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/cProtocolFilter.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "widgets/pa/framework/PAFormPage.h"

#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// className names the nearest class with its own Q_OBJECT, so a subclass without that macro counts
// as its base. The static_casts below hold for it too.
bool isExactly(const QObject* o, const char* cls) {
    return qstrcmp(o->metaObject()->className(), cls) == 0;
}
} // namespace

cCommonWidgetChange::cCommonWidgetChange() : QWidget(nullptr) {}

void cCommonWidgetChange::On_WidgetChange() {
    m_changed = true;
    m_everChanged = true;
}

void cCommonWidgetChange::watchWidgets(QWidget* form) {
    m_watched = form;
    if (!form)
        return;
    const auto slot = &cCommonWidgetChange::On_WidgetChange;
    // textEdited is silent when code sets the text, but the combo box, check box and spin box
    // signals also fire on changes made by code, so loading values into a watched form can raise
    // the flags.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (isExactly(w, "QLineEdit")) {
            connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, this, slot);
        } else if (isExactly(w, "QRadioButton")) {
            connect(static_cast<QRadioButton*>(w), &QRadioButton::clicked, this, slot);
            w->setFont(font());
        } else if (isExactly(w, "QComboBox")) {
            auto* c = static_cast<QComboBox*>(w);
            connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, slot);
            connect(c, &QComboBox::editTextChanged, this, slot);
        } else if (isExactly(w, "QCheckBox")) {
            connect(static_cast<QCheckBox*>(w), &QCheckBox::stateChanged, this, slot);
        } else if (isExactly(w, "QSpinBox")) {
            connect(static_cast<QSpinBox*>(w), qOverload<int>(&QSpinBox::valueChanged), this, slot);
        } else if (isExactly(w, "QGroupBox")) {
            connect(static_cast<QGroupBox*>(w), &QGroupBox::clicked, this, slot);
        }
    }
}

// Both panels start without a parent and are deleted by the destructor, even after a grid layout
// has given them one. Deleting them there takes them off their parent's child list, so they are
// not destroyed twice.
cCommonSetDlg::cCommonSetDlg()
    : m_channelWidget(new cChannelWidget(nullptr)), m_thresWidget(new cThresWidget(nullptr)) {}

cCommonSetDlg::~cCommonSetDlg() {
    // The threshold panel goes first; the channel panel stops its detection.
    delete m_thresWidget;
    m_thresWidget = nullptr;
    delete m_channelWidget;
}

int cCommonSetDlg::protocolChannelsOr(int protocolCode, int fallback) {
    const int channels = protocolChannelCount(protocolCode);
    return channels > 0 ? channels : fallback;
}

void cCommonSetDlg::placeChannels(QGridLayout* grid, int channels, int rows, int portKind, bool port,
                                  const QString& portName) {
    grid->addWidget(m_channelWidget);
    if (portKind) {
        m_channelWidget->setupChannels(channels, rows, portKind, m_thresWidget, port, false);
        m_channelWidget->setExtPortName(portName, false, false);
    } else {
        m_channelWidget->setupChannels(channels, rows, 0, m_thresWidget, false, false);
    }
}

void cCommonSetDlg::placeThreshold(QGridLayout* grid, bool port, quint16 threshold) {
    grid->addWidget(m_thresWidget);
    m_thresWidget->setThresholdEnabled(!port);
    // The stored bits are read as signed here and turned back by takeThreshold: 65036 is shown as
    // -500, and -500 is stored as 65036.
    m_thresWidget->setThreshold(short(threshold));
}

int cCommonSetDlg::takePortChoice(bool hasPort) {
    m_channelWidget->stopRateDetection();
    return hasPort && m_channelWidget->isExtPortSelected() ? 1 : 0;
}

void cCommonSetDlg::showWirePair(bool port, int clock, int data) {
    m_channelWidget->setExtPortSelected(port);
    m_channelWidget->setChannel(0, port ? 0 : clock);
    m_channelWidget->setChannel(1, port ? 1 : data);
}

bool cCommonSetDlg::takeWirePair(PAParamHeader& header, qint32& clock, qint32& data) {
    m_channelWidget->stopRateDetection();
    const bool port = m_channelWidget->isExtPortSelected();
    header.extPort = port ? 1 : 0;
    clock = m_channelWidget->channel(0);
    data = m_channelWidget->channel(1);
    // The port always gives bits 14 and 15. Otherwise each input sets its own bit: data 5 and
    // clock 2 give 0x20 | 0x04 = 0x24. The & 15 keeps the shift inside the 16-bit mask, and equal
    // inputs leave a single bit.
    header.channelMask = port ? 0xC000 : quint16((1u << (data & 15)) | (1u << (clock & 15)));
    return port;
}

void cCommonSetDlg::takeThreshold(PAParamHeader& header) {
    const int mv = m_thresWidget->threshold();
    header.laThreshold = quint16(mv);
    header.extThreshold = quint16(mv);
}

// Reparenting and changing window flags both hide a visible widget, so the page has to be shown
// after this call.
void placePAPage(QWidget* page, QWidget* parent) {
    page->setParent(parent);
    page->setWindowFlags(page->windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void cCommonFilterDlg::clearWidgets(QWidget* form) {
    m_watched = form;
    if (!form)
        return;
    // An empty combo box stays at index -1, and a group box that is not checkable ignores
    // setChecked.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (isExactly(w, "QLineEdit"))
            static_cast<QLineEdit*>(w)->clear();
        else if (isExactly(w, "QComboBox"))
            static_cast<QComboBox*>(w)->setCurrentIndex(0);
        else if (isExactly(w, "QCheckBox"))
            static_cast<QCheckBox*>(w)->setChecked(false);
        else if (isExactly(w, "QGroupBox"))
            static_cast<QGroupBox*>(w)->setChecked(false);
    }
}

void cCommonFilterDlg::doFilterClear() {
    clearWidgets(this);
    if (m_boundFilter)
        m_boundFilter->disable();
    m_changed = false;
}

void cCommonFilterDlg::clearFilterForm(qint32* enableField) {
    clearWidgets(this);
    if (enableField)
        *enableField = 0;
    m_changed = false;
}

namespace {
// A refused entry's text is shown in red.
bool markEntry(QLineEdit* edit, bool valid) {
    edit->setStyleSheet(valid ? QString() : QStringLiteral("color:rgb(255, 0, 0)"));
    return valid;
}
} // namespace

bool cCommonFilterDlg::inputValid() const {
    for (const QLineEdit* e : checkedEntries())
        if (!entryValid(e))
            return false;
    return true;
}

// checkedEntries is virtual, so a call from this base's own constructor would get the empty
// default list. Text already present is not marked until it changes.
void cCommonFilterDlg::watchCheckedEntries() {
    for (QLineEdit* e : checkedEntries())
        connect(e, &QLineEdit::textChanged, this, [this, e] { markEntry(e, entryValid(e)); });
}

bool cCommonFilterDlg::markCheckedEntries() {
    // markEntry stands left of the && so that it runs for the remaining entries after one is
    // refused; swapped, they would keep their old colour. inputValid can stop at the first refusal
    // because it restyles nothing.
    bool all = true;
    for (QLineEdit* e : checkedEntries())
        all = markEntry(e, entryValid(e)) && all;
    return all;
}
