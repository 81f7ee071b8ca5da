// The Modbus filter panel: what typing leaves in its edits, what Apply
// writes into the filter blob, and what the panel shows back.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/modbus/cMODBUSFilter.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "widgets/pa/protocols/modbus/MODBUSFilterWidget.h"
#include "widgets/pa/protocols/modbus/MODBUSWidgetsRow.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The initializer runs registerMODBUSWidgets() while the program's statics are set up, and the
// comma operator then yields true. The widgets are thus registered before a test body builds a
// Panel.
[[maybe_unused]] const bool kMODBUSFilterPanelRegistered = (registerMODBUSWidgets(), true);

struct Panel {
    PAProtocolInstance instance;
    MODBUSFilterWidget* panel = nullptr;
    cMODBUSFilter* filter = nullptr;

    // The protocol is selected first because both the widget and instance.filter are taken from
    // the instance afterwards. qobject_cast gives null for a widget of another type, so the tests
    // assert on panel before they use the edits.
    Panel() {
        EXPECT_EQ(1, instance.selectProtocol(kMODBUSProtocolCode));
        panel = qobject_cast<MODBUSFilterWidget*>(instance.createFilterWidget(0, 0));
        filter = static_cast<cMODBUSFilter*>(instance.filter);
    }
    // Only the panel is deleted here; filter is borrowed from instance. The destructor body runs
    // before the members are destroyed, so the panel goes while the instance still exists.
    ~Panel() { delete panel; }
    // The lookup is by object name, so renaming the edit in the widget makes this return null.
    QLineEdit* address() const { return panel->findChild<QLineEdit*>("m_edAddrValue"); }
    QLineEdit* function() const { return panel->findChild<QLineEdit*>("m_edFuncValue"); }
};

TEST(MODBUSFilterPanel, TypingApplyAndTheBlob) {
    struct Case {
        const char* name;
        const char* addr;
        const char* func;
        const char* addrShown; // what the edit keeps
        const char* funcShown;
        std::vector<int> addresses, functions;
        int enable;
    } cases[] = {
        {"a pair each", "1f", "03", "1F", "03", {0x1F}, {0x03}, 1},
        {"0x1f keeps 01", "0x1f", "", "01", "", {0x01}, {}, 1},
        {"a lone digit gives nothing: disabled", "5", "", "5", "", {}, {}, 0},
        {"extra characters are dropped", "g2z-A9", "ff0", "2A", "FF", {0x2A}, {0xFF}, 1},
        {"empty edits: disabled", "", "", "", "", {}, {}, 0},
        {"only a function", "", "10", "", "10", {}, {0x10}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p;
        ASSERT_TRUE(p.panel);
        // The edit filters text set by program too: "0x1f" loses the x, leaving "01f", and two
        // characters are kept, "01". Likewise "g2z-A9" becomes "2A".
        p.address()->setText(QString::fromLatin1(c.addr));
        p.function()->setText(QString::fromLatin1(c.func));
        EXPECT_EQ(QString::fromLatin1(c.addrShown), p.address()->text());
        EXPECT_EQ(QString::fromLatin1(c.funcShown), p.function()->text());
        // With bit 8 set beforehand, an enabled filter must read 0x101 and a disabled one 0x100,
        // so a write to the whole field would show.
        p.filter->blob().header.enable = 0x100; // upper bytes stay as they are
        p.panel->FilterApply();
        const MODBUSFilterBlob& f = p.filter->blob();
        EXPECT_EQ(0x100 | c.enable, f.header.enable);
        // Building the vector from the count checks count and values together; an empty
        // expectation needs a count of 0.
        EXPECT_EQ(c.addresses, std::vector<int>(f.addresses, f.addresses + f.addressCount));
        EXPECT_EQ(c.functions, std::vector<int>(f.functions, f.functions + f.functionCount));
        EXPECT_FALSE(p.panel->m_changed);
    }
}

TEST(MODBUSFilterPanel, PairsOfTheAppliedText) {
    // The edits keep two characters; Apply reads what the filter would get
    // from any text.
    struct Case {
        const char* text;
        std::vector<int> values;
    } cases[] = {
        {"0x1F", {0x1F}}, {"12 34 5", {0x12, 0x34}}, {"x1", {}}, {"abcdef0123", {0xAB, 0xCD, 0xEF, 0x01}},
        {"", {}},
    };
    for (const Case& c : cases) {
        qint32 v[8] = {};
        // The return value is the number of pairs stored. "0x1F" gives 1F and not 01, so digits
        // are not paired across another character, and the last 5 of "12 34 5" is dropped.
        const int n = MODBUSFilterWidget::pairHexDigits(QString::fromLatin1(c.text), v);
        EXPECT_EQ(c.values, std::vector<int>(v, v + n)) << c.text;
    }
}

TEST(MODBUSFilterPanel, ShowsBackOnlyTheTextsTheFilterHolds) {
    Panel p;
    ASSERT_TRUE(p.panel);
    p.address()->setText("0A");
    p.function()->setText("03");
    p.panel->FilterApply();
    // These changes are not applied, so the update has to replace them with the texts of the last
    // Apply.
    p.address()->clear();
    p.function()->setText("7");
    p.panel->FilterUpdate2UI();
    EXPECT_EQ(QString("0A"), p.address()->text());
    EXPECT_EQ(QString("03"), p.function()->text());
    EXPECT_FALSE(p.panel->m_changed);

    // A blob from a capture file brings values but no texts.
    quint8 blob[sizeof(MODBUSFilterBlob)];
    std::memcpy(blob, &p.filter->blob(), sizeof blob);
    Panel other;
    ASSERT_TRUE(other.panel);
    ASSERT_TRUE(other.filter->setFilter(blob, 0));
    // The copied blob is enabled, so the update does touch the edits: with no texts held, it
    // empties them and "55" must go.
    other.address()->setText("55");
    other.panel->FilterUpdate2UI();
    EXPECT_EQ(QString(), other.address()->text());
    EXPECT_EQ(QString(), other.function()->text());

    // Clear empties the edits and switches the filter off.
    p.panel->FilterClear();
    EXPECT_EQ(QString(), p.address()->text());
    EXPECT_FALSE(p.filter->isEnabled());
    // A disabled filter leaves the edits alone.
    p.address()->setText("12");
    p.panel->FilterUpdate2UI();
    EXPECT_EQ(QString("12"), p.address()->text());
}

} // namespace
