#pragma once
// What the SMBus, PMBus and HID over I2C trigger dialogs share beyond the
// I2C family's form: their own names of the two lines and a model of the
// SMBus family, whose port and clock-stretching fields the shared controls
// take.
#include "engine/triggers/smbus/SMBusFamilyClause.h"
#include "widgets/triggers/i2c/I2CFamilyTrigger.h"

template <class Model, class Editor> class SMBusFamilyTriggerOf : public I2CFamilyTriggerOf<Model, Editor> {
protected:
    // The family form with the given line names; clkStretchMode is the
    // settings dialog's mode, kNoClkStretching leaves the row out.
    SMBusFamilyTriggerOf(TRIG* block, int channelCount, QWidget* parent, const QString& clockName,
                         const QString& dataName, int clkStretchMode)
        : I2CFamilyTriggerOf<Model, Editor>(block, channelCount, parent,
                                            formOf(clockName, dataName, clkStretchMode)) {}

    // The model over the caller's block, with the shared controls bound to it.
    void createModel() {
        I2CFamilyTriggerOf<Model, Editor>::createModel();
        SMBusFamilyClause* family = this->m_pModel;
        this->bindFields(this->stretchFields(family, &SMBusFamilyClause::fI2cPort));
    }

private:
    static I2CFamilyTrigger::Form formOf(const QString& clockName, const QString& dataName,
                                         int clkStretchMode) {
        I2CFamilyTrigger::Form f;
        f.clockName = clockName;
        f.dataName = dataName;
        f.clkStretchMode = clkStretchMode;
        return f;
    }
};
