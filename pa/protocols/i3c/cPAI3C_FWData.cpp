#include "pa/protocols/i3c/cPAI3C_FWData.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/framework/PAReportColumns.h"
#include "pa/protocols/i3c/I3COpsRow.h"
#include "pa/protocols/i3c/cI3CParam.h"

cPAI3C_FWData::cPAI3C_FWData(PAProtocolInstance* owner, int columnCount, cI3CParam* param)
    : cPAFWData(owner), m_param(param) {
    setColumnCount(columnCount);
}

bool i3cShowCurrentColumns(PAProtocolInstance* instance) {
    setI3CColumnsInUse(i3cCurrentColumns());
    if (!instance || !instance->mainColumns)
        return false;
    // Each window's own layout is judged, not only the shared choice: another
    // window's capture may have reset that while this one still shows the
    // earlier layout.
    if (*instance->mainColumns == PAReportColumns(i3cCurrentColumns()))
        return false;
    i3cReplaceColumns(instance, i3cCurrentColumns());
    return true;
}

void cPAI3C_FWData::beginI3CCapture(int bytes) {
    I3CSettingsBlob& s = m_param->blob();
    // Without a sample store there is nothing to feed.
    beginCapture(bytes, s.header.laMode != 0 && m_sampleStore);
    i3cShowCurrentColumns(m_owner);
    if (m_owner && m_owner->mainColumns)
        setColumnCount(m_owner->mainColumns->count());
    s.header.layoutSelector = kI3CCurrentLayoutMarker;
    m_option205 = s.option205;
    m_startupMode = s.startupMode;
}
