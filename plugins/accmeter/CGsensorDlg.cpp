/*
 * Fills and reads the settings dialog on top of controls that the base class builds from a
 * declaration. The full-scale list follows the chosen model: fillRangeList shows its usable
 * entries and selectedRangeIndex translates the chosen row back to an index of the model's table.
 * When the values are stored, adjustStored puts that index in place of the row and storeHook
 * derives the curve's display flag. controlsChanged keeps the averaging window and the OK button
 * in step with the other controls.
 */
#include "plugins/accmeter/CGsensorDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/accmeter/AccChipTable.h"
#include "plugins/accmeter/CGSensorDecoder.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginDialogExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTranslator>

using namespace accmeter;

VQ_PLUGIN_DIALOG_TRANSLATOR(CGsensorDlg, ":/accmeter/lang/accmeter_")

void CGsensorDlg::configDialog(DecodeDataSetting* context) {
    vqplugin::runConfigDialog<CGsensorDlg>(context);
    curveRefresh() = true;
}

QString CGsensorDlg::channelName(uint32_t displayFlags, int channel) {
    char label[32];
    vqplugin::channelLabel(displayFlags, channel, label, sizeof label);
    return QString::fromUtf8(label).trimmed();
}

CGsensorDlg::CGsensorDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredBoxesDlg(context, kSettings, kSettingsLayout, parent, translator(), "CGsensorDlg") {
    setObjectName(QStringLiteral("CGsensorDlg"));
    for (int i = 0; i < kChipCount; ++i)
        model()->addItem(QLatin1String(kChipModels[i].name));
    fillRangeList();
    QGridLayout* params = boxGrid(0);
    params->addWidget(new QLabel(QStringLiteral("G"), this), rowOf(kSetFullScale), 4);
    QGridLayout* display = boxGrid(3);
    m_windowEnd =
        named(new QLabel(QStringLiteral(")"), display->parentWidget()), QStringLiteral("label4021"));
    display->addWidget(m_windowEnd, rowOf(kSetNPlus), 5);
    // The pattern lets digits through and also an empty text, so whoever reads these fields has to
    // cope with an empty one.
    for (QLineEdit* edit : {nMinus(), nPlus()}) {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setMaximumWidth(48);
    }
    // Connected after the models are added, because the first item added to an empty box already
    // changes its index. It comes before showRecord, so a model selected there refills the ranges.
    connect(model(), QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { fillRangeList(); });
    showRecord();
}

// The cast is unchecked, as in the accessors below: the index must name a setting declared with
// this kind of control.
QComboBox* CGsensorDlg::list(int index) const {
    return static_cast<QComboBox*>(control(index));
}
QSpinBox* CGsensorDlg::spin(int role) const {
    return static_cast<QSpinBox*>(control(kSetChannels + role));
}
QLabel* CGsensorDlg::channelLabel(int role) const {
    return channelText(kSetChannels + role);
}
QCheckBox* CGsensorDlg::plot() const {
    return static_cast<QCheckBox*>(control(kSetPlot));
}
QCheckBox* CGsensorDlg::axis(int i) const {
    return static_cast<QCheckBox*>(control(kSetAxes + i));
}
QCheckBox* CGsensorDlg::advanced() const {
    return static_cast<QCheckBox*>(control(kSetAdvanced));
}
QCheckBox* CGsensorDlg::average() const {
    return static_cast<QCheckBox*>(control(kSetAverage));
}
QLineEdit* CGsensorDlg::nMinus() const {
    return static_cast<QLineEdit*>(control(kSetNMinus));
}
QLineEdit* CGsensorDlg::nPlus() const {
    return static_cast<QLineEdit*>(control(kSetNPlus));
}
CColorPicker* CGsensorDlg::colour(int i) const {
    return static_cast<CColorPicker*>(control(kSetColours + i));
}

void CGsensorDlg::fillRangeList() {
    QComboBox* box = fullScale();
    box->clear();
    if (const AccChipModel* m = chipModel(model()->currentIndex()))
        for (int i = 0; i < m->fullScaleCount; ++i)
            if (m->fullScaleList[i] != 0)
                box->addItem(QString::number(m->fullScaleList[i]));
    box->setCurrentIndex(box->count() ? 0 : -1);
}

// Counts the non-zero entries up to the chosen row. With a table of 2, 0, 8 the list shows 2 and
// 8; row 1 is the 8, and the result is 2. Without a model or a chosen row it is 0.
int CGsensorDlg::selectedRangeIndex() const {
    const AccChipModel* m = chipModel(model()->currentIndex());
    const int entry = vqplugin::selectedIndex(fullScale());
    for (int i = 0, seen = 0; m && i < m->fullScaleCount; ++i)
        if (m->fullScaleList[i] != 0 && seen++ == entry)
            return i;
    return 0;
}

void CGsensorDlg::adjustStored(std::vector<int32_t>& values) const {
    // Without this the list's row would be stored, which is off by one for each zero entry skipped
    // before it.
    values[size_t(kSetFullScale)] = selectedRangeIndex();
}

void CGsensorDlg::storeHook(const std::vector<int32_t>& values) {
    // The curve needs both the plot box and at least one axis. The flag is cleared otherwise, so
    // an earlier choice does not linger, and the other display flags stay as they are.
    bool anyAxis = false;
    for (int i = 0; i < 3; ++i)
        anyAxis = anyAxis || values[size_t(kSetAxes + i)];
    if (values[size_t(kSetPlot)] && anyAxis)
        m_context->displayFlags |= kDisplayCurve;
    else
        m_context->displayFlags &= ~kDisplayCurve;
}

void CGsensorDlg::controlsChanged() {
    if (!m_windowEnd)
        return; // still being built
    // The averaging window with Advanced Decode.
    const bool on = advanced()->isChecked();
    for (const char* name : {"label4019", "label4020"})
        if (auto* label = findChild<QLabel*>(QLatin1String(name)))
            label->setEnabled(on);
    m_windowEnd->setEnabled(on);
    nMinus()->setEnabled(on);
    nPlus()->setEnabled(on);
    // A model without full-scale entries leaves nothing to store.
    if (okButton() && fullScale()->currentIndex() < 0)
        okButton()->setEnabled(false);
}
