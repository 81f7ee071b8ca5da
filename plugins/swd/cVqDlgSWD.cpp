/*
 * Builds the SWD settings dialog: channels, AP startup values, bit order, colours and two tabbed
 * pages, one for the AP type and one for the register filter. Most controls travel between screen
 * and stored settings through m_values, while the register filter is carried by hand in m_mask.
 * That mask holds an AP type in bits 0-1 and one tick per list row from bit 2 up, so ticks are
 * tied to the AP type they were made for. Switching tabs moves the mask into and out of the filter
 * page, and accept() collects it a last time before storing.
 */
#include "plugins/swd/cVqDlgSWD.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/protocols/swd/SwdRegisters.h"
#include "plugins/swd/VkSWD.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/foundation/Named.h"
#include "widgets/plugins/DeclaredBinding.h"
#include "engine/plugins/SettingsDeclaration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Colour pickers in dialog order (the kind each one colours is the declaration's).
struct SwdColourRow {
    const char* caption;
    const char* name;
};
// The row count matches the fixed 10 in the dialog constructor's loop, which uses one index for
// this table and for m_colours.
const SwdColourRow kSwdColourRows[10] = {
    {"Start", "colourStart"},   {"DP / AP", "colourSelect"}, {"RnW", "colourMode"},  {"Addr", "colourAddr"},
    {"Parity", "colourParity"}, {"Stop", "colourStop"},      {"Park", "colourPark"}, {"ACK", "colourAck"},
    {"Data", "colourData"},     {"Turn", "colourTurn"}};

} // namespace

CSWDAPSetting::CSWDAPSetting(QWidget* parent) : QWidget(parent) {
    auto* top = new QVBoxLayout(this);
    auto* radios = new QHBoxLayout;
    m_memAp = named(new QRadioButton(QStringLiteral("MEM-AP"), this), "memAp");
    m_jtagAp = named(new QRadioButton(QStringLiteral("JTAG-AP"), this), "jtagAp");
    m_other = named(new QRadioButton(QStringLiteral("Other"), this), "otherAp");
    for (QRadioButton* r : {m_memAp, m_jtagAp, m_other}) {
        radios->addWidget(r);
        // Changing the choice toggles two buttons, so applyRules runs twice; it only reads the
        // current state, so the repeat does no harm.
        connect(r, &QRadioButton::toggled, this, [this] { applyRules(); });
    }
    top->addLayout(radios);
    m_apBits = named(new QCheckBox(QStringLiteral("Show AP Reg bit assignments"), this), "apBits");
    top->addWidget(m_apBits);
    auto* group = new QGroupBox(QStringLiteral("MEM AP Startup"), this);
    auto* grid = new QGridLayout(group);
    m_lanes = named(new QCheckBox(QStringLiteral("Endian"), group), "byteLanes");
    m_endian = vqplugin::namedList(group, "endian", {"Big", "Little"});
    m_tarLabel = new QLabel(QStringLiteral("TAR Auto-Inc"), group);
    m_tar = vqplugin::namedList(group, "tarAutoInc", {"Off", "Single", "Packed"});
    m_sizeLabel = new QLabel(QStringLiteral("Access Size"), group);
    m_size = vqplugin::namedList(group, "accessSize", {"8 Bits", "16 Bits", "32 Bits"});
    grid->addWidget(m_lanes, 0, 0);
    grid->addWidget(m_endian, 0, 1);
    grid->addWidget(m_tarLabel, 1, 0);
    grid->addWidget(m_tar, 1, 1);
    grid->addWidget(m_sizeLabel, 2, 0);
    grid->addWidget(m_size, 2, 1);
    top->addWidget(group);
    top->addStretch();
    connect(m_apBits, &QCheckBox::toggled, this, [this] { applyRules(); });
    connect(m_lanes, &QCheckBox::toggled, this, [this] { applyRules(); });
    // Checked last because this fires toggled and so applyRules, which touches every control
    // created above.
    m_other->setChecked(true);
}

int CSWDAPSetting::apType() const {
    return m_memAp->isChecked() ? swd::kMemAp : m_jtagAp->isChecked() ? swd::kJtagAp : swd::kOtherAp;
}

// Any type other than MEM-AP or JTAG-AP selects Other. The rules are applied explicitly because
// setChecked emits no toggled signal when the button is already checked.
void CSWDAPSetting::setApType(int type) {
    (type == swd::kMemAp ? m_memAp : type == swd::kJtagAp ? m_jtagAp : m_other)->setChecked(true);
    applyRules();
}

// Enables controls from the current state alone, so it can be called at any time once the page is
// built. The bit assignment box needs a type other than Other; the startup group also needs that
// box ticked and MEM-AP chosen; the endian list further needs its own check box. Disabled controls
// keep their values.
void CSWDAPSetting::applyRules() {
    m_apBits->setEnabled(!m_other->isChecked());
    const bool mem = m_apBits->isChecked() && m_memAp->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(m_lanes), static_cast<QWidget*>(m_tar), static_cast<QWidget*>(m_size),
          static_cast<QWidget*>(m_tarLabel), static_cast<QWidget*>(m_sizeLabel)})
        w->setEnabled(mem);
    m_endian->setEnabled(mem && m_lanes->isChecked());
}

