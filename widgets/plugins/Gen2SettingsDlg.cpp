/*
 * Builds the common part of the settings dialogs and carries values between its controls and the
 * DecodeParams block. A derived dialog creates its own controls and then calls buildFrame, which
 * lays everything out and loads the block, filling in defaults first if the block was never
 * accepted. OK writes the controls back through accept, while Default writes to the block at once.
 * The outcome is left in dialogAccepted, which onDefault and accept set and reject clears.
 */
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/BlitBitmap.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

namespace vqplugin {

bool loadPluginTranslator(QTranslator* translator, const QString& prefix) {
    if (!translator)
        return false;
    const QString name = QLocale().name();
    // English needs no file, as the source texts are English. The translator is not touched on
    // this path, so a language loaded earlier stays in it until the caller empties it, as
    // VQ_PLUGIN_DIALOG_TRANSLATOR does on false.
    if (name.startsWith(QLatin1String("en")) || name == QLatin1String("C"))
        return false;
    return translator->load(prefix + name + QStringLiteral(".qm"));
}

const QPixmap& gen2GroupIcons() {
    // Drawn once on the first call and shared by the dialogs after that. Image and mask come from
    // the same drawing code, with `y` choosing the row, so their shapes coincide; only the stripes
    // need to switch to black by hand.
    static const QPixmap icons = groupIconSheet(QColor(0x10, 0x60, 0x40), [](QPainter& p, int y, bool mask) {
        // Channel: a probe tip over a pulse.
        const QPoint pulse[] = {{2, 24}, {10, 24}, {10, 12}, {22, 12}, {22, 24}, {30, 24}};
        QPolygon line;
        for (const QPoint& q : pulse)
            line << q + QPoint(0, y);
        p.drawPolyline(line);
        p.drawLine(16, y + 2, 16, y + 8);
        // Colours: three stripes.
        const QColor stripes[3] = {QColor(0xD0, 0x40, 0x40), QColor(0x40, 0xA0, 0x40),
                                   QColor(0x40, 0x60, 0xD0)};
        for (int k = 0; k < 3; ++k)
            p.fillRect(QRect(32 + 4, y + 4 + k * 8, 24, 6), mask ? QColor(Qt::black) : stripes[k]);
        // Range: two markers and an arrow between them.
        p.drawLine(64 + 4, y + 4, 64 + 4, y + 28);
        p.drawLine(64 + 28, y + 4, 64 + 28, y + 28);
        p.drawLine(64 + 6, y + 16, 64 + 26, y + 16);
        // The two strokes of the arrowhead meet the shaft's end at x 90.
        p.drawLine(64 + 20, y + 11, 64 + 26, y + 16);
        p.drawLine(64 + 20, y + 21, 64 + 26, y + 16);
    });
    return icons;
}

QPushButton* addFootButtons(QDialog* dialog, QVBoxLayout* top,
                            const std::function<QString(const char*)>& text,
                            std::function<void()> onDefault) {
    top->addSpacing(14);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* caption, const char* name) {
        auto* b = new QPushButton(text(caption), dialog);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default from the start, so a focused Default or
        // Cancel would otherwise be what Enter presses instead of OK.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* def = button("Default", "default");
    QPushButton* ok = button("OK", "ok");
    ok->setDefault(true);
    QPushButton* cancel = button("Cancel", "cancel");
    QObject::connect(def, &QPushButton::clicked, dialog, std::move(onDefault));
    // accept and reject are virtual, so a click runs the dialog's own overrides, which is how the
    // block gets written.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(def);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    return cancel;
}

} // namespace vqplugin

// Only stores the pointers; no control exists until buildFrame runs. The block is read and written
// through `params` for as long as the dialog is in use, so it must outlive it.
Gen2SettingsDlg::Gen2SettingsDlg(vqplugin::DecodeParams* params, const QTranslator* translator,
                                 QWidget* parent)
    : QDialog(parent), m_params(params), m_translator(translator) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(vqplugin::dialogFont("Arial", 9));
}

QString Gen2SettingsDlg::text(const char* english) const {
    if (m_translator) {
        const QString t = m_translator->translate("Gen2Dialog", english);
        if (!t.isEmpty())
            return t;
    }
    return QString::fromUtf8(english);
}

