// Trigger programming of the capture controller: which trigger dialog serves
// which type, the silent refresh before a capture, quick sets and the blocks
// of converted PA captures. Also the hardware glitch filter dialog.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/Formatting.h"
#include "engine/foundation/TriggerTypes.h"
#include "engine/la/capture/BasicTriggerPrograms.h"
#include "engine/la/capture/GlitchFilterSetting.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/triggers/TriggerEditor.h"

#include <cstring>
#include <memory>

namespace {

// Tells whether a block carries a program at all. A length of 0 counts as zero.
bool isZero(const void* p, size_t n) {
    const uchar* b = static_cast<const uchar*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i])
            return false;
    return true;
}

// A basic type whose dialog is not built: the program it had, else free run.
void fallbackBasicProgram(const quint8* stored, int storedLength, const TRIG& block, LA_TRIG_SETTING* out) {
    // Only a program of exactly this size can be taken for an LA_TRIG_SETTING. The commands of
    // clause and simple types are built by their editors with lengths of their own.
    if (stored && storedLength == int(sizeof(LA_TRIG_SETTING)))
        std::memcpy(out, stored, sizeof *out);
    else if (!isZero(block.program, sizeof block.program))
        std::memcpy(out, block.program, sizeof *out);
    else
        fillDefaultTriggerBlock(out);
}

// GUI thread.
CaptureQuestionRunner g_question = nullptr;

} // namespace

// While no runner is set, the question is not asked and the trigger position stays as it is.
void setCaptureQuestionRunner(CaptureQuestionRunner runner) {
    g_question = runner;
}

