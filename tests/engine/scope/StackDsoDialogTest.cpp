// The stacking settings dialog offscreen: brand defaults, octet typing, the
// connection test against a simulated scope of each brand, its failure
// boxes, and what OK and Cancel leave in the settings record.
#include "platform/visa/SimAgiDialect.h"
#include "platform/visa/SimHamegRsDialect.h"
#include "platform/visa/SimLeCroyDialect.h"
#include "platform/visa/SimTekDialect.h"
#include "engine/scope/StackDso.h"
#include "widgets/scope/cLaSetDsoStackDlg.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/scope/ScopeTestKit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using namespace scopetk;

namespace {

// Works the stacking dialog as a user would, by finding its widgets by object name, setting them
// and clicking, and then reads the settings record, the shared driver and the message boxes
// collected in boxes. The dialog is never run modally, so each step returns to the test at once.
// Tests that connect start their own scope and must announce its port before pressing the connect
// button. Driver, hooks and environment variables belong to the whole process, which is why
// TearDown puts them all back.
class StackDsoDialogTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        setShortVisaTimeout();
        setStackConnectReportRunner(catchReport);
        setDsoSleepHook(countPause);
    }
    void TearDown() override {
        setStackDsoDriver(nullptr);
        setStackConnectReportRunner(nullptr);
        setDsoSleepHook(nullptr);
        qunsetenv("VQ_VISA_MAX_TMO_MS");
        qunsetenv("VQ_VISA_INSTR_PORT");
        qunsetenv("VQ_SERIAL_PORTS");
        EnvFixture::TearDown();
    }
    // A widget that is missing fails the test under its name, but null is still returned; tests
    // that go on to use several widgets assert on them first.
    template <typename T> static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    static QLineEdit* octet(QWidget& w, int i) {
        const char* names[4] = {"ed1stIP", "ed2ndIP", "ed3rdIP", "ed4thIP"};
        return child<QLineEdit>(w, names[i]);
    }
    // Sends the key presses straight to the widget, whether or not it has the focus. The key code
    // is 0, so only the character in the event's text tells what was typed.
    static void type(QWidget* target, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    }
    static void setAddress(QWidget& w, const char* a, const char* b, const char* c, const char* d) {
        const char* texts[4] = {a, b, c, d};
        for (int i = 0; i < 4; ++i)
            octet(w, i)->setText(QLatin1String(texts[i]));
    }
    // A record as an earlier successful test would leave it, on Ethernet at 127.0.0.1. The model
    // name "Stored" matches no real model, so it shows whether the dialog kept or replaced it.
    static DsoStackSettings validRecord(int brand) {
        DsoStackSettings s;
        s.brand = brand;
        s.valid = 1;
        s.connectionType = 1;
        s.modelName = QStringLiteral("Stored");
        const qint32 address[4] = {127, 0, 0, 1};
        std::copy(address, address + 4, s.address);
        return s;
    }
};

TEST_F(StackDsoDialogTest, AnInvalidRecordOpensOnEmulation) {
    DsoStackSettings s;
    // Brand and first octet are filled in but valid is not set, so neither may reach the dialog:
    // it shows entry 0 and the default address 192.168.1.3.
    s.brand = 6;
    s.address[0] = 10;
    cLaSetDsoStackDlg dlg(s);
    EXPECT_EQ(dlg.windowTitle(), "Stack External DSO Settings");
    auto* brand = child<QComboBox>(dlg, "cbDSOBrand");
    ASSERT_TRUE(brand);
    EXPECT_EQ(brand->count(), 9);
    EXPECT_EQ(brand->itemText(7), "Rohde & Schwarz");
    EXPECT_EQ(brand->currentIndex(), 0);
    EXPECT_TRUE(child<QRadioButton>(dlg, "rdUSB")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(dlg, "rdEthernet")->isChecked());
    EXPECT_FALSE(child<QGroupBox>(dlg, "gpConnectionType")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dlg, "bnDsoConnect")->isEnabled());
    const char* shown[4] = {"192", "168", "1", "3"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(octet(dlg, i)->isEnabled());
        EXPECT_EQ(octet(dlg, i)->text(), shown[i]);
    }
    // No connection type is chosen under emulation, and the record says so with 0xFF even though
    // the USB button appears checked.
    EXPECT_EQ(dlg.settings().connectionType, 0xFF);
    EXPECT_EQ(dlg.settings().brand, 0);
}

