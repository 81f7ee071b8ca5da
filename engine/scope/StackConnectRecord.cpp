/*
 * Turns the records of failed connection attempts into report rows and hands the records to a
 * registered function for display. Status codes become names through a table made of the VISA
 * names plus one code of the program's own. stackConnectRows works from its arguments and that
 * table alone, while showStackConnectReport depends on a runner having been set before.
 */
#include "engine/scope/StackConnectRecord.h"

#include "platform/visa/VisaApi.h"

#include <cstring>
#include <vector>

namespace {

// While this is null, showStackConnectReport does nothing.
StackConnectReportRunner g_reportRunner = nullptr;

// Built once, on first use. The entries borrow the name pointers of the VISA table instead of
// copying the text.
const std::vector<StackConnectStatusName>& statusNameTable() {
    static const std::vector<StackConnectStatusName> names = [] {
        int n = 0;
        const VisaStatusName* visa = visaStatusNames(&n);
        std::vector<StackConnectStatusName> list;
        for (int i = 0; i < n; ++i)
            list.push_back({visa[i].code, visa[i].name});
        list.push_back({kNotSupportedDevice, "NOT_SUPPORTED_DEVICE"});
        return list;
    }();
    return names;
}

// A NUL-terminated field, read no further than its size.
QString fieldText(const char* field, size_t size) {
    // A field filled to its last byte has no NUL, so strnlen stops at the field's size.
    return QString::fromLatin1(field, int(strnlen(field, size)));
}

} // namespace

const StackConnectStatusName* stackConnectStatusNames(int* count) {
    if (count)
        *count = int(statusNameTable().size());
    return statusNameTable().data();
}

QString stackConnectStatusText(qint32 status) {
    for (const StackConnectStatusName& n : statusNameTable())
        if (n.code == status)
            return QString::fromLatin1(n.name);
    // The cast to unsigned avoids a minus sign: -2, if the table lacks it, reads FFFFFFFE.
    return QString::number(quint32(status), 16).toUpper().right(8);
}

// A failed attempt gives one row, under viFindRsrc if searched and under viOpen if addressed
// directly. A successful one gives three rows, or four when a search came first.
QVector<StackConnectRow> stackConnectRows(const StackConnectRecord* records, int count) {
    QVector<StackConnectRow> rows;
    if (!records)
        return rows;
    for (int i = 0; i < count; ++i) {
        const StackConnectRecord& r = records[i];
        const QString resource = fieldText(r.resource, sizeof r.resource);
        const QString reply = fieldText(r.reply, sizeof r.reply);
        if (r.searched == 1) {
            QString result = resource;
            if (r.status < 0) {
                result = stackConnectStatusText(r.status);
                // The reply is added so that the user sees which instrument was turned down.
                if (r.status == kNotSupportedDevice)
                    result += QStringLiteral(" (") + reply + QLatin1Char(')');
            }
            rows.append({QStringLiteral("viFindRsrc"), QStringLiteral("USB?*INSTR\n"), result});
            if (r.status < 0)
                continue;
        }
        rows.append({QStringLiteral("viOpen"), resource,
                     r.status >= 0 ? QStringLiteral("VI_SUCCESS") : stackConnectStatusText(r.status)});
        if (r.status < 0)
            continue;
        rows.append({QStringLiteral("viWrite"), QStringLiteral("*idn?\n"), QStringLiteral("VI_SUCCESS")});
        // The last value sets fitHeight, as a reply can run to many characters.
        rows.append({QStringLiteral("viRead"), QString(), reply, true});
    }
    return rows;
}

void setStackConnectReportRunner(StackConnectReportRunner runner) {
    g_reportRunner = runner;
}

void showStackConnectReport(const StackConnectRecord* records, int count) {
    if (g_reportRunner && records && count > 0)
        g_reportRunner(records, count, QStringLiteral("ZAD Ivoza Connection Information"));
}
