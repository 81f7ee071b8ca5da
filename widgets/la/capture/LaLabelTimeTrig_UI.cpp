/*
 * Builds the shared form piece by piece and keeps the label, its value and the pass count in step
 * with the controls. User edits reach collectControls through slots connected by name, and
 * refreshControls goes the other way; the times are left to the derived dialog's hooks.
 * m_restoring separates the two directions, so that controls being filled are not read back. A
 * derived dialog calls beginLabelForm first and endLabelForm last, and the label box must be
 * filled by setWaveformArea before a stored state is restored.
 */
#include "widgets/la/capture/LaLabelTimeTrig_UI.h"

#include "widgets/la/capture/LaLabelModelItemDelegate.h"
#include "widgets/la/capture/LaTrigLabelTime.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The rows are held by pointer because the header merely declares LaLabelRow; the dialog owns them
// and frees them in its destructor, where the type is complete.
LaLabelTimeTrig_UI::LaLabelTimeTrig_UI(TRIG* block, QWidget* parent)
    : VirtualMultiTrig_UI(block, parent), m_rows(new QVector<LaLabelRow>) {}

LaLabelTimeTrig_UI::~LaLabelTimeTrig_UI() {
    delete m_rows;
}

void LaLabelTimeTrig_UI::nameControl(QWidget* w, const char* name) {
    // The object name is functional: connectSlotsByName matches it against slots such as
    // on_cbChLabelSel_currentIndexChanged, so renaming a control silently cuts its connection.
    w->setObjectName(QString::fromLatin1(name));
    w->setFont(QFont(QStringLiteral("Arial"), 10));
}

QGridLayout* LaLabelTimeTrig_UI::beginLabelForm(QVBoxLayout** column) {
    setWindowTitle(tr("Dialog"));
    auto* vl = new QVBoxLayout(this);
    vl->setObjectName(QStringLiteral("verticalLayout"));
    *column = vl;
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->addWidget(named(new QLabel(tr("Channel Label"), this), "lbLabel"), 0, 0);
    m_cbLabel = named(new QComboBox(this), "cbChLabelSel");
    grid->addWidget(m_cbLabel, 0, 1);
    // The grid is returned without being attached to the column; the caller has to add it there at
    // the place where the form should appear.
    return grid;
}

void LaLabelTimeTrig_UI::addValueRow(QGridLayout* grid) {
    auto* v2 = new QVBoxLayout;
    v2->setObjectName(QStringLiteral("verticalLayout_2"));
    m_cbValue = named(new QComboBox(this), "cbChValue");
    m_edValue = named(new QLineEdit(this), "edChValue");
    m_cbValue->addItem(QStringLiteral("0"));
    m_cbValue->addItem(QStringLiteral("1"));
    // Both controls share the grid cell (1, 1), one above the other, so that the one suited to the
    // label's width can take the place.
    v2->addWidget(m_cbValue);
    v2->addWidget(m_edValue);
    grid->addLayout(v2, 1, 1);
}

void LaLabelTimeTrig_UI::addTimeEntry(QGridLayout* grid, int row, QLineEdit** edit, const char* editName,
                                      QPushButton** unit, const char* unitName, const QString& unitText) {
    *edit = named(new QLineEdit(this), editName);
    (*edit)->setMaxLength(30);
    grid->addWidget(*edit, row, 1);
    *unit = named(new QPushButton(unitText, this), unitName);
    (*unit)->setMinimumWidth(70);
    (*unit)->setAutoDefault(false);
    grid->addWidget(*unit, row, 2);
}

void LaLabelTimeTrig_UI::addPreview(QVBoxLayout* vl) {
    m_preview = named(new QLabel(this), "lbTrigPreview");
    m_preview->setMinimumHeight(75);
    vl->addWidget(m_preview);
}

void LaLabelTimeTrig_UI::endLabelForm(QVBoxLayout* vl) {
    auto* h2 = new QHBoxLayout;
    h2->setObjectName(QStringLiteral("horizontalLayout_2"));
    h2->addStretch();
    h2->addWidget(named(new QLabel(tr("Pass Count"), this), "lbPassCount"));
    m_passCount = named(new QSpinBox(this), "spPassCount");
    m_passCount->setRange(0, kMaxPassCount);
    h2->addWidget(m_passCount);
    vl->addLayout(h2);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    vl->addWidget(line);

    vl->addLayout(latrig::buttonRow(this, &m_bnOK));

    // This has to come last, since it connects just the children that exist by now. It also goes
    // by the object's meta object at the time of the call: run from the base constructor, it would
    // miss the slots of the derived dialog.
    QMetaObject::connectSlotsByName(this);
}

