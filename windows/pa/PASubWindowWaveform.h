#pragma once
// The PA window's included-waveform part: its display modes, the LA decoders
// the protocol derives from its settings, the channels its own port feeds,
// and the start of the conversion into an LA window. The view is the window's.
#include "engine/plugins/PluginInterface.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

class PASubWindow;

class PASubWindowWaveform : public QObject {
    Q_OBJECT
public:
    static constexpr int kWaveformSlots = 16;
    static constexpr int kWaveformTextSize = 32;
    static constexpr int kWaveformDescriptorBytes = 8192;
    static constexpr int kLADescriptorSize = 390;

    explicit PASubWindowWaveform(PASubWindow* window);

    // The include-waveform texts the tool bar offers for a protocol: 2 none,
    // 1 primary and secondary, 0 show or hide.
    static int waveformSupportKind(int code, bool secondary);
    // The LA channels the protocol's own port feeds (first one and the
    // signal names); false and nothing with the LA port or another protocol.
    static bool protocolPortChannels(int code, bool portInUse, int* firstChannel, QStringList* names);
    bool protocolPortChannels(bool portInUse, int* firstChannel, QStringList* names) const;
    void applyWaveformDecoders(bool doAnalysis);
    // The tool bar's mode into the window and the protocol's settings.
    void applyWaveformDisplayMode();
    // The mode the settings store keeps for the protocol back into the tool bar.
    void restoreWaveformMode();
    void showDetailDock();
    // The protocol's settings ask for the second detail pane.
    bool usesSecondDetailPane() const;
    // The display mode last applied (0 hidden, 1 all, 2 primary, 3 secondary).
    int waveformMode() const { return m_iWaveformMode; }
    int waveformSupport() const { return m_iWaveformSupport; }
    bool waveformModePending() const { return m_fWaveformPending; }

    void SetFWID(uint dwID, bool fSecondary);
    void SetFWID(uint dwID) { SetFWID(dwID, false); }
    void on_IncludeWavefrom(int mode, bool fLabelChange, bool fRefeshDecode);
    void on_waveformShow(bool show);
    void On_ConvertLaSave(bool fStackDSO);

signals:
    void ChannelLabelChanged(quint8* labelData, int decodeCount, DecodeDataSetting* setting,
                             const char** decoderNames, const char** displayNames, bool doAnalysis);

private:
    // Fills the descriptor, name and display-text tables; the decoder count.
    int prepareWaveformTables(bool primary, bool secondary);
    void applyPortMapping();
    void setWaveformSupportOf(int kind);
    PASubWindow* w;
    int m_iWaveformMode = 0;
    int m_iWaveformSupport = 0;
    bool m_fWaveformPending = false;
    QByteArray m_portSelection;
    QByteArray m_decoderSettings;
    char m_decoderNameText[kWaveformSlots][kWaveformTextSize] = {};
    char m_displayText[kWaveformSlots][kWaveformTextSize] = {};
    char* m_decoderNamePtr[kWaveformSlots] = {};
    char* m_displayPtr[kWaveformSlots] = {};
};
