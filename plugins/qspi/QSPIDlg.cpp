#include "plugins/qspi/QSPIDlg.h"

#include "plugins/qspi/CQSPIStructuredCfgDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/qspi/QspiFiles.h"
#include "plugins/qspi/VkQSPI.h"
#include "widgets/plugins/CColorPicker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

QSPIDlg::QSPIDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("QSPI Settings"), {2, 5, 4, 0}, parent) {
    std::memset(m_words, 0, sizeof m_words);
    std::memset(m_path, 0, sizeof m_path);
    if (context) {
        for (int i = 0; i < qspi::kWordCount; ++i)
            m_words[i] = uint32_t(context->settingWords[i]);
        qspi::profilePath(context, m_path);
    }
    if (!qspi::isFormatBlockValid(m_words)) {
        char folder[264] = {};
        if (!vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder))
            folder[0] = 0;
        folder[sizeof folder - 1] = 0;
        char text[400] = {}, csv[400] = {};
        qspi::folderFile(folder, "VqQSPI.txt", text, sizeof text);
        qspi::folderFile(folder, qspi::kParamsFileName, csv, sizeof csv);
        m_filesLoaded = qspi::loadFormatFiles(text, csv, m_words);
    }
    std::memcpy(m_loaded, m_words, sizeof m_loaded);

    QGridLayout* cg = channelGroup("Parameter");
    m_cs = named(new QCheckBox(QStringLiteral("CS"), this), QStringLiteral("cs"));
    static const char* const names[10] = {"csChannel", "clkChannel", "d0Channel", "d1Channel", "d2Channel",
                                          "d3Channel", "d4Channel",  "d5Channel", "d6Channel", "d7Channel"};
    static const char* const captions[10] = {"CS", "CLK", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"};
    const int count = context && context->channelCount > 0 ? context->channelCount : 0;
    for (int i = 0; i < 10; ++i) {
        m_channels[i] = named(new QComboBox(this), QLatin1String(names[i]));
        addChannelItems(m_channels[i], context ? context->displayFlags : 0, count);
    }
    m_csPolarity = vqplugin::namedList(this, "csPolarity", {"Low Active", "High Active"});
    cg->addWidget(m_cs, 0, 0);
    cg->addWidget(m_channels[0], 0, 1);
    cg->addWidget(m_csPolarity, 0, 2, 1, 2);
    cg->addWidget(new QLabel(QLatin1String(captions[1]), this), 1, 0);
    cg->addWidget(m_channels[1], 1, 1);
    for (int d = 0; d < 8; ++d) {
        cg->addWidget(new QLabel(QLatin1String(captions[2 + d]), this), 2 + d % 4, d < 4 ? 0 : 2);
        cg->addWidget(m_channels[2 + d], 2 + d % 4, d < 4 ? 1 : 3);
    }
    auto* options = new QGridLayout;
    m_mode = vqplugin::namedList(this, "mode", {"CMD+ADDR", "CMD", "DATA"});
    m_commandOrder = vqplugin::namedList(this, "commandOrder", {"MSB", "LSB"});
    m_dataOrder = vqplugin::namedList(this, "dataOrder", {"MSB", "LSB"});
    m_latch = vqplugin::namedList(this, "latchEdge", {"Rising", "Falling", "Both"});
    m_busWidth = vqplugin::namedList(this, "busWidth", {"1", "2", "4", "8"});
    m_reportColumn = vqplugin::namedList(this, "reportColumn", {"8", "16"});
    const std::pair<const char*, QComboBox*> rows[] = {{"Mode", m_mode},
                                                       {"Significant Bit (D0)", m_dataOrder},
                                                       {"Latch Edge", m_latch},
                                                       {"Bus Width", m_busWidth},
                                                       {"Report Column", m_reportColumn}};
    for (int r = 0; r < 5; ++r) {
        options->addWidget(new QLabel(QLatin1String(rows[r].first), this), r, 0);
        options->addWidget(rows[r].second, r, 1);
    }
    options->addWidget(m_commandOrder, 0, 2);
    m_commandMode = named(new QCheckBox(QStringLiteral("Command Mode"), this), QStringLiteral("commandMode"));
    m_commandMode->hide(); // kept in the words, not offered
    m_left->addLayout(options);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"CMD", "colourCmd", &m_colours[0]},
                   {"Address", "colourAddress", &m_colours[1]},
                   {"Data", "colourData", &m_colours[2]}});
    auto* formats = new QGridLayout;
    auto* group = new QButtonGroup(this);
    m_general =
        named(new QRadioButton(QStringLiteral("General Settings"), this), QStringLiteral("generalSettings"));
    m_image = named(new QRadioButton(QStringLiteral("Image Restoration"), this),
                    QStringLiteral("imageRestoration"));
    m_userDefine =
        named(new QRadioButton(QStringLiteral("User Define Analysis"), this), QStringLiteral("userDefine"));
    for (QRadioButton* b : {m_general, m_image, m_userDefine})
        group->addButton(b);
    m_imageSettings =
        named(new QPushButton(QStringLiteral("Settings"), this), QStringLiteral("imageSettings"));
    m_userSettings = named(new QPushButton(QStringLiteral("Settings"), this), QStringLiteral("userSettings"));
    m_profile = named(new QComboBox(this), QStringLiteral("profile"));
    for (int i = 0; i < qspi::kMaxProfiles; ++i)
        m_profile->addItem(QString::number(i));
    m_profile->hide();
    formats->addWidget(m_general, 0, 0);
    formats->addWidget(m_image, 1, 0);
    formats->addWidget(m_imageSettings, 1, 1);
    formats->addWidget(m_userDefine, 2, 0);
    formats->addWidget(m_userSettings, 2, 1);
    formats->addWidget(m_profile, 3, 1);
    m_right->addLayout(formats);
    endRightColumn();

    connect(m_busWidth, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { updateDataLineLists(); });
    connect(m_cs, &QCheckBox::clicked, this, [this] { applyCsRule(); });
    connect(m_commandMode, &QCheckBox::clicked, this,
            [this] { m_commandOrder->setEnabled(m_commandMode->isChecked()); });
    connect(m_image, &QRadioButton::clicked, this, [this] { onImageRestorationChoice(); });
    connect(m_userDefine, &QRadioButton::clicked, this, [this] { applyFormatChoice(); });
    connect(m_general, &QRadioButton::clicked, this, [this] { onGeneralSettingsChoice(); });
    connect(m_imageSettings, &QPushButton::clicked, this,
            [this] { openEditor(CQSPIStructuredCfgDlg::kImageMode); });
    connect(m_userSettings, &QPushButton::clicked, this,
            [this] { openEditor(CQSPIStructuredCfgDlg::kUserDefineMode); });

    const bool stored =
        context && (uint32_t(context->settingWords[qspi::kRangeWord]) & 0xF8000000u) == 0x08000000u;
    if (stored) {
        showStored();
    } else {
        onDefault();
        if (m_filesLoaded)
            std::memcpy(m_words + qspi::kBlockMagicWord, m_loaded + qspi::kBlockMagicWord,
                        sizeof(uint32_t) * (qspi::kWordCount - qspi::kBlockMagicWord));
    }
    updateDataLineLists();
    onImageRestorationChoice();
    applyFormatChoice();
}

