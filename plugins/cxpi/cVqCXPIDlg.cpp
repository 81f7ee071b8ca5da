#include "plugins/cxpi/cVqCXPIDlg.h"

#include "plugins/cxpi/CxpiSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace cxpi;

VQ_PLUGIN_DIALOG_TRANSLATOR(cVqCXPIDlg, ":/cxpi/lang/cxpi_")

cVqCXPIDlg::cVqCXPIDlg(vqplugin::DecodeParams* params, QWidget* parent)
    : Gen2SettingsDlg(params, translator(), parent) {
    setObjectName(QStringLiteral("cVqCXPIDlg"));
    setWindowTitle(text("CXPI Settings"));

    auto* startup = new QGroupBox(text("Startup"), this);
    auto* sg = new QGridLayout(startup);
    int row = 0;
    auto combo = [&](const char* caption, const char* name, const QStringList& items) {
        return addListRow(sg, &row, startup, caption, name, items);
    };
    m_bitRate = combo("Bit Rate", "bitRate",
                      {QStringLiteral("20 kbps"), QStringLiteral("19.2 kbps"), QStringLiteral("10 kbps"),
                       QStringLiteral("9.6 kbps"), QStringLiteral("4.8 kbps"), QStringLiteral("2.4 kbps"),
                       text("Custom"), text("Auto")});
    m_custom = new QLineEdit(startup);
    m_custom->setObjectName(QStringLiteral("customRate"));
    sg->addWidget(new QLabel(QStringLiteral("Custom (bps)"), startup), row, 0);
    sg->addWidget(m_custom, row++, 1);
    m_encoding = combo("Encoding", "encoding", {QStringLiteral("PWM"), QStringLiteral("NRZ")});
    m_polarity = combo("Polarity", "polarity", {text("Idle High (Recessive)"), text("Idle Low (Inverted)")});
    QStringList points, tolerances;
    for (int i = 0; i < 7; ++i)
        points << QString::asprintf("%d%%", 20 + 10 * i);
    for (int i = 0; i < 10; ++i)
        tolerances << QString::asprintf("%d%%", 5 + 5 * i);
    m_samplePoint = combo("Sample Point", "samplePoint", points);
    m_tolerance = combo("Tolerance", "tolerance", tolerances);
    m_crc8 =
        combo("CRC-8", "crc8",
              {QStringLiteral("0x2F, init 0xFF (AUTOSAR)"), QStringLiteral("0x1D, init 0xFF (SAE J1850)"),
               QStringLiteral("0x07, init 0x00"), QStringLiteral("0x31, init 0x00 (Maxim)"),
               QStringLiteral("0x4D, init 0x00 (Koopman)"), text("None")});
    m_crc16 = combo("CRC-16", "crc16",
                    {QStringLiteral("CCITT 0x1021, init 0x0000"), QStringLiteral("CCITT 0x1021, init 0xFFFF"),
                     text("None")});
    m_ptype = new QCheckBox(QStringLiteral("Detect PTYPE (0x80)"), startup);
    m_ptype->setObjectName(QStringLiteral("detectPtype"));
    m_counter = new QCheckBox(QStringLiteral("Check Counter (CT) sequence"), startup);
    m_counter->setObjectName(QStringLiteral("checkCounter"));
    sg->addWidget(m_ptype, row++, 0, 1, 2);
    sg->addWidget(m_counter, row++, 0, 1, 2);
    connect(m_bitRate, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updateCustom(); });

    auto* report = new QGroupBox(text("Report"), this);
    auto* rg = new QGridLayout(report);
    m_columns = new QComboBox(report);
    m_columns->setObjectName(QStringLiteral("dataColumns"));
    m_columns->addItems({text("8 Columns"), text("16 Columns")});
    rg->addWidget(new QLabel(QStringLiteral("Data Column"), report), 0, 0);
    rg->addWidget(m_columns, 0, 1);

    buildFrame(
        {QStringLiteral("ID"), QStringLiteral("DLC/NM/CT"), QStringLiteral("Data"), QStringLiteral("Error")},
        {startup, report});
}

void cVqCXPIDlg::writeDefaults() {
    cxpi::loadDefaults(params());
}

void cVqCXPIDlg::loadOwnControls() {
    const vqplugin::DecodeParams* b = params();
    selectIndex(m_bitRate, int(field(b, kBitRate)));
    m_custom->setText(QString::number(cxpi::customRate(b)));
    selectIndex(m_encoding, int(field(b, kEncoding)));
    selectIndex(m_polarity, int(field(b, kPolarity)));
    selectIndex(m_samplePoint, int(field(b, kSamplePoint)));
    selectIndex(m_tolerance, int(field(b, kTolerance)));
    selectIndex(m_crc8, int(field(b, kCrc8)));
    selectIndex(m_crc16, int(field(b, kCrc16)));
    m_ptype->setChecked(field(b, kDetectPtype) != 0);
    m_counter->setChecked(field(b, kCheckCounter) != 0);
    selectIndex(m_columns, int(field(b, kDataColumns)));
    updateCustom();
}

void cVqCXPIDlg::storeOwnControls() {
    vqplugin::DecodeParams* b = params();
    setField(b, kBitRate, chosenIndex(m_bitRate));
    setField(b, kEncoding, chosenIndex(m_encoding));
    setField(b, kPolarity, chosenIndex(m_polarity));
    setField(b, kSamplePoint, chosenIndex(m_samplePoint));
    setField(b, kTolerance, chosenIndex(m_tolerance));
    setField(b, kCrc8, chosenIndex(m_crc8));
    setField(b, kCrc16, chosenIndex(m_crc16));
    setField(b, kDetectPtype, m_ptype->isChecked() ? 1 : 0);
    setField(b, kCheckCounter, m_counter->isChecked() ? 1 : 0);
    setField(b, kDataColumns, chosenIndex(m_columns));
    // 0 decodes at 20000 bps.
    b->settingWords[3] = enteredCount(m_custom);
}

void cVqCXPIDlg::updateCustom() {
    m_custom->setEnabled(m_bitRate->currentIndex() == kRateCustom);
}