TEST_F(StackDsoDialogTest, BrandDefaultsAndTypeButtons) {
    cLaSetDsoStackDlg dlg(validRecord(7));
    auto* brand = child<QComboBox>(dlg, "cbDSOBrand");
    auto* usb = child<QRadioButton>(dlg, "rdUSB");
    auto* tcp = child<QRadioButton>(dlg, "rdEthernet");
    auto* group = child<QGroupBox>(dlg, "gpConnectionType");
    ASSERT_TRUE(brand && usb && tcp && group);
    // Brand 7 comes first because the dialog opens on it: selecting the current index again emits
    // no change, so this case checks the state after opening. Each later case is a real change,
    // which sets the type buttons anew. Brands 1 and 3 leave no choice of type and disable the
    // group.
    struct Case {
        int brand;
        bool group, tcp;
    } cases[] = {{7, true, true},  {4, true, false}, {1, false, false}, {3, false, false},
                 {8, true, false}, {6, true, false}, {2, true, false}};
    for (const Case& c : cases) {
        brand->setCurrentIndex(c.brand);
        EXPECT_EQ(group->isEnabled(), c.group) << c.brand;
        EXPECT_EQ(tcp->isChecked(), c.tcp) << c.brand;
        EXPECT_EQ(usb->isChecked(), !c.tcp) << c.brand;
        EXPECT_EQ(octet(dlg, 0)->isEnabled(), c.tcp) << c.brand;
        EXPECT_EQ(octet(dlg, 0)->text(), "127") << c.brand; // the stored octets
        EXPECT_EQ(child<QLabel>(dlg, "lbDSOModel")->text(), "Stored");
    }
    // A click on a type button keeps the other settings and switches the edits.
    brand->setCurrentIndex(8);
    // click() is used because it sends the button's clicked signal as a user's click does, while
    // setChecked() would not.
    tcp->click();
    EXPECT_TRUE(tcp->isChecked());
    EXPECT_FALSE(usb->isChecked());
    EXPECT_TRUE(octet(dlg, 3)->isEnabled());
    usb->click();
    EXPECT_FALSE(tcp->isChecked());
    EXPECT_FALSE(octet(dlg, 3)->isEnabled());
}

TEST_F(StackDsoDialogTest, OctetTyping) {
    cLaSetDsoStackDlg dlg(validRecord(7));
    dlg.show();
    QLineEdit* first = octet(dlg, 0);
    QLineEdit* second = octet(dlg, 1);
    first->clear();
    first->setFocus();
    // The dot is not entered but moves on to the next octet, whose "0" is selected so that the
    // next digit replaces it.
    type(first, "10.");
    EXPECT_EQ(first->text(), "10");
    EXPECT_EQ(dlg.focusWidget(), second);
    EXPECT_EQ(second->selectedText(), "0");
    QLineEdit* third = octet(dlg, 2);
    third->clear();
    // Only digits are taken: the letter is dropped and the digits on either side of it stay,
    // giving 12.
    type(third, "1a2");
    EXPECT_EQ(third->text(), "12");
    // The last edit drops its "." and keeps the focus where it is.
    QLineEdit* fourth = octet(dlg, 3);
    fourth->clear();
    fourth->setFocus();
    type(fourth, "7.");
    EXPECT_EQ(fourth->text(), "7");
    EXPECT_EQ(dlg.focusWidget(), fourth);
}

