#pragma once
// The LA window's side of the exports: the job built from a capture session
// (its label rows, decoders, trigger and cursors) and the run for the
// save-as types and remote commands.
#include "engine/capturefiles/LaExport.h"

#include <memory>

class LaSubWindow;
class LaCaptureSession;

enum class LaExportKind { TransitionText, SampleText, StateText, Vcd, Matlab, Binary, TransitionBinary };

// The job of the session's logic, bus and decode rows in row order (scope rows
// have no logic data and are left out). Cursor codes 65..90 name cursors A..Z,
// any other code the data's edge; the two ends are taken in time order.
// `decoders` keeps the decode-item walkers the job points to.
void buildViewExportJob(LaCaptureSession* session, int startCursor, int endCursor, quint64 sampleRate,
                        int flags, LaExportJob* job,
                        std::vector<std::unique_ptr<LaExportDecodeSource>>* decoders);

// Runs one export for the window: clears its stop flag, uses the main
// window's progress word, the capture's sample rate and the window's keep
// flag. A failure leaves its reason in the main window's last save error.
// True when the file was written or the user stopped the export.
// `valueBits`: the value width of a transition-binary record.
bool runWindowExport(LaSubWindow* window, LaExportKind kind, const QString& fileName, int startCursor,
                     int endCursor, int flags, int valueBits = 16);

enum class LaEstimateKind { TransitionText, SampleText, Matlab, Binary };
// The size of an export of the window's data between two cursor codes, for
// the save-as dialog; 0 without data.
qint64 estimateWindowExport(LaSubWindow* window, LaEstimateKind kind, int startCursor, int endCursor);
