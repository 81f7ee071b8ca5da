#pragma once
// The waveform view's state that its parts share: the selected cursor and the
// result of the last cursor move, the time highlight, the instrument's scope
// numbering and the pod-B mapping of the shown capture, the fonts, and the
// corner buttons (the view's children, which the view makes). The view owns
// it and hands it to its parts by reference. GUI thread.
#include <QFont>
#include <QtGlobal>

class QToolButton;

struct WaveformViewState {
    // ---- cursors ----
    int iSelectedCursor = 0;
    bool fCursorMoveResult = false;

    // ---- the time highlight ----
    bool fHighlightMode = true;
    bool fHighlightShown = false;
    quint64 i64HighlightTS = 0;

    // ---- the instrument's shape ----
    bool fStackedScopeNumbering = false;
    bool fShownCapturePodB = false; // the pod-B mapping of the shown capture

    // ---- fonts ----
    QFont fontMain{QStringLiteral("Arial"), 9};
    QFont fontSmall{QStringLiteral("Arial"), 7};
    QFont fontMono{QStringLiteral("Courier"), 8};

    // ---- corner buttons ----
    QToolButton* pZoomInBtn = nullptr;
    QToolButton* pZoomOutBtn = nullptr;
    QToolButton* pAddLabelBtn = nullptr; // full view
    QToolButton* pDelLabelBtn = nullptr;
    QToolButton* pStopDecodeBtn = nullptr; // embedded view
    QToolButton* pDecodeBtn = nullptr;
    QToolButton* pCommentBtn = nullptr;
};
