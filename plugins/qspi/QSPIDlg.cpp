/*
 * Shows one DecodeDataSetting in widgets, keeps the format words and the profile path as private
 * copies, and writes both back when accept runs. The constructor fills the copies, builds the
 * rows, takes either showStored or onDefault, and ends with the enable rules, which depend on the
 * values then shown. Plain settings travel through m_values, while the ten channel lists are moved
 * by hand because their role numbers shift with CS. The format radios decide which controls are
 * open, and openEditor lends m_words to the editor, so an edited block stays in the dialog until
 * OK.
 */
#include "plugins/qspi/QSPIDlg.h"

#include "plugins/qspi/CQSPIStructuredCfgDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/qspi/QspiFiles.h"
#include "plugins/qspi/VkQSPI.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DeclaredBinding.h"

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

namespace {

// An unknown name yields the first row instead of null, so the callers use the result untested; a
// misspelt name would show that row's label and choices.
const vqplugin::Setting& qspiRow(const char* name) {
    for (int i = 0; i < qspi::kSettings.count; ++i)
        if (qspi::kSettings.settings[i].name && qstrcmp(qspi::kSettings.settings[i].name, name) == 0)
            return qspi::kSettings.settings[i];
    return qspi::kSettings.settings[0];
}

// The list that role `role`'s channel shows in: CS first when CS is used,
// else at the end.
int qspiChannelList(int role, bool cs) {
    // With CS on, role and list numbers agree. With CS off the other roles move down by one: role
    // 0 uses list 1 (CLK), role 1 list 2 (D0), role 8 list 9 (D7), and role 9 takes the idle CS
    // list 0. Every list still serves exactly one role, so showStored and accept can share this
    // mapping in opposite directions.
    return cs ? role : (role == 9 ? 0 : role + 1);
}

} // namespace

// The settings name also becomes the object name, and the constructor later reads it back to find
// the row's label, so it must match the name in kSettings.
QComboBox* QSPIDlg::list(const char* name) {
    auto* c = named(new QComboBox(this), QLatin1String(name));
    const vqplugin::Setting& s = qspiRow(name);
    for (int k = 0; k < s.choiceCount; ++k)
        c->addItem(QString::fromUtf8(s.choices[k].text));
    return c;
}

