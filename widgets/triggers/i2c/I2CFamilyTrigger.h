#pragma once
// What every I2C-family trigger dialog (I2C, I3C, SMBus, PMBus, HID over
// I2C) shares: the clock and data lines on two LA channels or the dedicated
// I2C port, the optional clock-stretching row with its settings dialog, the
// simple trigger events, the state-machine trigger over eight conditions and
// the Default / OK / Cancel row; all build the family's 279-byte trigger
// command with the port seen as channels 14 and 15. Each dialog adds its own
// controls to the left column and moves its own settings through the hooks;
// its model and editor come with ProtocolClauseTrig.
#include "engine/triggers/i2c/I2CFamilyClause.h"
#include "widgets/foundation/FormControls.h"
#include "widgets/triggers/ProtocolClauseTrig.h"

#include <QSize>

#include <functional>

struct ClkStretchSettings;

class I2CFamilyTrigger : public ProtocolClauseTrig_UI {
    Q_OBJECT
public:
    // The clock-stretching mode of a form without the clock-stretching row.
    static constexpr int kNoClkStretching = -1;

    // How a dialog's form differs from the family's.
    struct Form {
        QString clockName = QStringLiteral("SCK");
        QString dataName = QStringLiteral("SDA");
        // The clock-stretching dialog's mode; kNoClkStretching leaves the row out.
        int clkStretchMode = kNoClkStretching;
        QSize clauseSize{631, 560}; // fixed size of the clause group
        bool smallIcons = true;     // 12-pixel OK and Cancel icons
    };
    // Where the shared controls keep the values the family's models name
    // differently or not at all.
    struct ModelFields {
        bool* port = nullptr;
        bool* clkStretching = nullptr; // with the clock-stretching row
        ClkStretchSettings* clkStretch = nullptr;
    };
    template <class Model> static ModelFields portField(Model* m, bool Model::*port) {
        ModelFields f;
        f.port = &(m->*port);
        return f;
    }
    // The same with the clock-stretching flag and settings.
    template <class Model> static ModelFields stretchFields(Model* m, bool Model::*port) {
        ModelFields f = portField(m, port);
        f.clkStretching = &m->fClkStretching;
        f.clkStretch = &m->clkStretch;
        return f;
    }

    // Runs the dialogs' sub-dialogs (exec when unset).
    static std::function<int(QDialog*)> runSubDialog;
    static int runSub(QDialog* dlg);

    QGroupBox* groupBox_3;
    QRadioButton* raI2CPort;
    QRadioButton* raLaPort;
    QLabel* lbSCK;
    QSpinBox* spSCK;
    QLabel* lbSDA;
    QSpinBox* spSDA;
    QCheckBox* ckClkStretching = nullptr; // null without the clock-stretching row
    QToolButton* bnClkStretching = nullptr;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStart;
    QCheckBox* ckRStart;
    QCheckBox* ckStop;
    QCheckBox* ckACK;
    QCheckBox* ckNACK;

public slots:
    void on_bnDefault_clicked() override;
    void on_raI2CPort_clicked() { updatePortControls(); }
    void on_raLaPort_clicked() { updatePortControls(); }
    void on_ckClkStretching_clicked(bool checked);
    void on_bnClkStretching_clicked();

protected:
    // Builds the shared form and connects its controls; the left column holds
    // the channel group, the clock-stretching row and the simple-trigger
    // group, then a stretch. The subclass adds, names and connects its own
    // controls, creates its model, binds its fields and calls
    // finishConstruction.
    I2CFamilyTrigger(TRIG* block, int channelCount, QWidget* parent, const Form& form);
    void bindFields(const ModelFields& fields) { m_fields = fields; }
    // The clause view, the channel ranges, the block into the controls and,
    // for a block without an encoded clause, the defaults.
    void finishConstruction();
    QVBoxLayout* leftColumn() const { return m_pLeft; }
    QGridLayout* channelGrid() const { return m_pChannelGrid; }
    // The shared controls into the model (toModel) or from it, the dialog's
    // own settings through the hooks.
    void syncFamilyControls(bool toModel, I2CFamilyClause& m);

    // The dialog's own settings: into the model before it encodes, out of
    // the model after it decoded, and to their defaults.
    virtual void protocolToModel() = 0;
    virtual void protocolFromModel() = 0;
    virtual void protocolDefaults() = 0;
    // The channel controls enabled exactly while "LA Port" is checked.
    virtual void updatePortControls();
    void clearStretchOptions();

private:
    bool hasClkStretching() const { return m_iClkStretchMode != kNoClkStretching; }

    ModelFields m_fields;
    QVBoxLayout* m_pLeft = nullptr;
    QGridLayout* m_pChannelGrid = nullptr;
    int m_iClkStretchMode;
};

// A family dialog over its clause model and condition editor; the model's
// statics answer for the block operations.
template <class Model, class Editor>
class I2CFamilyTriggerOf : public ProtocolClauseTrig<Model, Editor, I2CFamilyTrigger> {
protected:
    using ProtocolClauseTrig<Model, Editor, I2CFamilyTrigger>::ProtocolClauseTrig;

    void syncControls(bool toModel, Model& m) override { this->syncFamilyControls(toModel, m); }

    // Runs a sub-dialog that edits the model ("Timing Violation Settings"
    // and the like) and frees it; nothing without a model.
    template <class Dialog> void runModelDialog(const QString& title) {
        if (!this->m_pModel)
            return;
        auto* dlg = new Dialog(this->m_pModel, this);
        dlg->setWindowTitle(title);
        this->runSub(dlg);
        delete dlg;
    }
};
