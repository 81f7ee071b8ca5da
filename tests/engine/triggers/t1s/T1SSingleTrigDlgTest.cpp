// The MII single-trigger dialog offscreen: the flag byte of the parameters
// chooses between the given condition and a cleared editor, OK returns the
// edited record and parameters, Default clears, Cancel keeps the caller's
// record.
#include "engine/triggers/t1s/XBaseT1S_TrigObj.h"
#include "widgets/triggers/t1s/XBaseT1S_SingleTrigDlg.h"
#include "widgets/triggers/t1s/XBaseT1S_TrigObjWidget.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <cstring>

namespace {

using D = XBaseT1S_SingleTrigDlg;

// Copies the bytes, so that two buffers are compared by content and not by address.
QByteArray singleBytes(const quint8* p, int n) {
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

// Destination address 12:34:.. fully compared, the rest free.
struct Given {
    // Both buffers start as zeros, so mask bytes not set below mean don't care. Bytes 5 and 6 are
    // the first two of the destination, 11 and 12 their masks.
    quint8 record[D::kRecordSize] = {};
    quint8 parameters[D::kParamSize] = {};
    explicit Given(bool show) {
        record[5] = 0x12, record[6] = 0x34;
        record[11] = record[12] = 0xFF;
        parameters[D::kShowFlagAt] = show ? 1 : 0;
        parameters[17] = 1; // data type of condition 0 (block +129): IPv4
    }
};

// Searches below the dialog's frame, so an editor placed elsewhere gives null.
XBaseT1S_TrigObjWidget* editorOf(const D& d) {
    return dynamic_cast<XBaseT1S_TrigObjWidget*>(d.frame->findChild<XBaseT1S_TrigObjWidget*>());
}

// Four runs cross the flag with OK and Cancel. The first destination byte (+5) and the data type
// byte (17) are enough to tell the given condition from a cleared one: 0x12 and 1 against 0 and 0.
TEST(T1SSingleTrigDlg, FlagByteChoosesTheShownCondition) {
    const struct {
        const char* name;
        bool show;
        const char* da1; // first destination byte as shown
        bool ok;         // OK, else Cancel
        quint8 da1Stored;
        quint8 dataType;
    } cases[] = {
        {"flag set: the given record, Cancel returns it", true, "12h", false, 0x12, 1},
        {"flag set: OK stores it again", true, "12h", true, 0x12, 1},
        {"flag 0: a cleared editor, OK returns the cleared condition", false, "XXh", true, 0x00, 0},
        {"flag 0: Cancel keeps the caller's record", false, "XXh", false, 0x12, 1},
    };
    for (const auto& c : cases) {
        const Given g(c.show);
        // Declared outside the dialog's scope on purpose: a QPointer turns null when its widget is
        // destroyed, so it can still be asked after the dialog has gone.
        QPointer<XBaseT1S_TrigObjWidget> editor;
        {
            D dlg(g.record, g.parameters, nullptr);
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("MII Trigger Settings")) << c.name;
            EXPECT_EQ(dlg.frame->size(), QSize(380, 380)) << c.name;
            editor = editorOf(dlg);
            ASSERT_TRUE(editor) << c.name;
            EXPECT_EQ(editor->in_DA[0]->text(), QString::fromLatin1(c.da1)) << c.name;
            (c.ok ? dlg.bnOK : dlg.bnCancel)->click();
            // The click sets the result directly; no exec() and no event loop are needed.
            EXPECT_EQ(dlg.result(), c.ok ? QDialog::Accepted : QDialog::Rejected) << c.name;
            EXPECT_EQ(dlg.resultCondition()[5], c.da1Stored) << c.name;
            EXPECT_EQ(dlg.resultParameters()[17], c.dataType) << c.name;
            // After Cancel both buffers must match byte for byte, including the flag byte. After
            // OK just the two bytes above are compared.
            if (!c.ok) {
                EXPECT_EQ(singleBytes(dlg.resultCondition(), D::kRecordSize), singleBytes(g.record, D::kRecordSize))
                    << c.name;
                EXPECT_EQ(singleBytes(dlg.resultParameters(), D::kParamSize),
                          singleBytes(g.parameters, D::kParamSize))
                    << c.name;
            }
        }
        EXPECT_TRUE(editor.isNull()) << c.name; // freed with its condition, once
    }
}

// Default works on the form alone. The results read before OK are therefore still the given
// record, and only the click on OK replaces them with the cleared one.
TEST(T1SSingleTrigDlg, DefaultClearsTheEditorAndNothingIsStoredUntilOk) {
    const Given g(true);
    D dlg(g.record, g.parameters, nullptr);
    dlg.bnDefault->click();
    EXPECT_EQ(editorOf(dlg)->in_DA[0]->text(), QStringLiteral("XXh"));
    EXPECT_EQ(singleBytes(dlg.resultCondition(), D::kRecordSize), singleBytes(g.record, D::kRecordSize));
    dlg.bnOK->click();
    // The cleared masks and values are 0, and the given record has zeros in the bytes an encode
    // keeps, so the whole record is zero.
    EXPECT_EQ(singleBytes(dlg.resultCondition(), D::kRecordSize), QByteArray(D::kRecordSize, '\0'));

    // An invalid entry holds OK back.
    D other(g.record, g.parameters, nullptr);
    // 0x1FF does not fit a byte. The button must be disabled by the text change itself, as nothing
    // else happens in between.
    editorOf(other)->in_DA[0]->setText(QStringLiteral("1FFh"));
    EXPECT_FALSE(other.bnOK->isEnabled());
    // click() does nothing on a disabled button, so the dialog stays open and its result never
    // becomes Accepted.
    other.bnOK->click();
    EXPECT_NE(other.result(), QDialog::Accepted);
}

} // namespace
