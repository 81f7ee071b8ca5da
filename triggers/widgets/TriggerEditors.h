#pragma once
// The trigger dialogs as the LA capture controller sees them: the basic LA
// dialogs (single level, width, timeout), the clause dialogs of the protocol
// triggers and the I2S dialog, with the table of which dialog serves which
// trigger type. Each editor registers a factory for its types; a type
// without a registered editor has no dialog and only keeps its block.
#include "triggers/EdgeTriggerProgram.h"
#include "triggers/TriggerBlock.h"

#include <QDialog>
#include <QList>
#include <QStringList>

// LaTrigSingle, LaTrigWidth and LaTrigTimeout.
class LaBasicTrig_UI : public QDialog {
public:
    using QDialog::QDialog;
    virtual void setPreviousSetting(const LA_TRIG_SETTING* setting) = 0;
    // Points into the dialog; valid while it lives.
    virtual const LA_TRIG_SETTING* setting() = 0;
    virtual void setWaveformView(QWidget* view) = 0;
    // The block's parameter area (TRIG +112), written by the dialog.
    virtual void setParameterArea(quint8* area) = 0;
    virtual void setSampleRate(qint64 rate) = 0;
    // Collects the form into the setting without showing the dialog.
    virtual void collect() = 0;
    QList<int> channelList() const { return m_channels; }

    quint32 passCount = 0;

protected:
    QList<int> m_channels;
};

// The protocol trigger dialogs (CAN, I2C, ... and the two MCTP types).
class VirtualClauseTrig_UI : public QDialog {
public:
    using QDialog::QDialog;
    virtual int commandSize() = 0;
    // A new[] array of commandSize() bytes, owned by the caller.
    virtual quint8* buildCommand() = 0;
    // true: writes the caller's block from the dialog; false: reads it.
    virtual void transferBlock(bool toBlock) = 0;
    virtual void writeDefaults(TRIG* block, bool portFlag) = 0;
    virtual void recomputeBitTiming() = 0;
    virtual void resetClauseModel() = 0;
    virtual bool mappingFlag() = 0;
    virtual QStringList portNames() = 0;
    virtual int channelMapBegin() = 0;
    // channelList: up to 128 channel numbers ended by -1; paSettings of at
    // most 40960 bytes.
    virtual void writeDefaultsFromParameters(TRIG* block, const qint16* channelList, quint32 channelWord,
                                             bool portFlag, const quint8* paSettings,
                                             int paSettingsLength) = 0;
    QList<int> channelList() const { return m_channels; }

protected:
    QList<int> m_channels;
};

// The I2S dialog: a command of its own length.
class VirtualSimpleTrig_UI : public QDialog {
public:
    using QDialog::QDialog;
    virtual int commandSize() = 0;
    // A new[] array owned by the caller; null when there is none.
    virtual quint8* buildCommand() = 0;
    virtual void writeBlockBack() = 0;
    virtual void transferBlock(bool toBlock) = 0;
    virtual void writeDefaultsFromParameters(TRIG* block, const qint16* channelList, quint32 channelWord,
                                             bool portFlag, const quint8* paSettings,
                                             int paSettingsLength) = 0;
    QList<int> channelList() const { return m_channels; }

protected:
    QList<int> m_channels;
};

enum class TriggerEditorKind { None, Basic, Clause, Simple };

// One row of the trigger-type table of the capture controller.
struct TriggerEditorInfo {
    TriggerEditorKind kind = TriggerEditorKind::None;
    qint32 laMode = 0x110041A; // given to setLaMode before the dialog runs
    QString title;             // window title
    int portGroup = -1;        // mapped port when accepted; -1 leaves it
    bool takesPortFlag = false;
};
TriggerEditorInfo triggerEditorInfo(int type);
// The PA protocol code of a protocol trigger type's dialog; 0 for none.
int triggerTypeOfPaProtocol(qint32 paCode);

using BasicTrigFactory = LaBasicTrig_UI* (*)(TRIG* block, int channelCount, QWidget* parent);
using ClauseTrigFactory = VirtualClauseTrig_UI* (*)(TRIG* block, int channelCount, bool portFlag,
                                                    QWidget* parent);
using SimpleTrigFactory = VirtualSimpleTrig_UI* (*)(TRIG* block, int channelCount, QWidget* parent);

// A null factory removes the type's editor.
void registerBasicTriggerEditor(int type, BasicTrigFactory factory);
void registerClauseTriggerEditor(int type, ClauseTrigFactory factory);
void registerSimpleTriggerEditor(int type, SimpleTrigFactory factory);

// The dialog for the type (window title set), or null when the type has no
// editor of that kind registered.
LaBasicTrig_UI* createBasicTriggerEditor(int type, TRIG* block, int channelCount, QWidget* parent);
VirtualClauseTrig_UI* createClauseTriggerEditor(int type, TRIG* block, int channelCount, bool portFlag,
                                                QWidget* parent);
VirtualSimpleTrig_UI* createSimpleTriggerEditor(int type, TRIG* block, int channelCount, QWidget* parent);