QSPIDlg::QSPIDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QString::fromUtf8(qspi::kSettings.title), qspi::kSettings.iconColours, parent),
      m_values(qspi::kSettings, context) {
    // Without a context both copies stay zeroed, so the block test below and the editor never see
    // undefined memory.
    std::memset(m_words, 0, sizeof m_words);
    std::memset(m_path, 0, sizeof m_path);
    if (context) {
        for (int i = 0; i < qspi::kWordCount; ++i)
            m_words[i] = uint32_t(context->settingWords[i]);
        qspi::profilePath(context, m_path);
    }
    // The files are read only when the context brought no valid block, so a stored block takes
    // precedence over them.
    if (!qspi::isFormatBlockValid(m_words)) {
        char folder[264] = {};
        if (!vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder))
            folder[0] = 0;
        // The last byte is forced to zero so that the folder text ends inside the buffer whatever
        // the call wrote.
        folder[sizeof folder - 1] = 0;
        char text[400] = {}, csv[400] = {};
        qspi::folderFile(folder, "VqQSPI.txt", text, sizeof text);
        qspi::folderFile(folder, qspi::kParamsFileName, csv, sizeof csv);
        m_filesLoaded = qspi::loadFormatFiles(text, csv, m_words);
    }
    // This snapshot is needed because onDefault, which may run further down, overwrites the block
    // in m_words.
    std::memcpy(m_loaded, m_words, sizeof m_loaded);

    QGridLayout* cg = channelGroup(qspi::kSettings.channelHeading);
    m_cs = named(new QCheckBox(QString::fromUtf8(qspiRow("cs").label), this), QStringLiteral("cs"));
    const int count = context && context->channelCount > 0 ? context->channelCount : 0;
    for (int i = 0; i < 10; ++i) {
        m_channels[i] = named(new QComboBox(this),
                              QLatin1String(qspi::kSettings.settings[qspi::kRowFirstChannel + i].name));
        addChannelItems(m_channels[i], context ? context->displayFlags : 0, count);
    }
    const auto caption = [this](int i) {
        return new QLabel(QString::fromUtf8(qspi::kSettings.settings[qspi::kRowFirstChannel + i].label), this);
    };
    m_csPolarity = list("csPolarity");
    cg->addWidget(m_cs, 0, 0);
    cg->addWidget(m_channels[0], 0, 1);
    cg->addWidget(m_csPolarity, 0, 2, 1, 2);
    cg->addWidget(caption(1), 1, 0);
    cg->addWidget(m_channels[1], 1, 1);
    // D0 to D3 fill grid rows 2 to 5 on the left and D4 to D7 the same rows on the right; D5, for
    // instance, lands in row 3, columns 2 and 3.
    for (int d = 0; d < 8; ++d) {
        cg->addWidget(caption(2 + d), 2 + d % 4, d < 4 ? 0 : 2);
        cg->addWidget(m_channels[2 + d], 2 + d % 4, d < 4 ? 1 : 3);
    }
    auto* options = new QGridLayout;
    m_mode = list("mode");
    m_commandOrder = list("commandOrder");
    m_dataOrder = list("dataOrder");
    m_latch = list("latchEdge");
    m_busWidth = list("busWidth");
    m_reportColumn = list("reportColumn");
    const QComboBox* const rows[] = {m_mode, m_dataOrder, m_latch, m_busWidth, m_reportColumn};
    for (int r = 0; r < 5; ++r) {
        const char* label = qspiRow(rows[r]->objectName().toLatin1().constData()).label;
        options->addWidget(new QLabel(QString::fromUtf8(label), this), r, 0);
        options->addWidget(const_cast<QComboBox*>(rows[r]), r, 1);
    }
    options->addWidget(m_commandOrder, 0, 2);
    m_commandMode =
        named(new QCheckBox(QString::fromUtf8(qspiRow("commandMode").label), this), QStringLiteral("commandMode"));
    m_commandMode->hide(); // kept in the words, not offered
    m_left->addLayout(options);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"CMD", "colourCmd", &m_colours[0]},
                   {"Address", "colourAddress", &m_colours[1]},
                   {"Data", "colourData", &m_colours[2]}});
    auto* formats = new QGridLayout;
    auto* group = new QButtonGroup(this);
    QRadioButton* formatButtons[3];
    const vqplugin::Setting& format = qspi::kSettings.settings[qspi::kRowFormat];
    for (int k = 0; k < 3; ++k)
        formatButtons[k] = named(new QRadioButton(QString::fromUtf8(format.choices[k].text), this),
                                 QLatin1String(format.choices[k].name));
    m_general = formatButtons[0];
    m_image = formatButtons[1];
    m_userDefine = formatButtons[2];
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
    // The channel rows follow CS (showStored, accept).
    vqplugin::bindNamedControls(m_values, this, m_from, m_to, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});

    // currentIndexChanged also fires when code changes the width, so the data lists follow by
    // themselves. The clicked signals below do not fire on setChecked, so code that ticks CS or a
    // format has to call the matching rule itself.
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

    if (vqplugin::hasStoredSettings(qspi::kSettings, context)) {
        showStored();
    } else {
        onDefault();
        // onDefault has just put the built-in block into m_words; a block read from the files is
        // put back over it here. The words before kBlockMagicWord are left alone.
        if (m_filesLoaded)
            std::memcpy(m_words + qspi::kBlockMagicWord, m_loaded + qspi::kBlockMagicWord,
                        sizeof(uint32_t) * (qspi::kWordCount - qspi::kBlockMagicWord));
    }
    // These run after either branch because neither setting a radio nor ticking a box from code
    // triggers the clicked handlers. applyFormatChoice goes last since a user-defined format
    // forces CS and the bus width.
    updateDataLineLists();
    onImageRestorationChoice();
    applyFormatChoice();
}

int QSPIDlg::busWidth() const {
    // The mask keeps the index in 0..3, so 1 << busWidth() gives 1, 2, 4 or 8 data lines.
    return selectedIndex(m_busWidth) & 3;
}