// Call this from the derived constructor's body, after the plug-in's controls exist: it ends by
// calling the virtual hooks, which this class leaves pure. `colourNames` are shown as given,
// without passing through text().
void Gen2SettingsDlg::buildFrame(const QStringList& colourNames, const QList<QWidget*>& own) {
    auto* top = new QVBoxLayout(this);
    // Each framed group with its symbol beside it, on the dialog itself: the
    // dialog paints the symbols, and a group box would paint over them.
    auto group = [&](const char* title, int icon) {
        auto* row = new QHBoxLayout;
        m_icons[icon] = new QWidget(this);
        m_icons[icon]->setObjectName(QStringLiteral("icon%1").arg(icon));
        m_icons[icon]->setFixedSize(32, 32);
        row->addWidget(m_icons[icon], 0, Qt::AlignTop);
        auto* box = new QGroupBox(text(title), this);
        auto* grid = new QGridLayout(box);
        row->addWidget(box, 1);
        top->addLayout(row);
        return grid;
    };

    QGridLayout* cg = group("Channel", 0);
    // Widgets are created on the dialog, but adding them to the group's grid moves them into the
    // group box.
    cg->addWidget(new QLabel(text("Configuration Channel"), this), 0, 0);
    m_channelText = new QLabel(this);
    m_channelText->setObjectName(QStringLiteral("channelText"));
    m_channel = new QSpinBox(this);
    m_channel->setObjectName(QStringLiteral("channel"));
    cg->addWidget(m_channelText, 0, 1);
    cg->addWidget(m_channel, 0, 2);
    connect(m_channel, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int v) { showChannel(v); });

    QGridLayout* colg = group("Color", 1);
    for (int i = 0; i < colourNames.size(); ++i) {
        auto* picker = new CColorPicker(this);
        picker->setObjectName(QStringLiteral("colour%1").arg(i));
        vqplugin::fillItems(picker);
        // Two pickers to a row, each behind its label: i = 3 goes to row 1, label in column 2,
        // picker in column 3.
        colg->addWidget(new QLabel(colourNames[i], this), i / 2, (i % 2) * 2);
        colg->addWidget(picker, i / 2, (i % 2) * 2 + 1);
        m_colours.append(picker);
    }

    for (QWidget* w : own)
        top->addWidget(w);

    QGridLayout* rg = group("Range", 2);
    rg->addWidget(new QLabel(text("Decode Range"), this), 0, 0, 1, 2);
    // The position in the list is the value stored in the block: 0 is the buffer's end point, 1
    // Cursor T, up to 6 for Cursor E. Reordering the names would change the meaning of stored
    // settings.
    const QStringList cursors = {QStringLiteral("Cursor T"), QStringLiteral("Cursor A"),
                                 QStringLiteral("Cursor B"), QStringLiteral("Cursor C"),
                                 QStringLiteral("Cursor D"), QStringLiteral("Cursor E")};
    m_from = new QComboBox(this);
    m_from->setObjectName(QStringLiteral("rangeFrom"));
    m_from->addItem(text("Buffer Start"));
    m_from->addItems(cursors);
    m_to = new QComboBox(this);
    m_to->setObjectName(QStringLiteral("rangeTo"));
    m_to->addItem(text("Buffer End"));
    m_to->addItems(cursors);
    rg->addWidget(new QLabel(text("From"), this), 1, 0);
    rg->addWidget(m_from, 1, 1);
    rg->addWidget(new QLabel(text("To"), this), 2, 0);
    rg->addWidget(m_to, 2, 1);

    m_cancel = vqplugin::addFootButtons(
        this, top, [this](const char* english) { return text(english); }, [this] { onDefault(); });

    // The range has to be set before loading, because the spin box clamps the value it is given.
    // Four channels allow 0 to 3; a count of 0 leaves just channel 0.
    const int channels = m_params->channelCount;
    m_channel->setRange(0, channels > 0 ? channels - 1 : 0);
    loadFrameControls();
    // Bit 0 is set by accept, so a block without it has not been confirmed yet and gets the
    // defaults. onDefault reloads the frame's controls itself.
    if (!(m_params->settingsFlags & 1))
        onDefault();
    loadOwnControls();
}

