// The included waveform of a PA capture: its display modes, the LA decoders
// the protocol derives from its settings, the channels its own port feeds,
// and the start of the conversion into an LA window.
#include "windows/pa/PASubWindowWaveform.h"

#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowFilter.h"
#include "windows/pa/PASubWindowSearch.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/reports/PAFilterModel.h"
#include "subwindow/LaToolBar.h"
#include "widgets/la/decode/LaCursorMeas.h"
#include "widgets/waveform/WaveformArea.h"
#include "ui_PA_Report.h"

#include <QDockWidget>
#include <cstring>

namespace {
// Byte of the protocol's settings blob that holds the display mode, 0 to 3. on_IncludeWavefrom
// writes it and restoreWaveformMode reads it back, so both must use the same place.
constexpr int kModeOffset = 28;
// Blob byte that applyWaveformDisplayMode copies from the running instance into the settings
// store.
constexpr int kColumnLayoutOffset = 14;

// The tool bar's include-waveform menu ends each change in its
// include-waveform signal, which is all the window reads.
void toolBarSetMode(LaToolBar* bar, int mode) {
    if (bar)
        bar->setWaveformDisplayMode(mode, false, false);
}
void toolBarSetSupport(LaToolBar* bar, int kind, int param) {
    if (bar)
        bar->setWaveformSupport(kind, param);
}
void toolBarSetPending(LaToolBar* bar, bool pending) {
    if (bar)
        bar->setWaveformSelPending(pending);
}

// Rows may give fewer than five codes or two names. The rest is zero or null by aggregate
// initialisation, and the lookup skips both, so the row for 104 yields the single name CAN.
struct PortChannels {
    int codes[5];
    int first;
    const char* names[2];
};
const PortChannels kPortChannels[] = {
    {{100, 118, 119, 121, 125}, 9, {"SCL", "SDA"}},
    {{102, 117}, 4, {"Tx", "Rx"}},
    {{104}, 11, {"CAN"}},
    {{112}, 12, {"Tx", "Rx"}},
    {{122}, 13, {"Tx", "Rx"}},
    {{126}, 15, {"Aux"}},
};

// The instance's own blob, empty without a protocol.
QByteArray instanceBlob(PAProtocolInstance* instance) {
    QByteArray own;
    if (instance && instance->row()) {
        // The buffer is offered at full size and then cut to the length getParamBlob reports. A
        // negative answer becomes an empty blob through qMax.
        own.resize(kPAMaxParamBlobSize);
        own.resize(qMax(0, instance->getParamBlob(own.data(), own.size())));
    }
    return own;
}
// Byte at of the instance's blob set to value; the blob as it was before.
// The byte is written into the instance's own blob: setting the whole blob
// back would also re-pick the report's columns of a row whose layout follows
// its settings, under the models already bound (and the decoder mid-capture).
QByteArray setInstanceByte(PAProtocolInstance* instance, int at, char value) {
    QByteArray own = instanceBlob(instance);
    // A blob longer than at also proves that the instance is not null, so the calls below need no
    // check of their own.
    if (own.size() > at) {
        if (auto* live = static_cast<char*>(instance->paramData())) {
            live[at] = value;
        } else {
            QByteArray changed = own;
            changed[at] = value;
            instance->setParamBlob(changed.constData());
        }
    }
    return own;
}
// Byte at of the stored blob of code set to value and stored back with the same size.
void setStoredByte(PAProtocolSettings* store, int code, int at, char value) {
    if (!store || !store->hasParamBlob(code))
        return;
    const int size = store->paramSize(code);
    if (size <= at)
        return;
    QByteArray stored(static_cast<const char*>(store->paramBlob(code)), size);
    stored[at] = value;
    store->setParamBlob(code, stored.data(), size);
}
} // namespace

PASubWindowWaveform::PASubWindowWaveform(PASubWindow* window)
    : QObject(window), w(window), m_portSelection(1024, '\0'),
      m_decoderSettings(kWaveformDescriptorBytes, '\0') {}

