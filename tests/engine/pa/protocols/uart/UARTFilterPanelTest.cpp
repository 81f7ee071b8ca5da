// The UART filter panel offscreen: Apply writes the hidden line into the
// filter blob, Update shows an enabled filter and leaves the form alone for
// a disabled one, Clear switches the filter off.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/uart/cUARTFilter.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "widgets/pa/protocols/uart/UARTFilterWidget.h"
#include "widgets/pa/protocols/uart/UARTWidgetsRow.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives each test its own instance with the UART protocol selected and the filter panel made
// through it. Tests drive the combo box and the filter blob directly and watch how the panel
// carries values between them. A fatal failure in SetUp keeps the test body from running on null
// pointers.
class UARTFilterPanel : public ::testing::Test {
protected:
    void SetUp() override {
        registerUARTWidgets();
        ASSERT_EQ(1, instance.selectProtocol(kUARTProtocolCode));
        filter = static_cast<cUARTFilter*>(instance.filter);
        panel.reset(qobject_cast<UARTFilterWidget*>(instance.createFilterWidget(0, 0)));
        ASSERT_TRUE(panel);
        combo = panel->findChild<QComboBox*>("m_cbFilterCh");
        ASSERT_TRUE(combo);
    }
    PAProtocolInstance instance;
    cUARTFilter* filter = nullptr;
    // Declared after the instance, so it is destroyed first, while the filter it works on still
    // exists. The combo box belongs to the panel and is not deleted here.
    std::unique_ptr<UARTFilterWidget> panel;
    QComboBox* combo = nullptr;
};

TEST_F(UARTFilterPanel, FormAndApply) {
    ASSERT_EQ(3, combo->count());
    EXPECT_EQ(QStringList({"None", "Tx", "Rx"}),
              QStringList({combo->itemText(0), combo->itemText(1), combo->itemText(2)}));
    EXPECT_EQ(QString("Hide channel"), panel->findChild<QLabel*>("label")->text());
    EXPECT_EQ(QSize(298, 89), panel->size());

    // The index is stored unchanged as the hidden line, and 0 (None) also switches the filter off.
    // Neighbouring rows must differ, because Qt signals a combo box change only when the index
    // really changes.
    struct Case {
        int index;
        int enable;
    } cases[] = {{2, 1}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        combo->setCurrentIndex(c.index);
        EXPECT_TRUE(panel->m_changed) << c.index;
        panel->FilterApply();
        EXPECT_FALSE(panel->m_changed);
        EXPECT_EQ(c.index, filter->blob().hiddenChannel);
        EXPECT_EQ(c.enable, filter->blob().header.enable);
        EXPECT_EQ(44, filter->blob().header.size);
    }
}

TEST_F(UARTFilterPanel, UpdateShowsAnEnabledFilterOnly) {
    struct Case {
        const char* name;
        int enable;
        int hidden;
        int shownBefore;
        int shownAfter;
    } cases[] = {
        {"enabled Rx", 1, 2, 0, 2},
        {"enabled Tx over Rx", 1, 1, 2, 1},
        {"disabled: the form keeps what it showed", 0, 1, 2, 2},
        {"a stored line outside the list shows None", 1, 7, 2, 0},
        {"a negative line shows None", 1, -1, 1, 0},
    };
    for (const Case& c : cases) {
        combo->setCurrentIndex(c.shownBefore);
        // Set by hand because choosing an index already shown signals nothing: the first row
        // leaves 2 showing and the second starts from 2.
        panel->m_changed = true;
        filter->blob().header.enable = c.enable;
        filter->blob().hiddenChannel = c.hidden;
        panel->FilterUpdate2UI();
        EXPECT_EQ(c.shownAfter, combo->currentIndex()) << c.name;
        EXPECT_FALSE(panel->m_changed) << c.name;
        // Showing changes nothing in the blob.
        EXPECT_EQ(c.hidden, filter->blob().hiddenChannel) << c.name;
    }
}

TEST_F(UARTFilterPanel, ClearSwitchesTheFilterOff) {
    combo->setCurrentIndex(2);
    panel->FilterApply();
    ASSERT_TRUE(filter->isEnabled());
    // Leaves an unapplied choice in the form over an enabled filter, so Clear has both to undo,
    // and must do it without a following Apply.
    combo->setCurrentIndex(1);
    panel->FilterClear();
    EXPECT_EQ(0, combo->currentIndex());
    EXPECT_FALSE(filter->isEnabled());
    EXPECT_FALSE(panel->m_changed);
}

} // namespace