// Selects a trigger type, builds its program, sends it to the device if there is one, and stores
// the block under the type. Called through a signal it opens the type's dialog. Called directly it
// builds the program silently from the block.
void LaCapture::on_TriggerSetting(int iTrigTypeSel) {
    const int sel = iTrigTypeSel;
    if (sel < 0 || sel >= kTriggerTypeCount)
        return;
    QObject* from = sender();
    QObject* parent = from;
    // sender() is null only outside a signal. It also stays set when another slot of this object,
    // itself started by a signal, calls this method directly.
    const bool interactive = from != nullptr;
    const int oldType = m_trig.triggerType;
    // Kept aside because restoring another type's block may overwrite the position, which belongs
    // to the capture and not to the type.
    quint64 position = m_trig.triggerPosition;
    if (sel != m_trig.triggerType) {
        // The block stored for the new type comes in first and is then stamped with the type. The
        // held program belonged to the old type and is dropped.
        m_store.restore(sel, &m_trig);
        m_trig.triggerType = sel;
        deleteTriggerProgram();
    }
    // A restored block carries the rate of the time it was stored. The editors below are created
    // on this block, so the present rate has to be in it first.
    m_trig.sampleRate = quint64(m_sampleRate);
    m_trig.triggerPosition = position;
    const int channels = deviceChannelCount();
    const bool portFlag = m_owner && (m_owner->deviceOptionFlags() & 1);
    const int dev = int(m_device);
    const TriggerEditorInfo info = triggerEditorInfo(sel);

    LA_TRIG_SETTING local;
    // Free run is the starting point. Types 0 and 7 keep it, and so does a basic editor that
    // returns no setting.
    fillDefaultTriggerBlock(&local);
    bool basic = false, external = false;
    std::unique_ptr<BasicTriggerEditor> basicDlg;
    std::unique_ptr<ClauseTriggerEditor> clause;
    std::unique_ptr<SimpleTriggerEditor> simple;
    if (sel == 0) {
        basic = true;
    } else if (sel == 1) {
        basic = true;
        initManualTriggerProgram(&local);
        std::memcpy(m_trig.program, &local, sizeof local);
    } else if (sel == 7) {
        basic = true;
        external = true;
    } else if (info.kind == TriggerEditorKind::Basic) {
        basic = true;
        basicDlg.reset(createBasicTriggerEditor(sel, &m_trig, channels, parent));
        if (!basicDlg)
            fallbackBasicProgram(m_program, m_programLength, m_trig, &local);
    } else if (info.kind == TriggerEditorKind::Clause) {
        // The mode is switched before the user has confirmed anything. A cancelled dialog is made
        // good at the end by sendTriggerSetting, which sets the mode of the old type again.
        setLaMode(info.laMode);
        clause.reset(createClauseTriggerEditor(sel, &m_trig, channels, portFlag, parent));
    } else if (info.kind == TriggerEditorKind::Simple) {
        setLaMode(113);
        simple.reset(createSimpleTriggerEditor(sel, &m_trig, channels, parent));
    }
    if (hasDevice())
        callPaSetTrigIn(dev, external);

    bool cancelled = false, programmed = false;
    bool mapFlag = false;
    QStringList names;
    int begin = 0;
    if (clause) {
        if (hasDevice()) {
            callPaEnablePureLAMode(dev, 1);
            callPaEnableLAMode(dev, 1);
        }
        if (interactive) {
            cancelled = !clause->runEditor();
        } else {
            // Without a dialog these two calls take its place and bring the stored block into the
            // editor before its program is taken.
            clause->resetClauseModel();
            clause->transferBlock(true);
        }
        if (!cancelled) {
            takeClauseProgram(clause.get());
            mapFlag = clause->mappingFlag();
            m_portMapping = mapFlag ? 1 : 0;
            // A negative port group means the type has no port of its own, and the port chosen
            // earlier stays.
            if (info.portGroup >= 0)
                m_mappedPort = info.portGroup;
            if (hasDevice()) {
                callPaEnableExtPin(dev, m_portMapping);
                callPaSelectExtPin(dev, m_mappedPort);
            }
            names = clause->portNames();
            begin = clause->channelMapBegin();
            m_trig.triggerType = sel;
            m_trig.triggerPosition = position;
            m_trig.flags |= kTrigFlagProtocol;
            if (hasDevice()) {
                callPaSetPassCnt(dev, 0);
                // takeClauseProgram may leave no program. The modes and pins are then set, but no
                // command is sent.
                if (m_program)
                    callPaSendCmd(dev, 1, m_program, m_programLength);
            }
            programmed = true;
        }
    } else if (basic) {
        // Asked only where the answer can change something: in a dialog run with the position
        // still below 99. The new value reaches m_trig further down, with the program.
        if (sel == 1 && interactive && position < 99) {
            if (g_question && g_question(parent, tr("Manual Trigger"),
                                         tr("Do you wish to change the Trigger Position setting to 99% to "
                                            "maximize the Pre-Trigger memory size?")))
                position = 99;
        }
        if (hasDevice()) {
            callPaEnablePureLAMode(dev, 0);
            callPaEnableLAMode(dev, 0);
            callPaEnableExtPin(dev, m_portMapping);
            callPaSelectExtPin(dev, m_mappedPort);
        }
        // Null for types 0, 1 and 7 and where no dialog could be built. The program is then
        // already in local.
        if (basicDlg) {
            prepareBasicEditor(basicDlg.get());
            if (interactive)
                cancelled = !basicDlg->runEditor();
            else
                basicDlg->collect();
            if (!cancelled) {
                // When the editor returns no setting, the free-run program filled in above stays
                // in local.
                if (const LA_TRIG_SETTING* got = basicDlg->setting())
                    local = *got;
                m_trig.passCount = basicDlg->passCount;
                m_triggerChannels = basicDlg->channelList();
            }
        }
        if (!cancelled) {
            if (sel == 1)
                std::memcpy(&local, m_trig.program, sizeof local);
            setLaMode(int(kLaModeCode));
            setTriggerProgram(&local, int(sizeof local));
            // The program is kept twice: in m_program for the device, and in the block, which goes
            // into the store. From there fallbackBasicProgram can find it again once m_program is
            // gone.
            std::memcpy(m_trig.program, &local, sizeof local);
            m_trig.triggerType = sel;
            m_trig.triggerPosition = position;
            if (hasDevice()) {
                callPaSetPassCnt(dev, int(m_trig.passCount));
                callPaSendCmd(dev, 1, m_program, m_programLength);
            }
            programmed = true;
        }
    } else if (simple) {
        if (hasDevice()) {
            callPaEnablePureLAMode(dev, 1);
            callPaEnableLAMode(dev, 1);
            callPaEnableExtPin(dev, m_portMapping);
            callPaSelectExtPin(dev, m_mappedPort);
        }
        if (interactive)
            cancelled = !simple->runEditor();
        if (!cancelled) {
            // The old program is freed before its pointer is overwritten. The built command then
            // belongs to this object, which frees it with delete[].
            deleteTriggerProgram();
            m_programLength = simple->commandSize();
            m_program = simple->buildCommand();
            m_triggerChannels = simple->channelList();
            // Comes before the fallback below, so that with an empty command the free-run program
            // is the last thing written into the block.
            simple->writeBlockBack();
            if (!m_program || m_programLength <= 0) {
                delete[] m_program;
                LA_TRIG_SETTING freeRun;
                fillDefaultTriggerBlock(&freeRun);
                std::memcpy(m_trig.program, &freeRun, sizeof freeRun);
                // The pointer has just been freed and must be null before setTriggerProgram
                // replaces the held program.
                m_program = nullptr;
                setTriggerProgram(&freeRun, int(sizeof freeRun));
            }
            m_trig.triggerType = sel;
            m_trig.triggerPosition = position;
            if (hasDevice()) {
                callPaSetPassCnt(dev, 0);
                callPaSendCmd(dev, 1, m_program, m_programLength);
            }
            programmed = true;
        }
    }
    // A type without a dialog only keeps its block.

    if (programmed)
        emit sig_UpdateMappingPort(mapFlag, names, begin);
    if (cancelled) {
        // By now the block, the device modes and perhaps the held program already belong to the
        // selected type. The old block is fetched from the store, and sendTriggerSetting rebuilds
        // and sends its program.
        m_store.restore(oldType, &m_trig);
        m_trig.triggerType = oldType;
        // The trigger position is a capture setting the dialog did not change.
        m_trig.triggerPosition = position;
        sendTriggerSetting();
    } else {
        // Storing the block under its type is what lets a later switch back to this type find its
        // settings again.
        m_store.set(sel, m_trig);
        computeEffectiveGlitchFilter();
        emitGlitchFilter(m_glitchEffective, triggerClockFromSampleRate(m_sampleRate));
    }
    emitCaptureInfo();
}