// The answer depends on both the code and the flag: 330 gives 2 without secondary and 0 with it,
// 310 gives 0 without and 1 with it, and a code in neither list gives 0.
int PASubWindowWaveform::waveformSupportKind(int code, bool secondary) {
    static const int kNone[] = {330, 850, 860, 1890, 2000, 2530, 2532, 2533, 2534, 3030};
    static const int kTwoSets[] = {310, 320, 340};
    for (int c : kNone)
        if (c == code)
            return secondary ? 0 : 2;
    for (int c : kTwoSets)
        if (c == code)
            return secondary ? 1 : 0;
    return 0;
}

bool PASubWindowWaveform::protocolPortChannels(int code, bool portInUse, int* firstChannel, QStringList* names) {
    // The outputs are reset before any test, so a false return leaves -1 and an empty list rather
    // than values of an earlier call.
    if (firstChannel)
        *firstChannel = -1;
    if (names)
        names->clear();
    if (!portInUse)
        return false;
    for (const PortChannels& row : kPortChannels)
        for (int c : row.codes)
            if (c != 0 && c == code) {
                if (firstChannel)
                    *firstChannel = row.first;
                if (names)
                    for (const char* n : row.names)
                        if (n)
                            names->append(QLatin1String(n));
                return true;
            }
    return false;
}

bool PASubWindowWaveform::protocolPortChannels(bool portInUse, int* firstChannel, QStringList* names) const {
    return protocolPortChannels(w->protocolCode, portInUse, firstChannel, names);
}

void PASubWindowWaveform::SetFWID(uint dwID, bool fSecondary) {
    // The code has to be stored first, because setWaveformSupportOf hands the window's
    // protocolCode to the tool bar along with the kind.
    w->protocolCode = int(dwID);
    setWaveformSupportOf(waveformSupportKind(w->protocolCode, fSecondary));
}

void PASubWindowWaveform::setWaveformSupportOf(int kind) {
    m_iWaveformSupport = kind;
    toolBarSetSupport(w->toolBar, kind, w->protocolCode);
}

void PASubWindowWaveform::on_IncludeWavefrom(int mode, bool fLabelChange, bool fRefeshDecode) {
    mode = qBound(0, mode, 3);
    // Set before the decoders are applied below: applyWaveformDecoders picks the decoder sets from
    // this member, not from an argument.
    m_iWaveformMode = mode;
    if (mode == 0 && w->m_pWaveform)
        w->m_pWaveform->onForceStopDecode();
    // The mode goes into both copies of the settings, the stored blob and the running instance's,
    // so that the two agree. A blob too short to have the byte is left alone.
    setStoredByte(w->m_session->settings(), w->protocolCode, kModeOffset, char(mode));
    setInstanceByte(w->m_session->instance(), kModeOffset, char(mode));
    if (mode != 0 && (fLabelChange || fRefeshDecode))
        applyWaveformDecoders(fRefeshDecode);
    on_waveformShow(mode != 0);
}

void PASubWindowWaveform::on_waveformShow(bool show) {
    w->m_ui->waveWidget->setVisible(show);
    if (w->m_pCursorMeas)
        w->m_pCursorMeas->setVisible(show);
    if (show)
        w->m_ui->waveWidget->raise();
}