int QSPIDlg::loadDefaults(DecodeDataSetting* context) {
    if (context)
        qspi::writeDefaults(context);
    return 1;
}

int QSPIDlg::busWidth() const {
    return selectedIndex(m_busWidth) & 3;
}

void QSPIDlg::showStored() {
    DecodeDataSetting* c = m_context;
    const int count = c->channelCount > 0 ? c->channelCount : 0;
    for (int i = 0; i < 10; ++i) {
        int ch = c->roleChannels[i] & 0xFFFF;
        if (ch >= count)
            ch = count - 1;
        c->roleChannels[i] = ch < 0 ? 0 : ch;
    }
    const uint32_t range = uint32_t(c->settingWords[qspi::kRangeWord]);
    const uint32_t o = uint32_t(c->settingWords[qspi::kOptionWord]);
    const uint32_t colours = uint32_t(c->settingWords[qspi::kColourWord]);
    const bool cs = (o & qspi::kUseCS) != 0;
    m_channels[0]->setCurrentIndex(c->roleChannels[cs ? 0 : 9]);
    for (int i = 1; i < 10; ++i)
        m_channels[i]->setCurrentIndex(c->roleChannels[cs ? i : i - 1]);
    selectIndex(m_from, int((range >> 16) & 0xF));
    selectIndex(m_to, int((range >> 20) & 0xF));
    selectIndex(m_latch, int(o & 0xF));
    selectIndex(m_busWidth, int((o >> 4) & 0xF));
    selectIndex(m_dataOrder, (o & qspi::kDataLsbFirst) ? 1 : 0);
    selectIndex(m_commandOrder, (o & qspi::kCommandLsbFirst) ? 1 : 0);
    selectIndex(m_csPolarity, (o & qspi::kCsActiveHigh) ? 1 : 0);
    selectIndex(m_reportColumn, (o & qspi::kSixteenColumns) ? 1 : 0);
    selectIndex(m_mode, int((o >> 16) & 0xF));
    selectIndex(m_profile, int((o >> 22) & 0xF));
    for (int i = 0; i < 3; ++i)
        selectIndex(m_colours[i], int((colours >> (4 * i)) & 0xF));
    m_cs->setChecked(cs);
    m_commandMode->setChecked((o & qspi::kCommandMode) != 0);
    const bool image = (o & qspi::kImageRestoration) != 0;
    const bool user = (o & qspi::kUserDefineFormat) != 0 && !image;
    m_image->setChecked(image);
    m_userDefine->setChecked(user);
    m_general->setChecked(!image && !user);
    c->roleCount = (1 << busWidth()) + 1 + (cs ? 1 : 0);
    applyCsRule();
}