// Common ending for the basic types in sendTriggerSetting: logic analyzer mode, program, then pass
// count and command. Without a device the program is only held in m_program.
void LaCapture::sendBasicProgram(const LA_TRIG_SETTING& local, bool withDevice) {
    setLaMode(int(kLaModeCode));
    setTriggerProgram(&local, int(sizeof local));
    if (withDevice) {
        callPaSetPassCnt(int(m_device), int(m_trig.passCount));
        callPaSendCmd(int(m_device), 1, m_program, m_programLength);
    }
}

// Rebuilds the program of the current type from m_trig and sends it without opening a dialog.
// Unlike on_TriggerSetting it does not write to the store, so it can put back an old type after a
// cancelled dialog.
void LaCapture::sendTriggerSetting() {
    const int t = m_trig.triggerType;
    const int dev = int(m_device);
    // This path decides the port flag by the model code, not the option flags.
    const bool portFlag = m_owner && m_owner->deviceModelCode() != 0;
    const TriggerEditorInfo info = triggerEditorInfo(t);
    LA_TRIG_SETTING local;
    fillDefaultTriggerBlock(&local);
    bool basic = false;
    std::unique_ptr<BasicTriggerEditor> basicDlg;
    std::unique_ptr<ClauseTriggerEditor> clause;
    std::unique_ptr<SimpleTriggerEditor> simple;
    if (t == 0 || t == 7) {
        // External input: the device takes its trigger from the pin; the
        // free-run program goes with it.
        basic = true;
    } else if (t == 1) {
        basic = true;
        initManualTriggerProgram(&local);
        // Written into the block as well, so that the block and the program sent at the end agree.
        std::memcpy(m_trig.program, &local, sizeof local);
    } else if (info.kind == TriggerEditorKind::Basic) {
        basic = true;
        basicDlg.reset(createBasicTriggerEditor(t, &m_trig, 16, nullptr));
        if (!basicDlg)
            fallbackBasicProgram(m_program, m_programLength, m_trig, &local);
    } else if (info.kind == TriggerEditorKind::Clause) {
        setLaMode(info.laMode);
        clause.reset(createClauseTriggerEditor(t, &m_trig, 16, portFlag, nullptr));
    } else if (info.kind == TriggerEditorKind::Simple) {
        setLaMode(113);
        simple.reset(createSimpleTriggerEditor(t, &m_trig, 16, nullptr));
    }
    // True only for type 7. For all other types it switches the external input off.
    if (hasDevice())
        callPaSetTrigIn(dev, t == 7);

    if (clause) {
        takeClauseProgram(clause.get());
        m_portMapping = clause->mappingFlag() ? 1 : 0;
        if (hasDevice())
            callPaEnableExtPin(dev, m_portMapping);
        emit sig_UpdateMappingPort(m_portMapping != 0, clause->portNames(), clause->channelMapBegin());
        // The port names and the channel start were read above, while the editor still existed.
        // The device calls need only m_program, which this object owns.
        clause.reset();
        if (hasDevice()) {
            callPaEnablePureLAMode(dev, 1);
            callPaEnableLAMode(dev, 1);
            callPaSetPassCnt(dev, 0);
            if (m_program)
                callPaSendCmd(dev, 1, m_program, m_programLength);
        }
    } else if (basic) {
        if (hasDevice()) {
            callPaEnablePureLAMode(dev, 0);
            callPaEnableLAMode(dev, 0);
            callPaEnableExtPin(dev, 0);
        }
        if (basicDlg) {
            basicDlg->setWaveformView(m_owner ? m_owner->waveformView() : nullptr);
            basicDlg->setSampleRate(m_sampleRate);
            // The held program may be read as an LA_TRIG_SETTING only when its length fits. After
            // a clause or simple type it usually does not, and the program inside the block is
            // used instead.
            if (hasTriggerProgram() && m_programLength == int(sizeof(LA_TRIG_SETTING)))
                basicDlg->setPreviousSetting(reinterpret_cast<const LA_TRIG_SETTING*>(m_program));
            else
                basicDlg->setPreviousSetting(reinterpret_cast<const LA_TRIG_SETTING*>(m_trig.program));
            basicDlg->setParameterArea(m_trig.parameters);
            // Read only after view, rate, previous setting and parameters are all in place, since
            // the setting is taken from the editor without a dialog run.
            if (const LA_TRIG_SETTING* got = basicDlg->setting())
                local = *got;
            m_triggerChannels = basicDlg->channelList();
            basicDlg.reset();
        }
        sendBasicProgram(local, hasDevice());
    } else if (simple) {
        deleteTriggerProgram();
        m_programLength = simple->commandSize();
        m_program = simple->buildCommand();
        m_triggerChannels = simple->channelList();
        // An empty or missing command is replaced by free run, in the block and as the held
        // program, so the send below has a program to pass on.
        if (!m_program || m_programLength <= 0) {
            delete[] m_program;
            m_program = nullptr;
            fillDefaultTriggerBlock(&local);
            std::memcpy(m_trig.program, &local, sizeof local);
            setTriggerProgram(&local, int(sizeof local));
        }
        if (hasDevice())
            callPaEnableExtPin(dev, 0);
        emit sig_UpdateMappingPort(false, QStringList(), 0);
        simple.reset();
        if (hasDevice()) {
            callPaEnablePureLAMode(dev, 1);
            callPaEnableLAMode(dev, 1);
            callPaSetPassCnt(dev, 0);
            callPaSendCmd(dev, 1, m_program, m_programLength);
        }
    }
    // The thresholds go out last and for every type: the first value for the logic channels, the
    // second through the I2C call.
    if (hasDevice()) {
        callPaSetLAThreshold(dev, m_threshold[0]);
        callPaSetI2CThreshold(dev, m_threshold[1]);
    }
}

