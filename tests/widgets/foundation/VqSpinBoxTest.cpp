/*
 * Checks the conversion between text and value in a spin box that can name channels by a letter
 * and a number. The first test feeds typed texts to validate() and valueFromText(), which must
 * agree on what is acceptable; the second sets values and reads the shown text back.
 */
#include "widgets/foundation/VqSpinBox.h"

#include <gtest/gtest.h>

namespace {

// In mode 2 the value is 32 per letter plus the number: B3 = 32 + 3 = 35, D31 = 3 * 32 + 31 = 127,
// and a letter alone means number 0. With fSkipPodA the count starts at B, so B3 is 3 and A is
// refused. Spaces and case do not matter.
TEST(VqSpinBox, TextsPerMode) {
    struct Case {
        int mode;
        bool skipA;
        const char* text;
        bool accepted;
        int value;
    } cases[] = {
        {1, false, "31", true, 31},  {1, false, "32", false, 0},     {1, false, " 1 2 ", true, 12},
        {1, false, "0", true, 0},    {1, false, "", false, 0},       {1, false, "-1", false, 0},
        {1, false, "+3", false, 0},  {1, false, "A3", false, 0},     {1, false, "1e1", false, 0},
        {2, false, "b3", true, 35},  {2, false, "A0", true, 0},      {2, false, "D31", true, 127},
        {2, false, "C", true, 64},   {2, false, "d 3 1", true, 127}, {2, false, "E1", false, 0},
        {2, false, "A32", false, 0}, {2, false, "", false, 0},       {2, false, "7", false, 0},
        {2, true, "A3", false, 0},   {2, true, "B3", true, 3},       {2, true, "D31", true, 95},
        {3, false, "a31", true, 31},
    };
    for (const Case& c : cases) {
        VqSpinBox box;
        box.iNameMode = c.mode;
        box.fSkipPodA = c.skipA;
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        // Refused texts, the empty one included, are Invalid and not Intermediate.
        EXPECT_EQ(box.validate(text, pos), c.accepted ? QValidator::Acceptable : QValidator::Invalid)
            << c.mode << " '" << c.text << "'";
        EXPECT_EQ(box.valueFromText(QString::fromLatin1(c.text)), c.value) << c.mode << " '" << c.text << "'";
    }
}

TEST(VqSpinBox, ShownTextsReadBackInEveryMode) {
    struct Case {
        int mode;
        bool skipA;
        int value;
        const char* text;
    } cases[] = {
        {1, false, 17, "17"},   {2, false, 0, "A0"}, {2, false, 35, "B3"},
        {2, false, 127, "D31"}, {2, true, 0, "B0"},  {2, true, 95, "D31"},
    };
    for (const Case& c : cases) {
        VqSpinBox box;
        box.iNameMode = c.mode;
        box.fSkipPodA = c.skipA;
        // The range is set first because setValue() limits the value to the range in force.
        box.setRange(0, 127);
        box.setValue(c.value);
        EXPECT_EQ(box.text(), c.text);
        QString shown = box.text();
        int pos = 0;
        EXPECT_EQ(box.validate(shown, pos), QValidator::Acceptable) << c.text;
        EXPECT_EQ(box.valueFromText(shown), c.value) << c.text;
    }
}

} // namespace