TEST_F(StackDsoDialogTest, TestConnectionReachesEveryBrandsScope) {
    struct Case {
        int brand;
        const char* identity;
        const char* model;
        int channels;
    } cases[] = {
        {StackDso::BrandAgilent, "AGILENT TECHNOLOGIES,DSO5012A,MY4,1.0", "DSO5012A", 2},
        {StackDso::BrandKeysight, "KEYSIGHT TECHNOLOGIES,DSO-X 3034T,MY5,7.5", "DSO-X 3034T", 4},
        {StackDso::BrandHameg, "HAMEG,HMO3032,012345,05.525", "HMO3032", 2},
        {StackDso::BrandLeCroy, "LECROY,WR62XI,LCRY0002,6.3.0", "WR62XI", 2},
        {StackDso::BrandRohdeSchwarz, "Rohde&Schwarz,RTE,1326.2000k24/100,3.70", "RTE1024", 4},
        {StackDso::BrandTektronix, "TEKTRONIX,MSO56,C1,v1", "MSO56,TrigIn @ CH6", 6},
    };
    for (const Case& c : cases) {
        // Each case has a scope of its own with its own port, so the variable is set again before
        // the dialog connects.
        SimScpiScope scope;
        ASSERT_TRUE(scope.listen());
        qputenv("VQ_VISA_INSTR_PORT", QByteArray::number(scope.port()));
        scope.setIdentity(c.identity);
        // Driver and address file of the case before are removed, so that finding them below
        // proves this connection test made them.
        setStackDsoDriver(nullptr);
        QFile::remove(workDir + "Stack_IP.vqr");

        cLaSetDsoStackDlg dlg(DsoStackSettings{});
        child<QComboBox>(dlg, "cbDSOBrand")->setCurrentIndex(c.brand);
        // Ethernet has to be clicked after the brand is chosen, because a change of brand picks
        // the connection type itself and would undo an earlier click.
        child<QRadioButton>(dlg, "rdEthernet")->click();
        setAddress(dlg, "127", "0", "0", "1");
        child<QPushButton>(dlg, "bnDsoConnect")->click();
        ASSERT_TRUE(stackDsoDriver()) << c.identity;
        // The label need not repeat the identity's model field: the Rohde & Schwarz scope calls
        // itself RTE and is shown as RTE1024, and the Tektronix entry also names its trigger
        // input.
        EXPECT_EQ(child<QLabel>(dlg, "lbDSOModel")->text(), c.model);
        EXPECT_EQ(dlg.settings().connected, 1);
        EXPECT_EQ(dlg.settings().channelCount, c.channels) << c.identity;
        QFile ip(workDir + "Stack_IP.vqr");
        ASSERT_TRUE(ip.open(QIODevice::ReadOnly)) << c.identity;
        // The file holds the four octets joined by dots and nothing else, not even a line end.
        EXPECT_EQ(ip.readAll(), "127.0.0.1");
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();

        // Testing alone does not finish the dialog. OK after a successful test marks the record
        // valid and gives it the brand, the type, 1 for Ethernet, and the model found.
        child<QPushButton>(dlg, "okButton")->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.settings().valid, 1);
        EXPECT_EQ(dlg.settings().brand, c.brand);
        EXPECT_EQ(dlg.settings().connectionType, 1);
        EXPECT_EQ(dlg.settings().modelName, c.model);
        scope.stop();
    }
}

TEST_F(StackDsoDialogTest, FailedTestsSayWhyAndDropTheDriver) {
    SimScpiScope scope;
    ASSERT_TRUE(scope.listen());
    qputenv("VQ_VISA_INSTR_PORT", QByteArray::number(scope.port()));
    // The serial driver is given a port that does not exist, so its attempt fails whatever
    // hardware the machine has.
    qputenv("VQ_SERIAL_PORTS", "/nonexistent/ttyUSB0");
    // The scope answers, but with a maker no driver knows. The Tektronix case thus fails on the
    // model and not on the link.
    scope.setIdentity("ACME,NOTHING,0,0");
    struct Case {
        int brand;
        QStringList boxes;
    } cases[] = {
        {StackDso::BrandTektronix, {"Can't find the DSO!!"}},
        // The serial driver keeps no error word: its own box alone.
        {StackDso::BrandGwInstek, {"Can't find the DSO!!"}},
    };
    for (const Case& c : cases) {
        boxes.clear();
        cLaSetDsoStackDlg dlg(DsoStackSettings{});
        child<QComboBox>(dlg, "cbDSOBrand")->setCurrentIndex(c.brand);
        // The GW Instek driver works over a serial port, so its case leaves the Ethernet button
        // alone.
        if (c.brand != StackDso::BrandGwInstek)
            child<QRadioButton>(dlg, "rdEthernet")->click();
        setAddress(dlg, "127", "0", "0", "1");
        child<QPushButton>(dlg, "bnDsoConnect")->click();
        EXPECT_EQ(boxes, c.boxes) << c.brand;
        EXPECT_FALSE(stackDsoDriver());
        EXPECT_TRUE(child<QLabel>(dlg, "lbDSOModel")->text().isEmpty());
        EXPECT_EQ(dlg.settings().connected, 0);
    }
    // A working directory that cannot take the file: the test still
    // succeeds and the failed write is said.
    scope.setIdentity("TEKTRONIX,MSO44,C1,v1");
    // A file of this name would make the mkpath below fail, so it goes first.
    QFile::remove(workDir + "Stack_IP.vqr");
    // A directory now stands where the address file belongs, and it can't be opened for writing.
    // The entry inside keeps it from being removed as an empty directory.
    ASSERT_TRUE(QDir().mkpath(workDir + "Stack_IP.vqr/blocked"));
    boxes.clear();
    cLaSetDsoStackDlg dlg(DsoStackSettings{});
    child<QComboBox>(dlg, "cbDSOBrand")->setCurrentIndex(StackDso::BrandTektronix);
    child<QRadioButton>(dlg, "rdEthernet")->click();
    setAddress(dlg, "127", "0", "0", "1");
    child<QPushButton>(dlg, "bnDsoConnect")->click();
    EXPECT_TRUE(stackDsoDriver());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("Stack_IP.vqr"));
    scope.stop();
}