// Call it after getPortSelection has been given m_portSelection, because the primary-only path
// clears byte 1 of that buffer. The returned count tells how many leading slots are valid; slots
// beyond it may still hold leftover text.
int PASubWindowWaveform::prepareWaveformTables(bool primary, bool secondary) {
    for (int i = 0; i < kWaveformSlots; ++i) {
        m_decoderNameText[i][0] = m_displayText[i][0] = '\0';
        m_decoderNamePtr[i] = m_decoderNameText[i];
        m_displayPtr[i] = m_displayText[i];
    }
    if (!primary && !secondary)
        return 0;
    // Set before the instance is asked, so slot 0 keeps this text if the instance writes none
    // there.
    std::strcpy(m_displayText[0], "Decode");
    m_decoderSettings.fill('\0', kWaveformDescriptorBytes);
    // Taken after fill, which may reallocate the array and would leave an earlier pointer
    // dangling.
    char* d = m_decoderSettings.data();
    const quint32 answer =
        quint32(w->m_session->instance() ? w->m_session->instance()->getLADecodeSettings(
                                            d, kWaveformDescriptorBytes,
                                            reinterpret_cast<int**>(m_decoderNamePtr), m_displayPtr)
                                      : 0);
    // A module's counts are kept to what the tables and the buffer hold.
    const int room = qMin(kWaveformSlots, kWaveformDescriptorBytes / kLADescriptorSize);
    // The answer packs the primary count in the low 16 bits and the secondary count in the high
    // 16. Room is 16 slots, as 8192 / 390 would allow 21. For 12 primary and 10 secondary decoders
    // p stays 12 and s is cut to the 4 slots left.
    const int p = qMin(int(answer & 0xFFFF), room);
    const int s = qMin(int(answer >> 16), room - p);
    if (primary && secondary)
        return p + s;
    if (primary) {
        m_portSelection[1] = '\0';
        return p;
    }
    // Secondary decoders follow the primary ones, so for the secondary set alone they move down to
    // slot 0. With p = 2 and s = 3, 1170 bytes move from offset 780 to 0; the ranges overlap,
    // hence memmove. The text rows go in rising order, so each is read before it is overwritten.
    // With p = 0 they already start at slot 0.
    if (s > 0 && p > 0) {
        std::memmove(d, d + p * kLADescriptorSize, size_t(s * kLADescriptorSize));
        for (int i = 0; i < s; ++i) {
            std::memmove(m_decoderNameText[i], m_decoderNameText[p + i], kWaveformTextSize);
            std::memmove(m_displayText[i], m_displayText[p + i], kWaveformTextSize);
        }
    }
    return s;
}

// The view marks the channels that the protocol port feeds.
void PASubWindowWaveform::applyPortMapping() {
    // Bit 0 of the first port selection byte decides whether the protocol's own port counts as in
    // use, so the buffer must have been filled by getPortSelection before this runs.
    int first = -1;
    QStringList names;
    const bool mapped = protocolPortChannels((m_portSelection.at(0) & 1) != 0, &first, &names);
    if (w->m_pWaveform) {
        w->m_pWaveform->labelTable().setMappedPorts(mapped, names, first);
        w->m_pWaveform->update();
    }
}

// Mode 1 takes both decoder sets, 2 the primary and 3 the secondary one; mode 0 takes neither and
// yields a count of 0. Without a settings store the primary set is used whatever the mode.
void PASubWindowWaveform::applyWaveformDecoders(bool doAnalysis) {
    bool primary = true, secondary = false;
    if (w->m_session->settings()) {
        primary = m_iWaveformMode == 1 || m_iWaveformMode == 2;
        secondary = m_iWaveformMode == 1 || m_iWaveformMode == 3;
    }
    if (!w->m_session->instance() ||
        !w->m_session->instance()->getPortSelection(m_portSelection.data(), m_portSelection.size())) {
        // Without a port selection the receivers get an empty label set and null tables. The array
        // lives on the stack, so it is valid only during the emit.
        quint8 none[32] = {};
        emit ChannelLabelChanged(none, 0, nullptr, nullptr, nullptr, false);
        return;
    }
    const int count = prepareWaveformTables(primary, secondary);
    // The pointers lead into member buffers that the next prepareWaveformTables call overwrites,
    // so a receiver must copy what it wants to keep.
    emit ChannelLabelChanged(reinterpret_cast<quint8*>(m_portSelection.data()), count,
                             reinterpret_cast<DecodeDataSetting*>(m_decoderSettings.data()),
                             const_cast<const char**>(m_decoderNamePtr),
                             const_cast<const char**>(m_displayPtr), doAnalysis);
    applyPortMapping();
}

