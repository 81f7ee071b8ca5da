/*
 * Adds a table of timing windows, a minimum and a maximum in microseconds for each phase, to a
 * dialog whose other controls come from a declared settings table. The chosen model decides where
 * the numbers come from: a built-in model fills the table and locks it, while the custom model
 * leaves it open for editing. Each number has a text box and a spin box that follow each other,
 * and the text box is the one that is read. OK needs every window to be valid, and storing packs
 * each window into one settings word.
 */
#include "plugins/htsensor/HTSensorDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/htsensor/VkHTSensor.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTranslator>

using namespace htsensor;

namespace {
// Caption and control numbers of one window. The numbers end up in the object names, such as
// edit2109 and spin2110.
struct HtWindowRow {
    const char* caption;
    int minEdit, minSpin, maxEdit, maxSpin;
};
// In the order of the settings words.
const HtWindowRow kHtWindowRows[kPhases] = {
    {"Start Low:", 2109, 2110, 2128, 2124},     {"Start High:", 2111, 2112, 2129, 2125},
    {"Echo Low:", 2113, 2114, 2130, 2126},      {"Echo High:", 2115, 2116, 2131, 2127},
    {"Logic 0&1 Low:", 2117, 2078, 2120, 2079}, {"Logic 0 High:", 2097, 2080, 2098, 2081},
    {"Logic 1 High:", 2100, 2084, 2122, 2087},  {"End Low:", 2101, 2085, 2102, 2086},
};
// The rows as the dialog shows them, two a line.
const int kHtShownRows[kPhases] = {kStartLow, kStartHigh, kEchoLow, kEchoHigh,
                                   kZeroHigh, kOneHigh,   kBitLow,  kEndLow};
// A minimum and a maximum share one 32-bit settings word, which leaves 16 bits for each.
constexpr int kHtLargestTime = 65535;

// The number of a window box; -1 for an empty box or one past 16 bits.
int htWindowNumber(const QLineEdit* edit) {
    // toInt() reports failure for an empty text, so an empty box gives -1 and not 0, which is a
    // valid time.
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    return ok && v >= 0 && v <= kHtLargestTime ? v : -1;
}
} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(HTSensorDlg, ":/htsensor/lang/htsensor_")

