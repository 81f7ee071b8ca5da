// The button pieces the plug-in dialogs share: a hand-kept radio group
// (each button's bit stored on its own, one checked after a click), the
// Default/OK/Cancel foot row and the OK/Cancel pair of a sub-dialog, and the
// refusal of a record of another layout.
#include "engine/plugins/PluginInterface.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginMessageBox.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Exercises the shared button helpers on bare dialogs, clicking the buttons and reading QDialog's
// result without running an event loop. ButtonGroupDlg makes a kept radio group and the layout
// refusal reachable from a test. The refusal's message box is diverted to noteRefusal, which
// records its text in g_refusals.
const int kButtonsIconColours[4] = {0, 1, 2, 3};

class ButtonGroupDlg : public PluginSettingsDlg {
public:
    explicit ButtonGroupDlg(DecodeDataSetting* c = nullptr)
        : PluginSettingsDlg(c, QString(), kButtonsIconColours, nullptr) {
        // The number becomes part of the object name, so the three are radio7 to radio9.
        for (int i = 0; i < 3; ++i)
            buttons[i] = namedRadio(this, "", 7 + i);
        keepOneChecked({buttons[0], buttons[1], buttons[2]});
    }
    void onDefault() override {}
    // Makes execIfFits callable from a test, with the outcome of the layout check passed in.
    int refuse(bool fits) { return execIfFits(fits, QStringLiteral("Group")); }

    QRadioButton* buttons[3];
};

QStringList g_refusals;
// Stands in for the modal box, which would wait for a user, and answers Ok at once.
QMessageBox::StandardButton noteRefusal(QWidget*, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons) {
    g_refusals << title + ": " + text;
    return QMessageBox::Ok;
}

TEST(DialogButtons, KeptGroupLeavesOnlyTheClickedButtonChecked) {
    ButtonGroupDlg d;
    EXPECT_EQ(d.buttons[2]->objectName(), QStringLiteral("radio9"));
    // Outside Qt's groups: the record may hold any mix until one is clicked.
    d.buttons[0]->setChecked(true);
    // Both stay checked because only a click enforces the group; setting a state from code does
    // not.
    d.buttons[1]->setChecked(true);
    EXPECT_TRUE(d.buttons[0]->isChecked());
    d.buttons[2]->click();
    EXPECT_FALSE(d.buttons[0]->isChecked());
    EXPECT_FALSE(d.buttons[1]->isChecked());
    EXPECT_TRUE(d.buttons[2]->isChecked());
    // Outside an exclusive group a click toggles a Qt button, so the group has to check this one
    // again.
    d.buttons[2]->click(); // clicking the checked one keeps it checked
    EXPECT_TRUE(d.buttons[2]->isChecked());
}

TEST(DialogButtons, RecordOfAnotherLayoutIsRefusedWithItsCaption) {
    DecodeDataSetting c = {};
    c.size = VQ_DECODE_DATA_SETTING_SIZE;
    EXPECT_TRUE(PluginRecordDlg::recordFits(&c));
    EXPECT_EQ(PluginRecordDlg::fittingRecord(&c), &c);
    // Four bytes short is already another layout: the size must match, and a null record does not
    // fit either.
    c.size = VQ_DECODE_DATA_SETTING_SIZE - 4;
    EXPECT_FALSE(PluginRecordDlg::recordFits(&c));
    EXPECT_EQ(PluginRecordDlg::fittingRecord(&c), nullptr);
    EXPECT_FALSE(PluginRecordDlg::recordFits(nullptr));

    g_refusals.clear();
    vqplugin::setMessageBoxHook(noteRefusal);
    ButtonGroupDlg d;
    EXPECT_EQ(d.refuse(false), int(QDialog::Rejected));
    // The hook is global, so it is removed before the checks and later tests do not inherit it.
    vqplugin::setMessageBoxHook(nullptr);
    EXPECT_EQ(g_refusals, QStringList{QStringLiteral("Group: Plugin Version Incompatible!")});
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
}

// The angle brackets show that each caption went through the translating callback, and the counter
// that only Default runs the other one.
TEST(DialogButtons, FootRowDefaultsAcceptsAndRejects) {
    QDialog d;
    auto* top = new QVBoxLayout(&d);
    int defaults = 0;
    QPushButton* cancel = vqplugin::addFootButtons(
        &d, top, [](const char* english) { return QStringLiteral("<%1>").arg(QLatin1String(english)); },
        [&defaults] { ++defaults; });
    auto* def = d.findChild<QPushButton*>(QStringLiteral("default"));
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("ok"));
    ASSERT_TRUE(def && ok && cancel);
    EXPECT_EQ(cancel->objectName(), QStringLiteral("cancel"));
    EXPECT_EQ(def->text(), QStringLiteral("<Default>"));
    EXPECT_EQ(cancel->text(), QStringLiteral("<Cancel>"));
    EXPECT_TRUE(ok->isDefault());
    // In a dialog, an autoDefault button takes over Enter when it has the focus. Switching that
    // off on all three leaves Enter to OK.
    for (QPushButton* b : {def, ok, cancel})
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    def->click();
    EXPECT_EQ(defaults, 1);
    ok->click();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    cancel->click();
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
    EXPECT_EQ(defaults, 1);
}

// Unlike addFootButtons, which returns Cancel, this helper returns OK, so Cancel is looked up by
// name.
TEST(DialogButtons, OkCancelPairOfASubDialog) {
    QDialog d;
    auto* row = new QHBoxLayout(&d);
    QPushButton* ok = vqplugin::addOkCancel(&d, row);
    auto* cancel = d.findChild<QPushButton*>(QStringLiteral("cancel"));
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->objectName(), QStringLiteral("ok"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->autoDefault());
    // A layout counts spacers as items too, so 2 means that nothing but the buttons was added.
    EXPECT_EQ(row->count(), 2);
    ok->click();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    cancel->click();
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
}

} // namespace
