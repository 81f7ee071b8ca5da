#include "plugins/psi5/cVqPSI5Dlg.h"

#include "plugins/psi5/Psi5Settings.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace psi5;

cVqPSI5Dlg::cVqPSI5Dlg(vqplugin::DecodeParams* params, QWidget* parent)
    : Gen2SettingsDlg(params, nullptr, parent) {
    setObjectName(QStringLiteral("cVqPSI5Dlg"));
    setWindowTitle(QStringLiteral("PSI5 Settings"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));

    auto* startup = new QGroupBox(QStringLiteral("Startup"), this);
    auto* sg = new QGridLayout(startup);
    int row = 0;
    auto combo = [&](QGridLayout* g, QWidget* owner, const char* caption, const char* name,
                     const QStringList& items) { return addListRow(g, &row, owner, caption, name, items); };
    m_bitRate = combo(sg, startup, "Bit Rate", "bitRate",
                      {QStringLiteral("125 kbps"), QStringLiteral("189 kbps"), QStringLiteral("Custom")});
    m_dataBits = combo(sg, startup, "# of Data Bits", "dataBits", {});
    m_check = combo(sg, startup, "Error Check", "errorCheck",
                    {QStringLiteral("Even Parity"), QStringLiteral("Odd Parity"), QStringLiteral("CRC-3"),
                     QStringLiteral("None")});
    m_custom = new QLineEdit(startup);
    m_custom->setObjectName(QStringLiteral("customTime"));
    sg->addWidget(new QLabel(QStringLiteral("Custom (ns)"), startup), row, 0);
    sg->addWidget(m_custom, row++, 1);
    QStringList tolerances;
    for (int i = 0; i < 10; ++i)
        tolerances << QString::asprintf("%d%%", 5 + 5 * i);
    m_tolerance = combo(sg, startup, "Tolerance", "tolerance", tolerances);
    m_polarity =
        combo(sg, startup, "Polarity", "polarity", {QStringLiteral("Idle Low"), QStringLiteral("Idle High")});
    m_manchester = combo(sg, startup, "Manchester", "manchester",
                         {QStringLiteral("Normal"), QStringLiteral("Inverted")});
    m_version = combo(sg, startup, "Version", "version",
                      {QStringLiteral("V1.3"), QStringLiteral("V2.0"), QStringLiteral("V2.1"),
                       QStringLiteral("V2.2"), QStringLiteral("V2.3")});

    auto* regions = new QGroupBox(QStringLiteral("Payload Regions"), this);
    auto* rg = new QGridLayout(regions);
    row = 0;
    m_split = new QCheckBox(QStringLiteral("Split into regions"), regions);
    m_split->setObjectName(QStringLiteral("split"));
    rg->addWidget(m_split, row++, 0, 1, 2);
    auto numbers = [](int highest) {
        QStringList l;
        for (int i = 0; i <= highest; ++i)
            l << QString::number(i);
        return l;
    };
    m_regions[0] = combo(rg, regions, "Messaging", "messaging", {QStringLiteral("0"), QStringLiteral("2")});
    m_regions[1] = combo(rg, regions, "Frame Ctrl", "frameCtrl", numbers(4));
    m_regions[2] = combo(rg, regions, "Status", "status", numbers(2));
    m_regions[3] = combo(rg, regions, "Region B", "regionB", numbers(12));
    m_regionA = new QLabel(QStringLiteral("10"), regions);
    m_regionA->setObjectName(QStringLiteral("regionA"));
    rg->addWidget(new QLabel(QStringLiteral("Region A"), regions), row, 0);
    rg->addWidget(m_regionA, row++, 1);

    connect(m_bitRate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { m_custom->setEnabled(i == kRateCustom); });
    connect(m_version, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int v) {
        if (m_loading)
            return;
        int count = shownDataBits();
        if (count <= 0)
            count = 10;
        fillDataBits(v, count);
        updateRegions();
    });
    for (QComboBox* box : {m_dataBits, m_regions[0], m_regions[1], m_regions[2], m_regions[3]})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updateRegions(); });
    connect(m_split, &QCheckBox::clicked, this, [this] { updateRegions(); });

    buildFrame({QStringLiteral("Start"), QStringLiteral("Data"), QStringLiteral("CRC/Parity")},
               {startup, regions});
}

