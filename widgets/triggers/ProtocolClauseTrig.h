#pragma once
// The frame the protocol trigger dialogs share: a settings column on the
// left, the "Clause Trigger" group on the right, the Default / OK / Cancel
// row below, the protocol's clause model with its condition editors, and the
// steps every dialog takes to open from the caller's block and to write the
// controls back. A protocol dialog derives from ProtocolClauseTrig with its
// model and editor, builds its own controls into the left column and keeps
// only its settings.
#include "engine/triggers/cClauseTrig_Virtual.h"
#include "engine/triggers/cTrigObj.h"
#include "widgets/foundation/FormControls.h"
#include "widgets/triggers/TrigObjEditorWidget.h"
#include "widgets/triggers/TriggerButtonRow.h"
#include "widgets/triggers/VirtualClauseTrig_UI.h"

#include <QSize>
#include <QStringList>

#include <climits>
#include <cstddef>
#include <initializer_list>
#include <utility>

class ProtocolClauseTrig_UI : public VirtualClauseTrig_UI, public TriggerButtons {
    Q_OBJECT
public:
    QGroupBox* gbClauseTrig = nullptr;

    // The baud rate a rate text gives, 0 for one the instrument cannot take.
    static quint32 parseBaudRate(const QString& text);
    // Paints the rate text red and holds OK of dialog back while it is no
    // baud rate.
    static void checkBaudRate(VirtualClauseTrig_UI* dialog, QComboBox* rate);
    // The whole part of a decimal rate text read in the C locale; 0 for a
    // text that is no number, below 1 or beyond the 32-bit field.
    static quint32 parseWholeRate(const QString& text);

    // The Default button's work: the protocol's defaults and an empty
    // clause. Each dialog declares it as its slot.
    virtual void on_bnDefault_clicked() = 0;

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked() { reject(); }

protected:
    ProtocolClauseTrig_UI(TRIG* block, int channelCount, QWidget* parent);

    // Names the dialog, sets its font and size and returns the left column.
    QVBoxLayout* beginForm(const char* objectName, int width, int height);
    // The same for a dialog that is named and sized by its subclass.
    QVBoxLayout* beginFrame();
    // The left column closed, the clause group of clauseSize on the right and
    // the button row (smallIcons: 12-pixel OK and Cancel icons) below.
    void finishFrame(QVBoxLayout* left, QSize clauseSize, bool smallIcons);
    // The left column closed, the clause group of clauseSize on the right,
    // the button row (smallIcons: 12-pixel OK and Cancel icons) below; then
    // the dialog's own names and its slots connected by name.
    template <std::size_t N>
    void endForm(QVBoxLayout* left, QSize clauseSize, bool smallIcons,
                 const std::pair<QObject*, const char*> (&names)[N]) {
        finishFrame(left, clauseSize, smallIcons);
        nameControls(names, N);
    }
    // A group of named checks, one under the other, added to column.
    struct Check {
        QCheckBox** box;
        const char* name;
        const char* text;
    };
    QGroupBox* addCheckGroup(QVBoxLayout* column, const char* name, const char* title,
                             std::initializer_list<Check> checks);
    // A "Channel" group added to column: a row per line, its label and a
    // channel box of 0 .. m_iChannelCount - 1.
    struct ChannelRow {
        QLabel** label;
        QSpinBox** box;
        const char* text;
    };
    QGroupBox* addChannelGrid(QVBoxLayout* column, std::initializer_list<ChannelRow> rows);
    // Signal i's channel from boxes[i] (toModel) or into it.
    static void syncChannels(bool toModel, cClauseTrig_Virtual& m, std::initializer_list<QSpinBox*> boxes);
    // A row in group: an editable rate list of at most maxCount entries
    // (9-point Arial with arialStyle) and its "bps" label named bpsName.
    QComboBox* addRateRow(QGroupBox* group, int maxCount, const char* bpsName, bool arialStyle,
                          QWidget** bps = nullptr);
    // The state graph in the clause group, showing conditions 0..shown-1.
    void openClauseView(int shown);
    // Conditions from shown on never reach the instrument: their entries do
    // not hold OK back.
    void ignoreConditionsFrom(int shown, int count);
    // Opens the dialog from the model: the block into the controls, the
    // defaults where the block holds no clause; OK is then held back while
    // an entry is invalid.
    void openFrom(const cClauseTrig_Virtual& model);
    // The rate text is painted red and holds OK back while it is no rate the
    // instrument can take; checked now and on every edit.
    void watchRate(QComboBox* rate);
    // The same for a rate line edit read by parseWholeRate.
    void watchWholeRate(QLineEdit* rate);
    // Each channel of the list up to its end (-1) replaces a default.
    template <std::size_t N> static void takeChannels(const qint16* list, quint16 (&channels)[N]) {
        for (std::size_t s = 0; list && s < N && list[s] >= 0; ++s)
            channels[s] = quint16(list[s]);
    }
    static int clampedRate(quint32 word) { return int(qMin<quint32>(word, INT_MAX)); }
    // Event flags and the boxes that stand for them: kept with the bits of
    // every checked box set, and each box checked where its bits are set.
    template <class Flags, std::size_t N>
    static Flags checkedFlags(const std::pair<QCheckBox*, Flags> (&boxes)[N], quint32 kept = 0) {
        for (const auto& b : boxes)
            kept |= b.first->isChecked() ? quint32(b.second) : 0;
        return Flags(kept);
    }
    template <class Flags, std::size_t N>
    static void showFlags(const std::pair<QCheckBox*, Flags> (&boxes)[N], quint32 flags) {
        for (const auto& b : boxes)
            b.first->setChecked(flags & b.second);
    }