// Rebuilds m_program from the stored block without device calls or signals. If no editor can be
// created, or the type has none, the program held so far stays.
void LaCapture::applyStoredTriggerProgram() {
    const int t = m_trig.triggerType;
    const int channels = deviceChannelCount();
    // Set before the editors are created, as they work on this block and would otherwise use the
    // rate of an earlier capture.
    m_trig.sampleRate = quint64(m_sampleRate);
    const TriggerEditorInfo info = triggerEditorInfo(t);
    if (info.kind == TriggerEditorKind::Basic) {
        std::unique_ptr<BasicTriggerEditor> dlg(createBasicTriggerEditor(t, &m_trig, channels, nullptr));
        if (!dlg)
            return;
        prepareBasicEditor(dlg.get());
        dlg->collect();
        // Without a setting both the held program and the one in the block stay unchanged, while
        // the pass count and channel list are still taken over.
        if (const LA_TRIG_SETTING* got = dlg->setting()) {
            setTriggerProgram(got, int(sizeof *got));
            std::memcpy(m_trig.program, got, sizeof *got);
        }
        m_trig.passCount = dlg->passCount;
        m_triggerChannels = dlg->channelList();
    } else if (info.kind == TriggerEditorKind::Simple) {
        std::unique_ptr<SimpleTriggerEditor> dlg(createSimpleTriggerEditor(t, &m_trig, channels, nullptr));
        if (!dlg)
            return;
        dlg->transferBlock(true);
        const int length = dlg->commandSize();
        // The built command is handed over for good: adoptTriggerProgram either keeps it or frees
        // it.
        adoptTriggerProgram(dlg->buildCommand(), length);
        m_triggerChannels = dlg->channelList();
    } else if (info.kind == TriggerEditorKind::Clause) {
        std::unique_ptr<ClauseTriggerEditor> dlg(
            createClauseTriggerEditor(t, &m_trig, channels, false, nullptr));
        if (!dlg)
            return;
        // The block may have been stored at another sample rate, so the timing is recomputed
        // before the command is measured and built.
        dlg->recomputeBitTiming();
        const int length = dlg->commandSize();
        adoptTriggerProgram(dlg->buildCommand(), length);
        m_triggerChannels = dlg->channelList();
    }
}