HTSensorDlg::HTSensorDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredBoxesDlg(context, kSettings, kSettingsLayout, parent, translator(), "HTSensorDlg") {
    setObjectName(QStringLiteral("HTSensorDlg"));
    defaultButton()->setObjectName(QStringLiteral("button18020"));
    QGridLayout* chip = boxGrid(2);
    QWidget* box = chip->parentWidget();
    chip->setHorizontalSpacing(24);
    chip->addWidget(named(new QLabel(QStringLiteral("%"), box), QStringLiteral("label2135")),
                    rowOf(kSetTolerance), 4);
    // The windows between the model's row and the display's, in their tab order.
    QWidget* previous = tolerance();
    // Side 0 is the left half of the table and side 1 the right, with four windows each.
    for (int side = 0; side < 2; ++side) {
        auto* grid = new QGridLayout;
        grid->addWidget(new QLabel(text("Min"), box), 0, 1, 1, 2, Qt::AlignHCenter);
        grid->addWidget(new QLabel(text("Max"), box), 0, 4, 1, 2, Qt::AlignHCenter);
        for (int line = 0; line < 4; ++line) {
            const int row = kHtShownRows[line * 2 + side];
            const HtWindowRow& ids = kHtWindowRows[row];
            grid->addWidget(new QLabel(text(ids.caption), box), line + 1, 0);
            const int editIds[2] = {ids.minEdit, ids.maxEdit}, spinIds[2] = {ids.minSpin, ids.maxSpin};
            for (int m = 0; m < 2; ++m) {
                QLineEdit* edit = named(new QLineEdit(box), QStringLiteral("edit%1").arg(editIds[m]));
                // Lets in digits only, and at most five of them. That still allows 65536 to 99999,
                // which htWindowNumber() turns down.
                edit->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
                edit->setMaxLength(5);
                edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 12);
                QSpinBox* spin = named(new QSpinBox(box), QStringLiteral("spin%1").arg(spinIds[m]));
                spin->setRange(0, kHtLargestTime);
                spin->setGroupSeparatorShown(false);
                // Narrowed to little more than its arrows, since the number is shown in the text
                // box beside it.
                spin->setFixedWidth(20);
                m_edits[row][m] = edit;
                m_spins[row][m] = spin;
                // The minimum takes columns 1 and 2 and the maximum columns 4 and 5, leaving
                // column 3 for "~" and column 6 for the unit.
                grid->addWidget(edit, line + 1, 1 + 3 * m);
                grid->addWidget(spin, line + 1, 2 + 3 * m);
                setTabOrder(previous, edit);
                setTabOrder(edit, spin);
                previous = spin;
                connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), edit,
                        [edit](int value) { edit->setText(QString::number(value)); });
                // The spin box follows typing with its signals blocked; otherwise its own handler
                // would rewrite the text under the cursor, turning a typed "05" into "5". While
                // locked, its range is pinned to the old number and would clamp the new one, so
                // setLocked() updates it instead.
                connect(edit, &QLineEdit::textChanged, this, [this, edit, spin] {
                    const int v = htWindowNumber(edit);
                    if (v >= 0 && !m_locked) {
                        QSignalBlocker block(spin);
                        spin->setValue(v);
                    }
                    refreshControls();
                });
            }
            grid->addWidget(new QLabel(QStringLiteral("~"), box), line + 1, 3);
            grid->addWidget(new QLabel(QStringLiteral("us"), box), line + 1, 6);
        }
        // The left grid spans columns 0 and 1 of the box, the right one columns 2 to 6.
        chip->addLayout(grid, rowOf(kSetTolerance) + 1, side * 2, 1, 2 + side * 3);
    }
    // Closes the tab chain that began at the tolerance list: the last spin box leads on to the
    // unit list.
    setTabOrder(previous, unit());
    connect(model(), QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onModelChanged(); });
    // Showing the record can change the model list, and onModelChanged() would then replace the
    // stored calculation type with the model's own. It does nothing while m_loading is set, so the
    // flag is cleared only after the windows are loaded.
    showRecord();
    loadWindows();
    m_loading = false;
    refreshControls();
}

// The cast is unchecked, so the index must be that of a setting shown as a list.
QComboBox* HTSensorDlg::list(int index) const {
    return static_cast<QComboBox*>(control(index));
}
CColorPicker* HTSensorDlg::colour(int i) const {
    return static_cast<CColorPicker*>(control(kSetColours + i));
}
QComboBox* HTSensorDlg::model() const {
    return list(kSetModel);
}
QComboBox* HTSensorDlg::tolerance() const {
    return list(kSetTolerance);
}
QComboBox* HTSensorDlg::unit() const {
    return list(kSetUnit);
}
QComboBox* HTSensorDlg::calculation() const {
    return list(kSetCalculation);
}
QComboBox* HTSensorDlg::from() const {
    return list(kSetFrom);
}
QComboBox* HTSensorDlg::to() const {
    return list(kSetTo);
}

// The format gives whole digits without a point or exponent, the only form htWindowNumber() can
// read back.
void HTSensorDlg::fillWindows(int model) {
    const HTSensorModel& row = modelRow(model);
    for (int i = 0; i < kPhases; ++i) {
        m_edits[i][0]->setText(QString::asprintf("%.0lf", row.windows[i].min));
        m_edits[i][1]->setText(QString::asprintf("%.0lf", row.windows[i].max));
    }
}

