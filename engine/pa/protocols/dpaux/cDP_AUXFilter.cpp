#include "engine/pa/protocols/dpaux/cDP_AUXFilter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/protocols/dpaux/DPAUXNames.h"
#include "engine/pa/protocols/dpaux/cPADP_AUX_FWData.h"
#include "engine/protocols/dpaux/DpcdRegisterTable.h"

#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {
// Whether name occurs in text. Cell texts and names are short: comparing
// four characters at a time in place beats the library's search here.
bool contains(std::string_view text, std::string_view name) {
    if (name.size() > text.size())
        return false;
    const size_t n = name.size();
    const char* const end = text.data() + (text.size() - n);
    for (const char* at = text.data(); at <= end; ++at) {
        size_t k = 0;
        for (; k + 4 <= n; k += 4) {
            quint32 a, b;
            std::memcpy(&a, at + k, 4);
            std::memcpy(&b, name.data() + k, 4);
            if (a != b)
                break;
        }
        if (k + 4 <= n)
            continue;
        while (k < n && at[k] == name[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

std::string_view cellText(const PAReportRecord& record, int cell, QByteArray* keep) {
    int n = 0;
    const char* text = record.cells.textOf(cell, &n, keep);
    return std::string_view(text, size_t(n));
}
} // namespace

const char* dpAuxFilterReplyName(int i) {
    // The three named replies of each part; the reserved ones are not listed.
    if (i < 0 || i >= kDPAUXFilterReplyKinds)
        return "";
    return i < 3 ? dpaux::auxReplyName(uint32_t(i)) : dpaux::i2cReplyName(uint32_t(i - 3));
}

namespace {
// The description rows that get an address row, in order, at most two per
// check byte. 00081h-0008Fh are read through the port type in 00080h and
// get none.
constexpr int kDPAUXAddressRowsMax = 2 * kDPAUXFilterAddresses;
struct AddressRows {
    const DpcdRegisterEntry* rows[kDPAUXAddressRowsMax];
    int count = 0;
    AddressRows() {
        const DpcdRegisterEntry* all = dpcdRowsInOrder();
        for (int i = 0; i < dpcdRowCount() && count < kDPAUXAddressRowsMax; ++i)
            if (all[i].address < 0x81 || all[i].address > 0x8F)
                rows[count++] = &all[i];
    }
};

const AddressRows& addressRows() {
    static const AddressRows rows;
    return rows;
}
} // namespace

int dpAuxFilterAddressRows() {
    return addressRows().count;
}

const DpcdRegisterEntry* dpAuxFilterAddressEntry(int row) {
    return row >= 0 && row < addressRows().count ? addressRows().rows[row] : nullptr;
}

uint32_t dpAuxFilterAddress(int row) {
    const DpcdRegisterEntry* e = dpAuxFilterAddressEntry(row);
    return e ? e->address : 0;
}

bool dpAuxAddressChecked(const DPAUXFilterBlob& f, int row) {
    if (row < 0 || row >= kDPAUXAddressRowsMax)
        return false;
    const int bit = row / kDPAUXFilterAddresses;
    return (f.addresses[row % kDPAUXFilterAddresses] >> bit & 1) != 0;
}

void dpAuxSetAddressChecked(DPAUXFilterBlob& f, int row, bool on) {
    if (row < 0 || row >= kDPAUXAddressRowsMax)
        return;
    const quint8 bit = quint8(1u << (row / kDPAUXFilterAddresses));
    quint8& byte = f.addresses[row % kDPAUXFilterAddresses];
    byte = on ? quint8(byte | bit) : quint8(byte & ~bit);
}

cDP_AUXFilter::cDP_AUXFilter(PAProtocolInstance* instance, cPADP_AUX_FWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

bool cDP_AUXFilter::matchRecord(const PAReportRecord& record) const {
    const DPAUXFilterBlob& f = m_filter;
    QByteArray keepCommand, keepAddress;
    const std::string_view command = cellText(record, kDPAUXCellCommand, &keepCommand);
    const std::string_view address = cellText(record, kDPAUXCellAddress, &keepAddress);
    if (!command.empty())
        m_kindFlag = 1;
    if (!address.empty())
        m_addressFlag = 1;
    int detailFlag = 1;
    int unknownFlag = 1;

    if (!m_checkedValid)
        makeChecks();
    const CommandDecision& d = decide(command);
    // The two wake boxes hide the rows they name, as their texts say.
    const bool wakeHidden =
        (f.wake && command == "AUX_PHY_WAKE Signal") || (f.wakeAck && command == "AUX_PHY_WAKE_ACK Signal");
    if (d.checkedKind || wakeHidden)
        m_kindFlag = 0;
    if (f.addressCount > 0 && !address.empty()) {
        for (const CheckedAddress& a : m_checked)
            if (contains(address, std::string_view(a.text, size_t(a.size)))) {
                m_addressFlag = 0;
                break;
            }
    }
    if (f.hideDetail && command.empty())
        detailFlag = 0;
    // Only this record's own answer: not asked once the row is hidden.
    if (f.hideUnknown && m_kindFlag && m_addressFlag && detailFlag && d.unknown)
        unknownFlag = 0;
    return m_kindFlag && m_addressFlag && detailFlag && unknownFlag;
}

bool cDP_AUXFilter::setFilter(const void* blob, int which) {
    m_checkedValid = false;
    return cDecoderListFilter::setFilter(blob, which);
}

bool cDP_AUXFilter::prepare(int which) {
    m_checkedValid = false;
    return cDecoderListFilter::prepare(which);
}

const cDP_AUXFilter::CommandDecision& cDP_AUXFilter::decide(std::string_view command) const {
    // The decoder writes commands from a short list of texts: remembered
    // answers, one slot per text's hash, spare searching each record's text
    // for every checked name.
    const size_t n = command.size();
    const unsigned char* c = reinterpret_cast<const unsigned char*>(command.data());
    const size_t hash = n ? n * 31u + c[0] * 7u + c[n / 2] * 3u + c[n - 1] : 0;
    CommandDecision& slot = n <= sizeof slot.text ? m_decisions[hash % kDecisions] : m_spare;
    if (slot.size == int(n) && std::memcmp(slot.text, command.data(), n) == 0)
        return slot;
    slot.checkedKind = false;
    for (const std::string_view name : m_checkedKinds)
        if (contains(command, name)) {
            slot.checkedKind = true;
            break;
        }
    slot.unknown = contains(command, "Unknown");
    // A text too long to remember is judged again each time.
    slot.size = n <= sizeof slot.text ? int(n) : -1;
    if (slot.size > 0)
        std::memcpy(slot.text, command.data(), n);
    return slot;
}

void cDP_AUXFilter::makeChecks() const {
    for (CommandDecision& d : m_decisions)
        d.size = -1;
    m_checkedKinds.clear();
    if (m_filter.requestCount > 0)
        for (int i = 0; i < kDPAUXFilterRequestKinds; ++i)
            if (m_filter.requests[i])
                m_checkedKinds.push_back(dpAuxRequestKinds[i].name);
    if (m_filter.replyCount > 0)
        for (int i = 0; i < kDPAUXFilterReplyKinds; ++i)
            if (m_filter.replies[i])
                m_checkedKinds.push_back(dpAuxFilterReplyName(i));
    m_checked.clear();
    // Check bits past the address list stand for no address.
    const int rows = dpAuxFilterAddressRows();
    for (int i = 0; i < rows; ++i)
        if (dpAuxAddressChecked(m_filter, i)) {
            CheckedAddress a;
            a.size = std::snprintf(a.text, sizeof a.text, "%05X", unsigned(dpAuxFilterAddress(i)));
            m_checked.push_back(a);
        }
    m_checkedValid = true;
}