// Drops the old program even when the editor builds none. Pointer and length then say "no program"
// together, and callers test m_program before they send.
void LaCapture::takeClauseProgram(ClauseTriggerEditor* clause) {
    deleteTriggerProgram();
    m_programLength = clause->commandSize();
    m_program = clause->buildCommand();
    if (!m_program)
        m_programLength = 0;
    m_triggerChannels = clause->channelList();
}

// Owns the command from the call on. A usable one replaces the held program, while a null or empty
// one is freed and the old program stays, unlike in takeClauseProgram.
void LaCapture::adoptTriggerProgram(quint8* command, int length) {
    if (command && length > 0) {
        deleteTriggerProgram();
        m_program = command;
        m_programLength = length;
    } else {
        delete[] command;
    }
}

// Sets up a trigger type with its defaults in one step, without a dialog. A type the device does
// not support is replaced by type 2, so the result is true in every case.
bool LaCapture::applyQuickSetTrigger(int type, bool fMapping, int threshold_mV) {
    // The original wish is remembered, because the port mapping below still depends on it after
    // type has become 2.
    const int requested = type;
    const bool supported =
        isTriggerTypeSupported(m_owner ? m_owner->deviceProtocolCodes() : QList<int>(), type);
    const int dev = int(m_device);
    m_clockMode = 0;
    // Applies the unchanged rate again now that the clock mode is 0.
    setSampleRate(m_sampleRate);
    if (!supported)
        type = 2;
    deleteTriggerProgram();
    m_trig.sampleRate = quint64(m_sampleRate);
    m_portMapping = fMapping ? 1 : 0;
    // One threshold serves both inputs.
    setThreshold(threshold_mV, 0);
    setThreshold(threshold_mV, 1);

    bool mapFlag = false;
    QStringList names;
    int begin = 0;
    int passCount = 0;
    bool send = false;
    const TriggerEditorInfo info = triggerEditorInfo(type);
    // Three ways from here: clause types from 8 upwards, type 10 on its own, and the basic types,
    // which all get an edge program.
    if (type >= 8 && type != 10) {
        setLaMode(info.laMode);
        std::unique_ptr<ClauseTriggerEditor> dlg(
            createClauseTriggerEditor(type, &m_trig, deviceChannelCount(), fMapping, nullptr));
        if (hasDevice()) {
            callPaEnablePureLAMode(dev, 1);
            callPaEnableLAMode(dev, 1);
        }
        if (dlg) {
            dlg->writeDefaults(&m_trig, fMapping);
            // The dialog read the block before its defaults: one built on the
            // new block gives the command and mapping flag they set.
            dlg.reset(createClauseTriggerEditor(type, &m_trig, deviceChannelCount(), fMapping, nullptr));
        }
        // Tested again because the second editor may be missing too. In that case send stays false
        // and no command goes out.
        if (dlg) {
            const int length = dlg->commandSize();
            m_program = dlg->buildCommand();
            m_programLength = m_program ? length : 0;
            m_triggerChannels = dlg->channelList();
            names = dlg->portNames();
            begin = dlg->channelMapBegin();
            mapFlag = dlg->mappingFlag();
            send = m_program != nullptr;
        }
        if (hasDevice()) {
            if (fMapping) {
                callPaEnableExtPin(dev, 1);
                // Only type 9 selects the I2C port. The other mapped clause types switch it off.
                callPaSetSelI2CPort(dev, type == 9);
            } else {
                callPaEnableExtPin(dev, 0);
            }
        }
    } else if (type == 10) {
        // Only the mode is set for type 10. No program is built or sent, and the type itself is
        // recorded near the end.
        setLaMode(113);
    } else {
        m_portMapping = 0;
        setLaMode(int(kLaModeCode));
        if (hasDevice()) {
            callPaEnablePureLAMode(dev, 0);
            callPaEnableLAMode(dev, 0);
        }
        // The channel whose edge triggers: 0 normally, 15 when the signal comes in through the
        // mapped port.
        int c = 0;
        // Types 34 and 48 get here only when the device does not support them and type has become
        // 2. With mapping wanted, 34 then selects port 3 and 48 port 4, and the trigger is an edge
        // on channel 15.
        if (fMapping && (requested == 34 || requested == 48)) {
            names = QStringList{requested == 34 ? QStringLiteral("DP Aux") : QStringLiteral("10BASE-T1S")};
            m_mappedPort = requested == 34 ? 3 : 4;
            if (hasDevice()) {
                callPaEnableExtPin(dev, 1);
                callPaSelectExtPin(dev, m_mappedPort);
                callPaSetSelI2CPort(dev, 0);
            }
            m_portMapping = 1;
            c = 15;
        } else if (hasDevice()) {
            callPaEnableExtPin(dev, 0);
        }
        LA_TRIG_SETTING edge;
        initChannelTriggerProgram(&edge, c, true);
        setTriggerProgram(&edge, int(sizeof edge));
        begin = c;
        // The mapping is announced only for the port case, where the channel is 15.
        mapFlag = c == 15;
        passCount = int(m_trig.passCount);
        send = true;
    }
    if (type != 10) {
        m_trig.triggerType = type;
        // Without a built program m_program may be null, so send guards the command.
        if (hasDevice() && send) {
            callPaSetPassCnt(dev, passCount);
            callPaSendCmd(dev, 1, m_program, m_programLength);
        }
    }
    m_trig.triggerType = type;
    m_trig.flags |= kTrigFlagProtocol;
    emitCaptureInfo();
    emit sig_UpdateMemory(formatMegabytes(m_memorySize), QString(), QString());
    emit sig_UpdateMappingPort(mapFlag, names, begin);
    return true;
}