// Call this after the text boxes are filled, because the spin boxes take their numbers from them.
// Locked, a spin box gets a range of just its current number, so its arrows can't move it.
void HTSensorDlg::setLocked(bool locked) {
    m_locked = locked;
    for (int i = 0; i < kPhases; ++i)
        for (int m = 0; m < 2; ++m) {
            m_edits[i][m]->setReadOnly(locked);
            QSpinBox* spin = m_spins[i][m];
            // Changing the range can change the value. An empty text box being locked forces its
            // spin box to 0, and without the blocker that 0 would be written into the text box.
            QSignalBlocker block(spin);
            const int v = htWindowNumber(m_edits[i][m]);
            if (locked)
                spin->setRange(v < 0 ? 0 : v, v < 0 ? 0 : v);
            else
                spin->setRange(0, kHtLargestTime);
            // With no valid number in the text box the spin box keeps the value it has.
            if (v >= 0)
                spin->setValue(v);
        }
}

void HTSensorDlg::loadWindows() {
    if (!m_context)
        return;
    const uint32_t options = uint32_t(m_context->settingWords[kWordOptions]);
    const int model = modelOf(options);
    // Built-in models take their numbers from the model table; the custom words in the settings
    // are not read for them.
    if (model < kModelRows) {
        fillWindows(model);
        setLocked(true);
    } else if (model == kCustomModel) {
        if (options & kSettingsValid) {
            for (int i = 0; i < kPhases; ++i) {
                // Minimum in the low half, maximum in the high half: 0x00500032 gives 50 and 80.
                // The word is unsigned so that a maximum of 32768 or more isn't read as negative.
                const uint32_t word = uint32_t(m_context->settingWords[kWordCustom + i]);
                m_edits[i][0]->setText(QString::number(word & 0xFFFF));
                m_edits[i][1]->setText(QString::number(word >> 16));
            }
        } else {
            // Custom timing that was never stored starts from the numbers of model 0.
            fillWindows(0);
        }
        setLocked(false);
    } else {
        setLocked(false);
    }
}

// Runs when the user picks a model. An index of -1, which Qt gives for no selection, changes
// nothing.
void HTSensorDlg::onModelChanged() {
    if (m_loading)
        return;
    const int model = this->model()->currentIndex();
    if (model >= 0 && model < kModelRows) {
        // Filled before locking, so that the spin boxes are pinned to the new model's numbers and
        // not to the previous ones.
        fillWindows(model);
        calculation()->setCurrentIndex(modelRow(model).calculationType);
        setLocked(true);
    } else if (model == kCustomModel) {
        // The numbers and the calculation type shown stay as the start of
        // the custom timing.
        setLocked(false);
    }
}

// The base class resets the declared controls, and m_loading keeps a model change from being
// handled halfway through. The windows are then set here from model 0, which has to match the
// default model in the settings table.
void HTSensorDlg::onDefault() {
    m_loading = true;
    DeclaredBoxesDlg::onDefault();
    m_loading = false;
    fillWindows(0);
    setLocked(true);
    refreshControls();
}

void HTSensorDlg::controlsChanged() {
    // The last phase's maximum is the last text box the constructor makes, so once it exists the
    // others do too.
    if (!m_edits[kPhases - 1][1] || !okButton())
        return; // still being built
    // Starts from the state the button already has, so this check can only turn OK off. A setting
    // refused elsewhere stays refused even when the windows are valid.
    bool valid = okButton()->isEnabled();
    for (int i = 0; i < kPhases; ++i) {
        const int lo = htWindowNumber(m_edits[i][0]), hi = htWindowNumber(m_edits[i][1]);
        // Equal limits are accepted: 50 to 50 passes, 80 to 50 does not, and an empty or too large
        // number fails as -1.
        valid = valid && lo >= 0 && hi >= 0 && lo <= hi;
    }
    okButton()->setEnabled(valid);
}

// Packs the windows as loadWindows() unpacks them, 50 and 80 becoming 0x00500032, whichever model
// is chosen. It relies on controlsChanged() having kept OK off for invalid numbers: a -1 here
// would set every bit of the word.
void HTSensorDlg::storeHook(const std::vector<int32_t>&) {
    for (int i = 0; i < kPhases; ++i)
        m_context->settingWords[kWordCustom + i] =
            int32_t(uint32_t(htWindowNumber(m_edits[i][0])) | uint32_t(htWindowNumber(m_edits[i][1])) << 16);
}