void PASubWindowWaveform::applyWaveformDisplayMode() {
    m_fWaveformPending = false;
    toolBarSetPending(w->toolBar, false);
    on_IncludeWavefrom(m_iWaveformMode, true, true);
    // on_IncludeWavefrom has already put the mode into the instance; this call matters for the
    // blob it returns, whose column layout byte then goes into the store.
    const QByteArray own = setInstanceByte(w->m_session->instance(), kModeOffset, char(m_iWaveformMode));
    if (own.size() > kColumnLayoutOffset)
        setStoredByte(w->m_session->settings(), w->protocolCode, kColumnLayoutOffset, own.at(kColumnLayoutOffset));
    showDetailDock();
    w->filterPart()->loadFilterBlob();
    emit w->filterPart()->sig_FilterUpdate2UI();
}

void PASubWindowWaveform::restoreWaveformMode() {
    int stored = 0;
    // Read as unsigned, so a byte of 200 is clamped to 3 below; as a signed char it would turn
    // negative and end as 0.
    if (w->m_session->settings() && w->m_session->settings()->paramSize(w->protocolCode) > kModeOffset)
        stored = static_cast<const quint8*>(w->m_session->settings()->paramBlob(w->protocolCode))[kModeOffset];
    if (stored != 0) {
        toolBarSetMode(w->toolBar, qBound(0, stored, 3));
        m_fWaveformPending = false;
    } else {
        // A stored 0 and a missing byte are treated alike: the tool bar's mode is not touched and
        // the choice is marked pending until applyWaveformDisplayMode clears it.
        m_fWaveformPending = true;
    }
    toolBarSetPending(w->toolBar, m_fWaveformPending);
    setWaveformSupportOf(waveformSupportKind(w->protocolCode, false));
}

bool PASubWindowWaveform::usesSecondDetailPane() const {
    // 120 is the end of the four-byte value at offset 116. It is copied with memcpy because the
    // blob promises no alignment for a qint32.
    if (!w->m_session->settings() || w->m_session->settings()->paramSize(w->protocolCode) < 120)
        return false;
    qint32 v = 0;
    std::memcpy(&v, static_cast<const char*>(w->m_session->settings()->paramBlob(w->protocolCode)) + 116, sizeof v);
    return v != 0;
}

void PASubWindowWaveform::showDetailDock() {
    const bool second = usesSecondDetailPane();
    QDockWidget* shown = second ? w->m_ui->detailWidget2 : w->m_ui->detailWidget;
    (second ? w->m_ui->detailWidget : w->m_ui->detailWidget2)->hide();
    shown->show();
    shown->raise();
}

void PASubWindowWaveform::On_ConvertLaSave(bool fStackDSO) {
    // Searches are asked to stop and hiding pauses; the conversion goes on.
    w->m_searchPart->interrupt();
    for (PAFilterModel* m : w->m_pFilterModel)
        if (m)
            m->pauseHideWorker();
    // With the waveform hidden the view has no decoder labels yet.
    if (m_iWaveformMode == 0 && w->m_session->instance() &&
        w->m_session->instance()->getPortSelection(m_portSelection.data(), m_portSelection.size())) {
        // Both sets are asked for directly, since applyWaveformDecoders would select none in mode
        // 0. The labels go straight to the view with analysis off, and m_iWaveformMode stays 0.
        const int count = prepareWaveformTables(true, true);
        if (w->m_pWaveform)
            w->m_pWaveform->onLabelChangedEx(reinterpret_cast<quint8*>(m_portSelection.data()), count,
                                          reinterpret_cast<DecodeDataSetting*>(m_decoderSettings.data()),
                                          const_cast<const char**>(m_decoderNamePtr),
                                          const_cast<const char**>(m_displayPtr), false);
        applyPortMapping();
    }
    // Sent in every case, also when there is no instance or the waveform is already shown.
    emit w->sig_ConvertLaSave(w, w->m_pWaveform, fStackDSO);
}
