#pragma once
// What the SMBus, PMBus and HID over I2C trigger dialogs share beyond the
// I2C family's form: a model of the SMBus family, whose block operations
// they all take.
#include "widgets/triggers/TrigObjEditorWidget.h"
#include "widgets/triggers/i2c/I2CFamilyTrigger.h"

class SMBusFamilyClause;

class SMBusFamilyTrigger : public I2CFamilyTrigger {
    Q_OBJECT
public:
    quint8* buildCommand() override;
    void writeDefaults(TRIG* block, bool port) override;
    void writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                           const quint8* paSettings, int paSettingsLength) override;

protected:
    // The family form with the given line names; clkStretchMode is the
    // settings dialog's mode, kNoClkStretching leaves the row out.
    SMBusFamilyTrigger(TRIG* block, int channelCount, QWidget* parent, const QString& clockName,
                       const QString& dataName, int clkStretchMode);
    // Owns model (freed with the dialog) and makes it the clause model.
    void setFamilyModel(SMBusFamilyClause* model);
    SMBusFamilyClause* familyModel() const { return m_pFamily; }

private:
    SMBusFamilyClause* m_pFamily = nullptr;
};

// A protocol of the family with its clause model and condition editor.
template <class Model, class Editor> class SMBusFamilyTriggerOf : public SMBusFamilyTrigger {
public:
    Model* model() const { return m_pModel; }
    Editor* conditionEditor(int i) const { return dynamic_cast<Editor*>(objectEditor(i)); }
    template <class F> void eachCondition(F f) const { eachTrigCondition<Editor>(m_pModel, f); }

protected:
    using SMBusFamilyTrigger::SMBusFamilyTrigger;

    // The protocol's editors for every condition built from now on, and the
    // model over block (owned by the family).
    void createModel(TRIG* block) {
        Editor::install();
        m_pModel = new Model(block);
        setFamilyModel(m_pModel);
    }

    Model* m_pModel = nullptr;
};