void QSPIDlg::showStored() {
    DecodeDataSetting* c = m_context;
    const int count = c->channelCount > 0 ? c->channelCount : 0;
    // Pulls each stored channel into the device's range, in the context itself. With 8 channels a
    // stored 12 becomes 7, and -1 reads as 65535 and also becomes 7; with no channels the result
    // is 0.
    for (int i = 0; i < 10; ++i) {
        int ch = c->roleChannels[i] & 0xFFFF;
        if (ch >= count)
            ch = count - 1;
        c->roleChannels[i] = ch < 0 ? 0 : ch;
    }
    vqplugin::showStoredValues(m_values, c);
    // The CS box has its stored state only after showStoredValues, and that state decides which
    // list each role goes to.
    const bool cs = m_cs->isChecked();
    for (int role = 0; role < 10; ++role)
        m_channels[qspiChannelList(role, cs)]->setCurrentIndex(c->roleChannels[role]);
    // Data lines plus CLK, plus CS when used: width index 2 with CS gives 4 + 1 + 1 = 6.
    c->roleCount = (1 << busWidth()) + 1 + (cs ? 1 : 0);
    applyCsRule();
}

void QSPIDlg::updateDataLineLists() {
    const int lines = 1 << busWidth();
    // Lists of unused lines are greyed but keep their selection. Width index 2 means 4 lines, so
    // D1 to D3 are open and D4 to D7 closed; D0 is needed at every width.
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

// The editor gets a pointer to m_words, so its Save changes the dialog's copy directly and nothing
// reaches the context before accept. The path is passed for the user-defined mode alone. The
// editor lives on the stack, so a hook must not keep the pointer after it returns.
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

// A valid block is left as it is, so switching between the formats does not discard what was
// edited or loaded.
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
        // The user-defined format works with CS and all 8 data lines, so both are set here before
        // the controls for them are locked below.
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
    // Comes after the loop because the CS list and its polarity depend on the tick, not on whether
    // the box itself is open; under the user-defined format CS is locked yet its channel can still
    // be chosen.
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
    // The channel rows are left out of the binding, so showDefaults does not cover them; list i
    // simply gets channel i, which puts CS on 0, CLK on 1 and D0 on 2.
    for (int i = 0; i < 10; ++i)
        selectIndex(m_channels[i], i);
    m_values.showDefaults();
    m_imageSettings->setEnabled(false);
    m_userSettings->setEnabled(false);
    // Unlike ensureBlock, this replaces the block even when it is valid, so edits held in the
    // dialog's copy are lost on a reset.
    m_words[qspi::kBlockMagicWord] = 0;
    qspi::writeBuiltInBlock(m_words);
    updateDataLineLists();
    applyCsRule();
    // Everything is opened first, including controls an earlier user-defined choice had locked;
    // the two calls below then close what the default format does not allow.
    for (QWidget* w : std::initializer_list<QWidget*>{m_busWidth, m_dataOrder, m_commandOrder, m_reportColumn,
                                                      m_cs, m_commandMode, m_mode, m_latch})
        w->setEnabled(true);
    onImageRestorationChoice();
    applyFormatChoice();
}

void QSPIDlg::accept() {
    if (m_image->isChecked() && m_userDefine->isChecked())
        m_userDefine->setChecked(false);
    // Must precede the reading of CS below, since both the role mapping and the role count follow
    // from it.
    if (m_userDefine->isChecked())
        m_cs->setChecked(true);
    if (m_context) {
        DecodeDataSetting* c = m_context;
        const bool cs = m_cs->isChecked();
        std::vector<int32_t> values = m_values.shownValues();
        // Overwrites the channel entries in role order. With CS off the CLK choice is stored as
        // role 0, and the CS list's choice is kept as role 9, where showStored finds it again.
        for (int role = 0; role < 10; ++role)
            values[size_t(qspi::kRowFirstChannel + role)] = selectedIndex(m_channels[qspiChannelList(role, cs)]);
        m_values.store(values);
        c->roleCount = (1 << busWidth()) + 1 + (cs ? 1 : 0);
        // Only the block goes back from the dialog's copy; the words before it were read at
        // opening and would be out of date.
        for (int i = qspi::kBlockMagicWord; i < qspi::kWordCount; ++i)
            c->settingWords[i] = int32_t(m_words[i]);
        qspi::setProfilePath(c, m_path);
    }
    QDialog::accept();
}