CSWDFilter::CSWDFilter(QWidget* parent) : QWidget(parent) {
    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Register Display List"), this);
    m_list = named(new QListWidget(this), "registerList");
    top->addWidget(title);
    top->addWidget(m_list);
}

// Splits the packed mask without touching the list; rebuild() must follow for the rows to show it.
// For example 0x16 gives type 2 and checks 0b101, which ticks rows 0 and 2 if apType is 2 as well.
void CSWDFilter::setMask(uint32_t mask, int apType) {
    m_checks = mask >> 2;
    m_checksType = int(mask & 3);
    m_apType = apType;
}

// Row order defines the bit order of m_checks: DP registers first, then those of the current AP
// type. Reordering either table changes what a stored mask means.
void CSWDFilter::rebuild() {
    m_list->clear();
    QStringList names;
    for (const swd::Register& r : swd::kDpRegisters)
        names << QStringLiteral("DP - %1").arg(QLatin1String(r.name));
    int count = 0;
    const swd::Register* table = swd::apRegisters(m_apType, &count);
    if (!table)
        names << QStringLiteral("AP - Reserved");
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("AP - %1").arg(QLatin1String(table[i].name));
    // Ticks made for another AP type would land on the wrong registers, so they are dropped and
    // every row starts ticked, the DP rows included.
    const bool fresh = m_apType != m_checksType;
    if (fresh) {
        m_checks = ~0u;
        m_checksType = m_apType;
    }
    for (int i = 0; i < names.size(); ++i) {
        auto* item = new QListWidgetItem(names[i], m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState((m_checks >> i) & 1 ? Qt::Checked : Qt::Unchecked);
    }
    m_itemCount = names.size();
}

void CSWDFilter::readBack() {
    // The list has not been built yet, so the checks from setMask stay as they are.
    if (m_itemCount == 0)
        return;
    uint32_t checks = m_checks & ~((1u << m_itemCount) - 1); // bits past the list stay as they were
    for (int i = 0; i < m_list->count() && i < 30; ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            checks |= 1u << i;
    m_checks = checks;
}

// Packs type and checks into 21 bits, so rows 0 to 18 fit. Type 2 with everything ticked gives
// 0x1FFFFE. Returns false and leaves *out alone until rebuild() has run, which lets the caller
// keep the mask it already has.
bool CSWDFilter::mask(uint32_t* out) const {
    if (m_itemCount == 0)
        return false;
    *out = (uint32_t(m_checksType) + 4 * m_checks) & swd::kAllRegisters;
    return true;
}

cVqDlgSWD::cVqDlgSWD(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("SWD Parameter Settings"), {0, 1, 2, 3}, parent),
      m_values(swd::kSettings, context) {
    QGridLayout* cg = channelGroup("Parameter Settings");
    addChannelRow(cg, 0, "SWDCLK", "clockChannel", "clockLabel", &m_clock, &m_clockLabel);
    addChannelRow(cg, 1, "SWDIO", "dataChannel", "dataLabel", &m_data, &m_dataLabel);
    m_glitchBox = named(new QCheckBox(QStringLiteral("Enable Glitch Filter"), this), "glitchFilter");
    m_left->addWidget(m_glitchBox);

    auto* select = new QGroupBox(QStringLiteral("AP Select Reg Startup"), this);
    auto* sg = new QGridLayout(select);
    m_bankKnown = named(new QCheckBox(select), "bankKnown");
    m_bank = named(new QSpinBox(select), "bank");
    m_bank->setRange(0, 15);
    m_bankLabel = named(new QLabel(select), "bankLabel");
    m_ctrlSel = named(new QSpinBox(select), "ctrlSel");
    m_ctrlSel->setRange(0, 1);
    m_ctrlSelLabel = named(new QLabel(select), "ctrlSelLabel");
    sg->addWidget(m_bankKnown, 0, 0);
    sg->addWidget(m_bankLabel, 0, 1);
    sg->addWidget(m_bank, 0, 2);
    sg->addWidget(m_ctrlSelLabel, 1, 1);
    sg->addWidget(m_ctrlSel, 1, 2);
    m_left->addWidget(select);
    connect(m_bankKnown, &QCheckBox::toggled, this, [this](bool on) {
        m_bank->setEnabled(on);
        m_bankLabel->setEnabled(on);
    });
    connect(m_bank, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { refreshTexts(); });
    connect(m_ctrlSel, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { refreshTexts(); });

    addRadioPair(m_left, "Bit Order", {"LSB First", "lsbFirst", &m_lsb}, {"MSB First", "msbFirst", &m_msb},
                 true);
    m_dpBits = named(new QCheckBox(QStringLiteral("Show DP Reg bit assignments"), this), "dpBits");
    m_left->addWidget(m_dpBits);

    // The colours under the parameters, the pages over the range: the two
    // columns stay near one height.
    // Ten pickers in two columns of five.
    QGridLayout* colours = addColourGrid(m_left);
    for (int i = 0; i < 10; ++i) {
        m_colours[i] = vqplugin::namedColourPicker(this, kSwdColourRows[i].name);
        // Index 7 (ACK) goes to row 2, with its caption in column 2 and its picker in column 3.
        colours->addWidget(new QLabel(QLatin1String(kSwdColourRows[i].caption), this), i % 5, 2 * (i / 5));
        colours->addWidget(m_colours[i], i % 5, 2 * (i / 5) + 1);
    }

    m_tabs = named(new QTabWidget(this), "pages");
    m_apPage = new CSWDAPSetting(m_tabs);
    m_filterPage = new CSWDFilter(m_tabs);
    m_tabs->addTab(m_apPage, QStringLiteral("AP Setting"));
    m_tabs->addTab(m_filterPage, QStringLiteral("Filter Setting"));
    m_right->addWidget(m_tabs);
    endRightColumn();

    // Needs the controls and both pages to exist, and must come before load or onDefault, which
    // fill the controls through m_values.
    vqplugin::bindNamedControls(m_values, this, m_from, m_to, {});
    setChannelRange(m_clock, m_data);
    if (vqplugin::hasStoredSettings(swd::kSettings, m_context))
        load(m_context);
    else
        onDefault();
    // Connected last, so the currentChanged emitted when the first tab is added does not reach
    // onTab.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { onTab(index); });
}

void cVqDlgSWD::refreshTexts() {
    m_bankLabel->setText(QStringLiteral("Bank %1").arg(qMin(m_bank->value(), 15)));
    m_ctrlSelLabel->setText(QStringLiteral("CtrlSel %1").arg(qMin(m_ctrlSel->value(), 1)));
    updateChannelLabel(m_clock, m_clockLabel);
    updateChannelLabel(m_data, m_dataLabel);
}

void cVqDlgSWD::load(const DecodeDataSetting* c) {
    vqplugin::showStoredValues(m_values, c);
    m_seenApType = m_apPage->apType();
    m_apPage->applyRules();
    // The mask is stored as its low 20 bits and a separate bit 20; 0xFFFFF and 1 join to 0x1FFFFF.
    m_mask = uint32_t(vqplugin::readSetting(swd::kSettings.settings[swd::kRowFilterMask], c)) |
             uint32_t(vqplugin::readSetting(swd::kSettings.settings[swd::kRowFilterMaskTop], c)) << 20;
    m_filterPage->setMask(m_mask, m_seenApType);
    // Set directly as well as by the toggled handler, which stays silent when the stored state
    // equals the one already shown.
    m_bank->setEnabled(m_bankKnown->isChecked());
    m_bankLabel->setEnabled(m_bankKnown->isChecked());
    refreshTexts();
}

void cVqDlgSWD::onDefault() {
    // The glitch filter keeps what it shows.
    vqplugin::showDefaultsBut(m_values, {m_glitchBox});
    refreshTexts();
    m_apPage->applyRules();
    m_seenApType = m_apPage->apType();
    m_mask = swd::kAllRegisters;
    // The type bits of this mask are 3 and all its check bits are set, so the list comes up fully
    // ticked.
    m_filterPage->setMask(m_mask, m_seenApType);
    m_filterPage->rebuild();
    m_bank->setEnabled(false);
    m_bankLabel->setEnabled(false);
}

// Entering the filter page rebuilds its list for the AP type chosen now, which may have changed on
// the other page. Leaving it saves the ticks to m_mask before the next visit overwrites them
// through setMask.
void cVqDlgSWD::onTab(int index) {
    if (index == 1) {
        m_seenApType = m_apPage->apType();
        m_filterPage->setMask(m_mask, m_seenApType);
        m_filterPage->rebuild();
    } else {
        m_filterPage->readBack();
        uint32_t mask;
        if (m_filterPage->mask(&mask))
            m_mask = mask;
    }
}

void cVqDlgSWD::accept() {
    if (m_context) {
        // Pressing OK on the filter page causes no tab change, so the ticks still have to be read
        // from the list here.
        if (m_tabs->currentIndex() == 1)
            m_filterPage->readBack();
        uint32_t mask;
        if (m_filterPage->mask(&mask))
            m_mask = mask;
        // m_seenApType is the type the mask was last loaded or shown for. If the user changed it
        // afterwards without opening the filter page again, the old ticks do not apply.
        if (m_apPage->apType() != m_seenApType)
            m_mask = swd::kAllRegisters; // the checks belong to another AP's registers
        std::vector<int32_t> values = m_values.shownValues();
        // These two entries are overwritten because the filter has its own path through m_mask;
        // the indices rely on shownValues() following the order of kSettings.
        values[swd::kRowFilterMask] = int32_t(m_mask & 0xFFFFF);
        values[swd::kRowFilterMaskTop] = int32_t((m_mask >> 20) & 1);
        m_values.store(values);
    }
    QDialog::accept();
}