    int m_iChannelCount;

private:
    void nameControls(const std::pair<QObject*, const char*>* names, std::size_t count);

    QGridLayout* m_pFormTop = nullptr;
    QHBoxLayout* m_pFormBody = nullptr;
};

// The model and condition editor of one protocol; the model's static
// defaults, timing and port names answer for the dialog.
template <class Model, class Editor, class Base = ProtocolClauseTrig_UI>
class ProtocolClauseTrig : public Base {
public:
    Model* model() const { return m_pModel; }
    Editor* conditionEditor(int i) const { return dynamic_cast<Editor*>(this->objectEditor(i)); }
    template <class F> void eachCondition(F f) const { eachTrigCondition<Editor>(m_pModel, f); }

    int commandSize() override { return Model::commandSize(); }
    // The steps every dialog takes around its own controls: to the block,
    // the clause view into the model, the controls, then storeModel; from
    // the block, the model decoded, prepareConditions, the clause view shown,
    // then the controls.
    bool syncBlock(bool toBlock) override {
        if (!m_pModel)
            return false;
        Model& m = *m_pModel;
        if (toBlock) {
            this->applyClauseView(true);
            syncControls(true, m);
            return this->storeModel(m);
        }
        m.encodeProtocol(false);
        prepareConditions(m);
        this->applyClauseView(false);
        syncControls(false, m);
        this->copySampleClock(true, this->callerBlock());
        return true;
    }
    // The command from the caller's block, the channels it watches noted. A
    // model whose command needs more (SENT's tick) or less (SPI) leaves it to
    // the dialog's own buildCommand.
    quint8* buildCommand() override {
        return m_pModel ? commandOf(m_pModel, this->callerBlock(), &this->m_channels, 0) : nullptr;
    }
    void writeDefaults(TRIG* block, bool port) override { Model::writeDefaults(block, port); }
    void recomputeTiming() override { Model::recomputeBitTiming(this->callerBlock()); }
    bool mappingEnabled() override { return m_pModel && m_pModel->isPortMapping(); }
    QStringList portNames() override { return Model::portNames(); }
    int mappingBegin() override { return Model::channelMapBegin(); }
    void writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                           const quint8* paSettings, int paSettingsLength) override {
        defaultsOf<Model>(block, channelList, channelWord, portFlag, paSettings, paSettingsLength, 0);
    }

private:
    // A model that reads the channel list itself (the I2C family: two lines,
    // no bit rate, no PA settings).
    template <class M>
    static auto defaultsOf(TRIG* block, const qint16* channelList, quint32, bool portFlag, const quint8*, int,
                           int) -> decltype(M::writeDefaultsFrom(block, channelList, portFlag)) {
        M::writeDefaultsFrom(block, channelList, portFlag);
    }
    // One line channel (two for USB 1.1's D+ and D-, which a short list
    // leaves on 0 and 1); channelWord is the bit rate.
    template <class M>
    static void defaultsOf(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                           const quint8* paSettings, int paSettingsLength, long) {
        quint16 channel[2] = {0, 1};
        Base::takeChannels(channelList, channel);
        M::writeProtocolDefaults(block, channel, Base::clampedRate(channelWord), portFlag ? 1 : 0, paSettings,
                                 paSettingsLength);
    }
    template <class M>
    static auto commandOf(M* m, TRIG* block, QList<int>* channels, int)
        -> decltype(m->buildCommand(block, channels)) {
        return m->buildCommand(block, channels);
    }
    template <class M> static quint8* commandOf(M*, TRIG*, QList<int>*, long) { return nullptr; }

protected:
    template <class... Args>
    explicit ProtocolClauseTrig(Args&&... args) : Base(std::forward<Args>(args)...) {}
    ~ProtocolClauseTrig() override {
        this->setClauseModel(nullptr);
        // The model frees its objects, and they their editors, unless the
        // clause view's widgets already took an editor with them.
        delete m_pModel;
    }

    // The dialog's own controls into the model (toModel) or from it.
    virtual void syncControls(bool toModel, Model& m) = 0;
    // Before the clause view shows a decoded block: what its conditions'
    // editors need first (the data width of their patterns).
    virtual void prepareConditions(Model& m) { Q_UNUSED(m); }

    // The protocol's editors for every condition built from now on, and the
    // model over the caller's block.
    void createModel() {
        Editor::install();
        m_pModel = new Model(this->callerBlock());
        this->setClauseModel(m_pModel);
    }
    Model* m_pModel = nullptr;
};