void QSPIDlg::updateDataLineLists() {
    const int lines = 1 << busWidth();
    for (int d = 1; d < 8; ++d)
        m_channels[2 + d]->setEnabled(d < lines);
    m_channels[2]->setEnabled(true);
}

void QSPIDlg::applyCsRule() {
    m_channels[0]->setEnabled(m_cs->isChecked());
    m_csPolarity->setEnabled(m_cs->isChecked());
}

QString QSPIDlg::editorFile(int mode) {
    char folder[264] = {};
    if (!vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder))
        folder[0] = 0;
    folder[sizeof folder - 1] = 0;
    char path[400] = {};
    qspi::folderFile(folder, mode == CQSPIStructuredCfgDlg::kImageMode ? "VqQSPI.txt" : qspi::kParamsFileName,
                     path, sizeof path);
    return QString::fromUtf8(path);
}

void QSPIDlg::openEditor(int mode) {
    const bool image = mode == CQSPIStructuredCfgDlg::kImageMode;
    CQSPIStructuredCfgDlg editor(editorFile(mode), mode,
                                 image ? m_image->isChecked() : m_userDefine->isChecked(), m_words,
                                 image ? nullptr : m_path, this);
    if (s_editorHook)
        s_editorHook(&editor);
    else
        editor.exec();
}

void (*QSPIDlg::s_editorHook)(CQSPIStructuredCfgDlg*) = nullptr;

void QSPIDlg::ensureBlock() {
    if (!qspi::isFormatBlockValid(m_words))
        qspi::writeBuiltInBlock(m_words);
}

void QSPIDlg::onImageRestorationChoice() {
    // The three radios share one exclusive group: ticking Image Restoration
    // has already cleared the other two.
    m_imageSettings->setEnabled(m_image->isChecked());
    m_userSettings->setEnabled(m_userDefine->isChecked());
    m_profile->setEnabled(m_userDefine->isChecked());
    if (m_image->isChecked())
        ensureBlock();
}

void QSPIDlg::applyFormatChoice() {
    const bool user = m_userDefine->isChecked();
    if (user) {
        m_cs->setChecked(true);
        selectIndex(m_busWidth, 3);
    }
    m_imageSettings->setEnabled(m_image->isChecked());
    m_userSettings->setEnabled(user);
    m_profile->setEnabled(user);
    for (QWidget* w : std::initializer_list<QWidget*>{m_busWidth, m_dataOrder, m_commandOrder, m_reportColumn,
                                                      m_cs, m_commandMode, m_mode})
        w->setEnabled(!user);
    m_latch->setEnabled(true);
    applyCsRule();
    updateDataLineLists();
    if (user)
        ensureBlock();
}