void LaLabelTimeTrig_UI::setWaveformArea(WaveformArea* view) {
    VirtualMultiTrig_UI::setWaveformArea(view);
    *m_rows = labelRowsOfView(view);
    const bool was = m_restoring;
    // Filling the box changes its current index, whose slot would otherwise overwrite m_labelName
    // with whatever entry comes up. The previous flag is put back instead of false, so a call
    // nested in another restore does not end that one early.
    m_restoring = true;
    latrig::fillLabelBox(m_cbLabel, *m_rows);
    m_restoring = was;
}

void LaLabelTimeTrig_UI::setTriggerSetting(const LA_TRIG_SETTING* setting) {
    if (setting)
        m_setting = *setting;
}

LA_TRIG_SETTING* LaLabelTimeTrig_UI::triggerSetting(LA_TRIG_SETTING* out) {
    // A null out is passed through and returned as null; otherwise the caller gets its own pointer
    // back, filled.
    if (out)
        *out = m_setting;
    return out;
}

void LaLabelTimeTrig_UI::showEvent(QShowEvent* event) {
    VirtualMultiTrig_UI::showEvent(event);
    refreshControls();
    updatePreview();
}

void LaLabelTimeTrig_UI::defaultValues() {
    m_value = 0;
    m_labelWidth = 1;
    defaultTimes();
}

void LaLabelTimeTrig_UI::resetState() {
    m_labelName.clear();
    defaultValues();
    passCount = 0;
    resetOptions();
    refreshControls();
}

void LaLabelTimeTrig_UI::restoreLabel(const char* field) {
    m_labelName = latrig::stateLabelName(field);
    // An unknown name discards the value and times just taken from the record as well, which is
    // why restoreLabelState calls this after take(s). With a box that is still empty, any stored
    // label counts as unknown.
    if (m_cbLabel->findText(m_labelName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        resetState();
}

void LaLabelTimeTrig_UI::showPreview(latrig::Preview p) {
    p.width = m_labelWidth;
    p.value = m_value;
    // The picture is drawn for the label's size at this moment, so one made before the layout has
    // run may not fit; showEvent asks for a new one.
    m_preview->setPixmap(latrig::drawPreview(m_preview->size(), p));
}

void LaLabelTimeTrig_UI::lookUpWidth() {
    m_labelWidth = 1;
    if (m_waveformArea)
        m_labelWidth = latrig::labelWidth(*m_rows, m_labelName);
}

void LaLabelTimeTrig_UI::refreshControls() {
    const bool was = m_restoring;
    // Each control set below fires its change slot. Unguarded, selecting the label would make
    // collectControls read the old contents of the value control into m_value before showValue
    // could display the new value.
    m_restoring = true;
    m_cbLabel->setCurrentText(m_labelName);
    m_labelWidth = 1;
    // Without a waveform view only the label part stays empty; the times and
    // the pass count still show, so the dialog can be used.
    if (m_waveformArea) {
        lookUpWidth();
        latrig::showValue(m_cbValue, m_edValue, m_labelWidth, m_value);
    }
    refreshTimes();
    m_restoring = was;
}

void LaLabelTimeTrig_UI::collectControls() {
    if (m_restoring)
        return;
    // The steps depend on each other: the label name decides the width, and the width decides how
    // the value is read and which control shows it.
    m_labelName = m_cbLabel->currentText();
    lookUpWidth();
    m_value = latrig::readValue(m_cbValue, m_edValue, m_labelWidth);
    latrig::showValueControl(m_cbValue, m_edValue, m_labelWidth);
    collectTimes();
}

void LaLabelTimeTrig_UI::labelPattern(quint64* value, quint64* mask) const {
    // The box index is used directly as an index into m_rows, so both must keep the same order.
    // With no label selected, value and mask stay untouched; callers have to initialise them.
    const int row = m_cbLabel->currentIndex();
    if (row >= 0 && row < m_rows->size())
        latrig::labelPattern(&m_rows->at(row), m_value, m_channelShift, value, mask);
}

void LaLabelTimeTrig_UI::acceptWithPassCount() {
    // The count goes to the dialog and, if there is one, to the trigger block before accept(), so
    // whoever waits for the dialog to finish finds it in place.
    passCount = quint32(m_passCount->value());
    if (m_trig)
        m_trig->passCount = passCount;
    m_channels.clear();
    accept();
}

void LaLabelTimeTrig_UI::on_cbChLabelSel_currentIndexChanged(int) {
    collectControls();
}

void LaLabelTimeTrig_UI::on_cbChValue_currentIndexChanged(int) {
    collectControls();
}

void LaLabelTimeTrig_UI::on_edChValue_textChanged(const QString&) {
    // A text edit leaves the label alone, so the stored name is good enough for the width. The
    // marking comes before collectControls and thus also happens during a restore, when
    // collectControls returns at once.
    lookUpWidth();
    latrig::markValue(m_edValue, m_labelWidth);
    collectControls();
}

void LaLabelTimeTrig_UI::on_edTimeValue_textChanged(const QString&) {
    collectControls();
}

void LaLabelTimeTrig_UI::on_bnCancel_clicked() {
    reject();
}