TEST_F(StackDsoDialogTest, OkAndCancelOnTheRecord) {
    SimScpiScope scope;
    ASSERT_TRUE(scope.listen());
    qputenv("VQ_VISA_INSTR_PORT", QByteArray::number(scope.port()));
    // One scope serves all the blocks below. Its identity fits brand 6, the brand of the stored
    // record, so connecting needs no change of brand.
    scope.setIdentity("LECROY,WR44XI,1,1");

    // OK without a test in this dialog leaves the record as it was.
    DsoStackSettings stored = validRecord(6);
    {
        // Brand and address are changed here but never tested, so OK must drop both and hand back
        // brand 6 and the old address.
        cLaSetDsoStackDlg dlg(stored);
        child<QComboBox>(dlg, "cbDSOBrand")->setCurrentIndex(8);
        setAddress(dlg, "1", "2", "3", "4");
        child<QPushButton>(dlg, "okButton")->click();
        EXPECT_EQ(dlg.settings().brand, 6);
        EXPECT_EQ(dlg.settings().modelName, "Stored");
        EXPECT_EQ(dlg.settings().address[0], 127);
    }
    // Testing twice with the record's brand keeps the driver it made.
    {
        cLaSetDsoStackDlg dlg(stored);
        child<QRadioButton>(dlg, "rdEthernet")->click();
        child<QPushButton>(dlg, "bnDsoConnect")->click();
        StackDso* first = stackDsoDriver();
        ASSERT_TRUE(first);
        child<QPushButton>(dlg, "bnDsoConnect")->click();
        // The same pointer means that the second test used the existing driver again; code that
        // already holds it is not left with a deleted object.
        EXPECT_EQ(stackDsoDriver(), first);
        // An octet of 300 is kept as its low 8 bits.
        octet(dlg, 3)->setText("300");
        child<QPushButton>(dlg, "okButton")->click();
        // 300 less 256 is 44. The model and channel count now come from the tested scope and no
        // longer from the stored record.
        EXPECT_EQ(dlg.settings().address[3], 44);
        EXPECT_EQ(dlg.settings().modelName, "WR44XI");
        EXPECT_EQ(dlg.settings().channelCount, 4);
        EXPECT_EQ(dlg.modelNumber(), 0);
    }
    // Cancel leaves the driver a test made.
    {
        // The block before left a driver behind. Dropping it first makes sure that the one found
        // after Cancel was made by this dialog.
        setStackDsoDriver(nullptr);
        cLaSetDsoStackDlg dlg(stored);
        child<QRadioButton>(dlg, "rdEthernet")->click();
        child<QPushButton>(dlg, "bnDsoConnect")->click();
        child<QPushButton>(dlg, "cancelButton")->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        // Cancel rejects the dialog but does not undo the connection, so whoever opened it must
        // expect a driver even after a rejected result.
        EXPECT_TRUE(stackDsoDriver());
    }
    // OK on "Emulation" clears the record and the driver.
    {
        // Starts with the driver that the cancelled dialog left, which is what makes the last
        // check meaningful: OK has to remove it. No connection test is needed for this, unlike OK
        // on a real brand.
        cLaSetDsoStackDlg dlg(stored);
        child<QComboBox>(dlg, "cbDSOBrand")->setCurrentIndex(0);
        child<QPushButton>(dlg, "okButton")->click();
        EXPECT_EQ(dlg.settings().valid, 0);
        EXPECT_EQ(dlg.settings().brand, 0);
        EXPECT_FALSE(stackDsoDriver());
    }
    scope.stop();
}

} // namespace