void QSPIDlg::onGeneralSettingsChoice() {
    m_general->setChecked(true);
    m_imageSettings->setEnabled(false);
    m_userSettings->setEnabled(false);
    m_profile->setEnabled(false);
    applyFormatChoice();
}

void QSPIDlg::onDefault() {
    if (m_context)
        m_context->roleCount = 6;
    for (int i = 0; i < 10; ++i)
        selectIndex(m_channels[i], i);
    selectIndex(m_from, 0);
    selectIndex(m_to, 0);
    selectIndex(m_latch, 0);
    selectIndex(m_busWidth, 2);
    m_cs->setChecked(true);
    m_general->setChecked(true);
    selectIndex(m_profile, 0);
    selectIndex(m_mode, 0);
    selectIndex(m_csPolarity, 0);
    selectIndex(m_reportColumn, 0);
    selectIndex(m_dataOrder, 0);
    selectIndex(m_commandOrder, 0);
    const int colours[3] = {2, 5, 4};
    for (int i = 0; i < 3; ++i)
        selectIndex(m_colours[i], colours[i]);
    m_imageSettings->setEnabled(false);
    m_userSettings->setEnabled(false);
    m_words[qspi::kBlockMagicWord] = 0;
    qspi::writeBuiltInBlock(m_words);
    updateDataLineLists();
    applyCsRule();
    for (QWidget* w : std::initializer_list<QWidget*>{m_busWidth, m_dataOrder, m_commandOrder, m_reportColumn,
                                                      m_cs, m_commandMode, m_mode, m_latch})
        w->setEnabled(true);
    onImageRestorationChoice();
    applyFormatChoice();
}

void QSPIDlg::accept() {
    if (m_image->isChecked() && m_userDefine->isChecked())
        m_userDefine->setChecked(false);
    if (m_userDefine->isChecked())
        m_cs->setChecked(true);
    if (m_context) {
        DecodeDataSetting* c = m_context;
        const bool cs = m_cs->isChecked();
        const int w = busWidth();
        c->roleCount = (1 << w) + 1 + (cs ? 1 : 0);
        for (int i = 0; i < 10; ++i) {
            const int role = cs ? i : (i == 0 ? 9 : i - 1);
            c->roleChannels[role] = selectedIndex(m_channels[i]);
        }
        c->settingWords[qspi::kRangeWord] = int32_t(uint32_t(selectedIndex(m_from)) << 16 |
                                                    uint32_t(selectedIndex(m_to)) << 20 | 0x08000000u);
        const uint32_t o =
            uint32_t(selectedIndex(m_latch)) | uint32_t(w) << 4 | uint32_t(selectedIndex(m_dataOrder)) << 8 |
            uint32_t(cs) << 9 | uint32_t(selectedIndex(m_csPolarity)) << 10 |
            uint32_t(selectedIndex(m_reportColumn)) << 11 | uint32_t(m_commandMode->isChecked()) << 12 |
            uint32_t(selectedIndex(m_commandOrder)) << 13 | uint32_t(selectedIndex(m_mode)) << 16 |
            uint32_t(m_image->isChecked()) << 20 | uint32_t(m_userDefine->isChecked()) << 21 |
            uint32_t(selectedIndex(m_profile)) << 22;
        c->settingWords[qspi::kOptionWord] = int32_t(o);
        c->settingWords[qspi::kColourWord] =
            int32_t(uint32_t(selectedIndex(m_colours[0])) | uint32_t(selectedIndex(m_colours[1])) << 4 |
                    uint32_t(selectedIndex(m_colours[2])) << 8);
        for (int i = qspi::kBlockMagicWord; i < qspi::kWordCount; ++i)
            c->settingWords[i] = int32_t(m_words[i]);
        qspi::setProfilePath(c, m_path);
        c->settingsFlags |= 1;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