// Fills a block for a converted PA capture and touches neither the device nor this object's own
// trigger. An editor created on the block writes the protocol's defaults into it.
void LaCapture::buildProtocolTriggerBlock(TRIG* out, qint32 protocolCode, quint32 channelWord, qint64 rate,
                                          const qint16* channelList, bool portFlag, const quint8* paSettings,
                                          int paSettingsLength) {
    if (!out)
        return;
    initTriggerBlock(out);
    if (rate <= 0)
        rate = 200000000;
    // In place before the editor is created, which may work out its defaults from the rate. It is
    // set once more after the defaults, in case they overwrote it.
    out->sampleRate = quint64(rate);
    const int type = triggerTypeOfPaProtocol(protocolCode);
    // A PA settings block is at most 40960 bytes; a longer length is not trusted.
    const int length = qBound(0, paSettingsLength, 40960);
    if (type == 10) {
        std::unique_ptr<SimpleTriggerEditor> dlg(createSimpleTriggerEditor(type, out, 16, nullptr));
        if (dlg)
            dlg->writeDefaultsFromParameters(out, channelList, channelWord, portFlag, paSettings, length);
        // Recorded even when no editor could be created, so the block still names its protocol.
        // For type 0 the block keeps what initTriggerBlock gave it.
        out->triggerType = type;
    } else if (type != 0) {
        std::unique_ptr<ClauseTriggerEditor> dlg(createClauseTriggerEditor(type, out, 16, false, nullptr));
        if (dlg)
            dlg->writeDefaultsFromParameters(out, channelList, channelWord, portFlag, paSettings, length);
        out->triggerType = type;
    }
    out->sampleRate = quint64(rate);
    out->flags |= kTrigFlagProtocol;
}

