/*
 * Gives the I2C family form the SMBus family's line names and clock-stretching mode, and passes
 * command building and default blocks on to SMBusFamilyClause. Until setFamilyModel has been given
 * a model, buildCommand returns null.
 */
#include "widgets/triggers/smbus/SMBusFamilyTrigger.h"

#include "engine/triggers/smbus/SMBusFamilyClause.h"

namespace {
I2CFamilyTrigger::Form smbusForm(const QString& clockName, const QString& dataName, int clkStretchMode) {
    I2CFamilyTrigger::Form f;
    f.clockName = clockName;
    f.dataName = dataName;
    f.clkStretchMode = clkStretchMode;
    return f;
}
} // namespace

SMBusFamilyTrigger::SMBusFamilyTrigger(TRIG* block, int channelCount, QWidget* parent,
                                       const QString& clockName, const QString& dataName, int clkStretchMode)
    : I2CFamilyTrigger(block, channelCount, parent, smbusForm(clockName, dataName, clkStretchMode)) {}

void SMBusFamilyTrigger::setFamilyModel(SMBusFamilyClause* model) {
    m_pFamily = model;
    I2CFamilyTrigger::setFamilyModel(model, stretchFields(model, &SMBusFamilyClause::fI2cPort));
}

quint8* SMBusFamilyTrigger::buildCommand() {
    return m_pFamily ? m_pFamily->buildCommand(callerBlock(), &m_channels) : nullptr;
}

void SMBusFamilyTrigger::writeDefaults(TRIG* block, bool port) {
    SMBusFamilyClause::writeDefaults(block, port);
}

void SMBusFamilyTrigger::writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32, bool portFlag,
                                           const quint8*, int) {
    quint16 channels[2] = {0, 1};
    for (int s = 0; channelList && s < 2 && channelList[s] >= 0; ++s)
        channels[s] = quint16(channelList[s]);
    SMBusFamilyClause::writeProtocolDefaults(block, channels, portFlag);
}