// Word 0 holds the range in its low byte, the start in bits 0-3 and the end in bits 4-7: 0x31
// selects Cursor T to Cursor B. A nibble beyond the list, such as 15, falls back to entry 0.
void Gen2SettingsDlg::loadFrameControls() {
    const uint32_t w0 = uint32_t(m_params->settingWords[0]);
    m_channel->setValue(m_params->roles[0]);
    // Needed although valueChanged is connected: setting the value the spin box already has emits
    // nothing, and the label would stay blank for channel 0 on opening.
    showChannel(m_channel->value());
    const int from = int(w0 & 0xF), to = int((w0 >> 4) & 0xF);
    m_from->setCurrentIndex(from < m_from->count() ? from : 0);
    m_to->setCurrentIndex(to < m_to->count() ? to : 0);
    for (int i = 0; i < m_colours.size(); ++i)
        m_colours[i]->setCurrentIndex(vqplugin::getColourIndex(m_params, i));
}

void Gen2SettingsDlg::showChannel(int channel) {
    m_channelText->setText(QStringLiteral("CH %1").arg(channel));
}

// Changes the block before OK is pressed, then reloads the controls so that they show what was
// written. It also runs while the dialog opens, so the hooks must cope with a dialog not yet
// shown.
void Gen2SettingsDlg::onDefault() {
    writeDefaults();
    m_params->dialogAccepted = 1;
    loadFrameControls();
    loadOwnControls();
}

void Gen2SettingsDlg::accept() {
    m_params->roles[0] = m_channel->value();
    // Clears just the two range nibbles; the upper 24 bits of the word pass through unchanged.
    uint32_t w0 = uint32_t(m_params->settingWords[0]) & ~0xFFu;
    // With nothing selected the index is -1, which the mask alone would turn into 15; qMax makes
    // it 0.
    w0 |= uint32_t(qMax(0, m_from->currentIndex()) & 0xF) |
          (uint32_t(qMax(0, m_to->currentIndex()) & 0xF) << 4);
    m_params->settingWords[0] = int32_t(w0);
    for (int i = 0; i < m_colours.size(); ++i)
        vqplugin::setColourIndex(m_params, i, qMax(0, m_colours[i]->currentIndex()));
    // An assignment, so other flag bits are dropped. storeOwnControls runs afterwards, and a hook
    // that keeps bits of its own here or in word 0 can set them without their being overwritten.
    m_params->settingsFlags = 1;
    storeOwnControls();
    m_params->dialogAccepted = 1;
    // Comes last, so the block is complete before the dialog closes and its signals go out.
    QDialog::accept();
}

// Caption and items are shown as passed, so translating them is up to the caller. Counting `*row`
// on lets successive calls stack their rows in one grid.
QComboBox* Gen2SettingsDlg::addListRow(QGridLayout* grid, int* row, QWidget* owner, const char* caption,
                                       const char* name, const QStringList& items) {
    auto* box = new QComboBox(owner);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    grid->addWidget(new QLabel(QLatin1String(caption), owner), *row, 0);
    grid->addWidget(box, *row, 1);
    ++*row;
    return box;
}

void Gen2SettingsDlg::selectIndex(QComboBox* box, int index) {
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

uint32_t Gen2SettingsDlg::chosenIndex(const QComboBox* box) {
    return uint32_t(qMax(0, box->currentIndex()));
}

int32_t Gen2SettingsDlg::enteredCount(const QLineEdit* edit) {
    // toInt gives 0 for text it can't convert whole or that overflows: " 12 " gives 12, while "12
    // ms", "-3" and "99999999999" all give 0.
    return qMax(0, edit->text().trimmed().toInt());
}

void Gen2SettingsDlg::reject() {
    // What "Default" wrote stays in the block; only the result says cancelled.
    m_params->dialogAccepted = 0;
    QDialog::reject();
}

void Gen2SettingsDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Goes after the base class's painting so that the frame lies on top of it.
    vqplugin::paintDialogFrame(this, m_cancel, m_icons, vqplugin::gen2GroupIcons());
}