// ---- hardware glitch filter ----

namespace {
// GUI thread.
GlitchFilterDialogRunner g_glitchDialog = nullptr;
} // namespace

void setGlitchFilterDialogRunner(GlitchFilterDialogRunner runner) {
    g_glitchDialog = runner;
}

// The dialog works on m_glitch directly. Only after it is accepted are the effective filter and
// its display brought up to date, with the same clock the dialog was given.
void LaCapture::onGlitchFilterChanged(QWidget* pWidget) {
    const qint64 clock = triggerClockFromSampleRate(m_sampleRate);
    if (!g_glitchDialog || !g_glitchDialog(m_glitch, quint64(clock), deviceChannelCount(), pWidget))
        return;
    computeEffectiveGlitchFilter();
    emitGlitchFilter(m_glitchEffective, clock);
}

// Gives a basic editor all it needs before runEditor or collect is called. The order matters for
// the callers, which read the setting straight afterwards.
void LaCapture::prepareBasicEditor(BasicTriggerEditor* editor) {
    editor->setWaveformView(m_owner ? m_owner->waveformView() : nullptr);
    editor->setSampleRate(m_sampleRate);
    editor->passCount = m_trig.passCount;
    // Passed on only when the held program has the size of an LA_TRIG_SETTING. Otherwise the
    // editor gets no previous setting here and has the block it was created on.
    if (hasTriggerProgram() && m_programLength == int(sizeof(LA_TRIG_SETTING)))
        editor->setPreviousSetting(reinterpret_cast<const LA_TRIG_SETTING*>(m_program));
    editor->setParameterArea(m_trig.parameters);
}
