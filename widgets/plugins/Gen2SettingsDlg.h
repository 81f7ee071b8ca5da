#pragma once
// The frame of the second-generation plug-ins' settings dialogs: the channel
// up-down with its "CH n" text, the colour pickers, the decode range lists,
// the Default/OK/Cancel protocol over the adapter's parameter block, and the
// group icons and etched line. A plug-in's dialog adds its own group and the
// three hooks. Texts go through the plug-in's translator (context
// "Gen2Dialog"), English when it has none.
#include "engine/plugins/DecodeParams.h"
#include "widgets/plugins/PluginDialogControls.h"

#include <QDialog>
#include <QStringList>

#include <functional>

// A plug-in dialog's translator(), loaded again for each dialog (the host
// may have switched its language; left empty, English, when there is none),
// and its text(): `english` in the dialog's own context, itself where there
// is no translation.
#define VQ_PLUGIN_DIALOG_TRANSLATOR(Dialog, prefix)                                                          \
    QTranslator* Dialog::translator() {                                                                      \
        static QTranslator t;                                                                                \
        if (!vqplugin::loadPluginTranslator(&t, QStringLiteral(prefix)))                                     \
            t.load(QString());                                                                               \
        return &t;                                                                                           \
    }
#define VQ_PLUGIN_DIALOG_TEXTS(Dialog, prefix)                                                               \
    VQ_PLUGIN_DIALOG_TRANSLATOR(Dialog, prefix)                                                              \
    QString Dialog::text(const char* english) const {                                                        \
        const QString t = translator()->translate(#Dialog, english);                                         \
        return t.isEmpty() ? QString::fromUtf8(english) : t;                                                 \
    }

namespace vqplugin {
// Loads "<prefix><locale name>.qm" (the host sets the default locale to its
// language); false, and the translator left empty, when there is none.
bool loadPluginTranslator(QTranslator* translator, const QString& prefix);
// The three 32x32 group symbols side by side (channel, colours, range), their
// masks (black where the symbol shows) in the row below.
const QPixmap& gen2GroupIcons();
// Default, OK (the default button) and Cancel in a row at the foot of `top`,
// 14 px under what stands above (room for the etched line), named
// "default", "ok" and "cancel", their captions through `text`; none takes
// Enter for itself while focused. Default runs `onDefault`, OK accepts,
// Cancel rejects. Returns Cancel, over which the line is drawn.
QPushButton* addFootButtons(QDialog* dialog, QVBoxLayout* top,
                            const std::function<QString(const char*)>& text, std::function<void()> onDefault);
} // namespace vqplugin

class Gen2SettingsDlg : public QDialog {
public:
    Gen2SettingsDlg(vqplugin::DecodeParams* params, const QTranslator* translator, QWidget* parent);

    void onDefault();
    void accept() override;
    void reject() override;

    QSpinBox* channelSpin() const { return m_channel; }
    QLabel* channelText() const { return m_channelText; }
    CColorPicker* colourPicker(int i) const { return m_colours.value(i); }
    QComboBox* rangeFrom() const { return m_from; }
    QComboBox* rangeTo() const { return m_to; }
    QWidget* iconPlaceholder(int i) const { return m_icons[i]; }
    QPushButton* cancelButton() const { return m_cancel; }
    vqplugin::DecodeParams* params() const { return m_params; }

protected:
    // The text in the dialog's language.
    QString text(const char* english) const;
    // Builds the groups: channel, colours (one picker per name), then the
    // plug-in's `own` widgets in order, range, buttons; then loads the block
    // as opening the dialog does.
    void buildFrame(const QStringList& colourNames, const QList<QWidget*>& own);

    virtual void writeDefaults() = 0;    // the plug-in's defaults into the block
    virtual void loadOwnControls() = 0;  // the plug-in's controls from the block
    virtual void storeOwnControls() = 0; // the plug-in's controls into the block

    // A captioned list of `items` in row *row of `grid` (the row counted on),
    // its widgets inside `owner`.
    static QComboBox* addListRow(QGridLayout* grid, int* row, QWidget* owner, const char* caption,
                                 const char* name, const QStringList& items);
    // A stored choice shown in a list: entry `index`, the first when the list
    // has no such entry.
    static void selectIndex(QComboBox* box, int index);
    // The list's choice as stored: 0 when nothing is chosen.
    static uint32_t chosenIndex(const QComboBox* box);
    // A number entry as stored: any text is taken, and what is not a number
    // or is below 0 gives 0.
    static int32_t enteredCount(const QLineEdit* edit);

    void paintEvent(QPaintEvent* event) override;

private:
    void loadFrameControls();
    void showChannel(int channel);

    vqplugin::DecodeParams* m_params;
    const QTranslator* m_translator;
    QSpinBox* m_channel = nullptr;
    QLabel* m_channelText = nullptr;
    QList<CColorPicker*> m_colours;
    QComboBox* m_from = nullptr;
    QComboBox* m_to = nullptr;
    QWidget* m_icons[3] = {};
    QPushButton* m_cancel = nullptr;
};

// Declares in a plug-in's dialog the three hooks of the frame.
#define SXA_GEN2_DIALOG_HOOKS                                                                                \
    void writeDefaults() override;                                                                           \
    void loadOwnControls() override;                                                                         \
    void storeOwnControls() override
