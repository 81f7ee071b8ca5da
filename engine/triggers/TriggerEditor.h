#pragma once
// The trigger editors as the LA capture controller drives them: the basic LA
// editors (single level, width, timeout), the clause editors of the protocol
// triggers and the I2S editor, with the table of which editor serves which
// trigger type. The dialogs implement these; each registers a factory for its
// types, and a type without a registered editor only keeps its block.
#include "engine/triggers/EdgeTriggerProgram.h"
#include "engine/triggerblock/TriggerBlock.h"

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// Shared by the three kinds: the modal run and the title.
class TriggerEditorBase {
public:
    virtual ~TriggerEditorBase() = default;
    // Shows the editor modally; true when the user accepted it.
    virtual bool runEditor() = 0;
    virtual void setEditorTitle(const QString& title) = 0;
    QList<int> channelList() const { return m_channels; }

protected:
    QList<int> m_channels;
};

// LaTrigSingle, LaTrigWidth and LaTrigTimeout.
class BasicTriggerEditor : public TriggerEditorBase {
public:
    virtual void setPreviousSetting(const LA_TRIG_SETTING* setting) = 0;
    // Points into the editor; valid while it lives.
    virtual const LA_TRIG_SETTING* setting() = 0;
    virtual void setWaveformView(QWidget* view) = 0;
    // The block's parameter area (TRIG +112), written by the editor.
    virtual void setParameterArea(quint8* area) = 0;
    virtual void setSampleRate(qint64 rate) = 0;
    // Collects the form into the setting without showing the editor.
    virtual void collect() = 0;

    quint32 passCount = 0;
};

// The protocol trigger editors (CAN, I2C, ... and the two MCTP types).
class ClauseTriggerEditor : public TriggerEditorBase {
public:
    virtual int commandSize() = 0;
    // A new[] array of commandSize() bytes, owned by the caller.
    virtual quint8* buildCommand() = 0;
    // true: writes the caller's block from the editor; false: reads it.
    virtual void transferBlock(bool toBlock) = 0;
    virtual void writeDefaults(TRIG* block, bool portFlag) = 0;
    virtual void recomputeBitTiming() = 0;
    virtual void resetClauseModel() = 0;
    // Once the editor has taken the block in, before any edit: an editor
    // that gives back an unedited block as it stands notes it here.
    virtual void opened() {}
    virtual bool mappingFlag() = 0;
    virtual QStringList portNames() = 0;
    virtual int channelMapBegin() = 0;
    // channelList: up to 128 channel numbers ended by -1; paSettings of at
    // most 40960 bytes.
    virtual void writeDefaultsFromParameters(TRIG* block, const qint16* channelList, quint32 channelWord,
                                             bool portFlag, const quint8* paSettings,
                                             int paSettingsLength) = 0;
};

// The I2S editor: a command of its own length.
class SimpleTriggerEditor : public TriggerEditorBase {
public:
    virtual int commandSize() = 0;
    // A new[] array owned by the caller; null when there is none.
    virtual quint8* buildCommand() = 0;
    virtual void writeBlockBack() = 0;
    virtual void transferBlock(bool toBlock) = 0;
    virtual void writeDefaultsFromParameters(TRIG* block, const qint16* channelList, quint32 channelWord,
                                             bool portFlag, const quint8* paSettings,
                                             int paSettingsLength) = 0;
};

enum class TriggerEditorKind { None, Basic, Clause, Simple };

// One row of the trigger-type table of the capture controller.
struct TriggerEditorInfo {
    TriggerEditorKind kind = TriggerEditorKind::None;
    qint32 laMode = 0x110041A; // given to setLaMode before the editor runs
    QString title;             // window title
    int portGroup = -1;        // mapped port when accepted; -1 leaves it
    bool takesPortFlag = false;
};
TriggerEditorInfo triggerEditorInfo(int type);
// The trigger type whose editor opens for captures of a PA protocol; 0 for
// none.
int triggerTypeOfPaProtocol(qint32 paCode);

// parent: the object that asked (a widget when a user did), or null.
using BasicTrigFactory = BasicTriggerEditor* (*)(TRIG* block, int channelCount, QObject* parent);
using ClauseTrigFactory = ClauseTriggerEditor* (*)(TRIG* block, int channelCount, bool portFlag,
                                                   QObject* parent);
using SimpleTrigFactory = SimpleTriggerEditor* (*)(TRIG* block, int channelCount, QObject* parent);

// A null factory removes the type's editor.
void registerBasicTriggerEditor(int type, BasicTrigFactory factory);
void registerClauseTriggerEditor(int type, ClauseTrigFactory factory);
void registerSimpleTriggerEditor(int type, SimpleTrigFactory factory);

// The editor for the type (title set), or null when the type has no editor
// of that kind registered.
BasicTriggerEditor* createBasicTriggerEditor(int type, TRIG* block, int channelCount, QObject* parent);
ClauseTriggerEditor* createClauseTriggerEditor(int type, TRIG* block, int channelCount, bool portFlag,
                                               QObject* parent);
SimpleTriggerEditor* createSimpleTriggerEditor(int type, TRIG* block, int channelCount, QObject* parent);
