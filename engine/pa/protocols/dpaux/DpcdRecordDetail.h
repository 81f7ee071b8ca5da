#pragma once
// The Detail pane of a DisplayPort AUX record: the raw bytes of its
// transaction, then their meaning as DPCD registers.
#include "engine/pa/framework/PARecordList.h"

#include <QByteArray>
#include <QString>

class cPADP_AUX_FWData;

// Writes the Detail-pane markup of the record at row into *out. The pane
// works on its own copy of the decoder's interpretation state, with the
// versions of the current settings, and changes nothing of the decoder's.
void buildDpcdRecordDetail(const cPADP_AUX_FWData* decoder, PARecordList* list, const QByteArray& raw,
                           int row, QString* out);
