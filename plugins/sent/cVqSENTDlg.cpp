#include "plugins/sent/cVqSENTDlg.h"

#include "plugins/sent/SentSettings.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

using namespace sent;

VQ_PLUGIN_DIALOG_TRANSLATOR(cVqSENTDlg, ":/sent/lang/sent_")

cVqSENTDlg::cVqSENTDlg(vqplugin::DecodeParams* params, QWidget* parent)
    : Gen2SettingsDlg(params, translator(), parent) {
    setObjectName(QStringLiteral("cVqSENTDlg"));
    setWindowTitle(text("SENT Ver. 2010/2016 Settings"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));

    auto* startup = new QGroupBox(text("Startup"), this);
    auto* sg = new QGridLayout(startup);
    int row = 0;
    auto combo = [&](const char* caption, const char* name, const QStringList& items) {
        return addListRow(sg, &row, startup, caption, name, items);
    };
    QStringList ticks, tolerances, counts;
    for (int tenths : kTickTenths)
        ticks << (tenths % 10 ? QString::asprintf("%d.%d us", tenths / 10, tenths % 10)
                              : QString::asprintf("%d us", tenths / 10));
    for (int i = 0; i < kToleranceCount; ++i)
        tolerances << QString::asprintf("%d %%", 5 + 5 * i);
    for (int i = 1; i <= 8; ++i)
        counts << QString::number(i);
    m_tick = combo("Clock Tick", "clockTick", ticks);
    m_tolerance = combo("Tolerance", "tolerance", tolerances);
    m_nibbles = combo("# of Nibbles", "nibbles", counts);
    m_polarity = combo("Polarity", "polarity", {text("Idle Low"), text("Idle High")});
    m_version = combo("SENT Version", "version", {QStringLiteral("2008"), QStringLiteral("2010/2016")});
    m_pause = combo("Pause", "pause", {text("OFF"), text("ON")});
    m_message =
        combo("Message", "message", {text("Fast Channel"), text("Short Serial"), text("Enhanced Serial")});
    m_crc = combo("CRC", "crc", {text("Legacy"), text("Recommended")});
    connect(m_version, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { versionChanged(); });

    buildFrame({text("Sync Width"), text("S / C"), text("ID"), text("CRC"), text("Data"), text("Pause")},
               {startup});

    // The frame's shared captions in this dialog's words.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == text("Configuration Channel"))
            l->setText(text("SENT Channel"));
    rangeFrom()->setItemText(0, text("Buffer Head"));
    rangeTo()->setItemText(0, text("Buffer Tail"));
    rangeFrom()->setItemText(1, QStringLiteral("Cursor Trigger(T)"));
    rangeTo()->setItemText(1, QStringLiteral("Cursor Trigger(T)"));
}

void cVqSENTDlg::versionChanged() {
    const bool v2010 = m_version->currentIndex() == kVersion2010;
    m_pause->setEnabled(v2010);
    m_crc->setEnabled(v2010);
    if (!v2010)
        m_pause->setCurrentIndex(0);
}

void cVqSENTDlg::writeDefaults() {
    sent::loadDefaults(params());
}

void cVqSENTDlg::loadOwnControls() {
    const vqplugin::DecodeParams* b = params();
    selectIndex(m_tick, tickIndex(b));
    selectIndex(m_tolerance, toleranceIndex(b));
    selectIndex(m_nibbles, dataNibbles(b) - 1);
    selectIndex(m_polarity, int(field(b, kPolarity)));
    selectIndex(m_version, int(field(b, kVersion)));
    selectIndex(m_pause, int(field(b, kPause)));
    selectIndex(m_message, messageKind(b));
    selectIndex(m_crc, int(field(b, kCrcVariant)));
    versionChanged();
}

void cVqSENTDlg::storeOwnControls() {
    vqplugin::DecodeParams* b = params();
    setField(b, kTick, chosenIndex(m_tick));
    setField(b, kTolerance, chosenIndex(m_tolerance));
    setField(b, kNibbles, chosenIndex(m_nibbles));
    setField(b, kPolarity, chosenIndex(m_polarity));
    setField(b, kVersion, chosenIndex(m_version));
    setField(b, kPause, chosenIndex(m_pause));
    setField(b, kMessage, chosenIndex(m_message));
    setField(b, kCrcVariant, chosenIndex(m_crc));
}