QStringList cVqPSI5Dlg::dataBitList(int version) {
    QStringList l;
    if (version == 0) {
        for (int n : {8, 10, 16, 20, 24})
            l << QString::number(n);
    } else {
        for (int n = 10; n <= 28; ++n)
            l << QString::number(n);
    }
    return l;
}

void cVqPSI5Dlg::fillDataBits(int version, int count) {
    const bool was = m_loading;
    m_loading = true;
    m_dataBits->clear();
    m_dataBits->addItems(dataBitList(version));
    const int i = m_dataBits->findText(QString::number(count));
    m_dataBits->setCurrentIndex(i >= 0 ? i : 0);
    m_loading = was;
}

int cVqPSI5Dlg::shownDataBits() const {
    return m_dataBits->currentText().toInt();
}

void cVqPSI5Dlg::updateRegions() {
    if (m_loading)
        return;
    const bool on = m_split->isChecked();
    for (QComboBox* box : m_regions)
        box->setEnabled(on);
    const int a = shownDataBits() - (m_regions[0]->currentIndex() == 1 ? 2 : 0) -
                  m_regions[1]->currentText().toInt() - m_regions[2]->currentText().toInt() -
                  m_regions[3]->currentText().toInt();
    m_regionA->setText(a < 0 ? QStringLiteral("%1  (exceeds # data bits)").arg(a) : QString::number(a));
}

void cVqPSI5Dlg::writeDefaults() {
    psi5::loadDefaults(params());
}

void cVqPSI5Dlg::loadOwnControls() {
    const vqplugin::DecodeParams* b = params();
    m_loading = true;
    selectIndex(m_bitRate, int(field(b, kBitRate)));
    selectIndex(m_version, int(field(b, kVersion)));
    fillDataBits(m_version->currentIndex(), int(field(b, kDataBits)));
    selectIndex(m_check, int(field(b, kCheck)));
    m_custom->setText(QString::number(b->settingWords[3] > 0 ? b->settingWords[3] : int(kDefaultBitNs)));
    selectIndex(m_tolerance, int(field(b, kTolerance)));
    selectIndex(m_polarity, int(field(b, kPolarity)));
    selectIndex(m_manchester, int(field(b, kManchester)));
    m_split->setChecked(splitOn(b));
    selectIndex(m_regions[0], messagingBits(b) >= 2 ? 1 : 0);
    selectIndex(m_regions[1], frameControlBits(b));
    selectIndex(m_regions[2], statusBits(b));
    selectIndex(m_regions[3], regionBBits(b));
    m_loading = false;
    m_custom->setEnabled(m_bitRate->currentIndex() == kRateCustom);
    updateRegions();
}

void cVqPSI5Dlg::storeOwnControls() {
    vqplugin::DecodeParams* b = params();
    setField(b, kBitRate, chosenIndex(m_bitRate));
    setField(b, kVersion, chosenIndex(m_version));
    setField(b, kDataBits, uint32_t(qMax(0, shownDataBits())));
    setField(b, kCheck, chosenIndex(m_check));
    setField(b, kPolarity, chosenIndex(m_polarity));
    setField(b, kManchester, chosenIndex(m_manchester));
    setField(b, kTolerance, chosenIndex(m_tolerance));
    // 0 decodes at 8000 ns.
    b->settingWords[3] = enteredCount(m_custom);
    setSplit(b, m_split->isChecked());
    setMessaging(b, m_regions[0]->currentIndex() == 1 ? 2 : 0);
    setFrameControl(b, m_regions[1]->currentText().toInt());
    setStatus(b, m_regions[2]->currentText().toInt());
    setRegionB(b, m_regions[3]->currentText().toInt());
}
