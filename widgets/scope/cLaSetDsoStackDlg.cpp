/*
 * Edits one settings record for a stacked scope: choose a brand, a connection type and an address,
 * test, then accept or drop the result. The constructor copies the record into m_record and
 * refresh() shows it; the combo box index doubles as the brand number throughout. A connection
 * test acts on the process-wide driver at once, without waiting for OK, and testSucceeded() notes
 * its findings in m_record and the model label. The OK handler completes m_record from the form,
 * and runFor() hands it back.
 */
#include "widgets/scope/cLaSetDsoStackDlg.h"

#include "engine/foundation/EnvSettings.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/scope/StackDso.h"
#include "engine/scope/StackDsoFactory.h"
#include "engine/foundation/SafeSaveFile.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

QFrame* line(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

bool groupEnabled(int brand) {
    return stackBrandUsesAddress(brand);
}

} // namespace

// The position of a name is the brand number given to createStackDso() and stored in the record,
// with 0 for no real scope. The order must stay in step with brandPrefixes() and the StackDso
// brand constants.
QStringList cLaSetDsoStackDlg::brandNames() {
    return {QStringLiteral("Emulation"), QStringLiteral("Velqor"),          QStringLiteral("Agilent"),
            QStringLiteral("GwInstek"),  QStringLiteral("HAMEG"),           QStringLiteral("Keysight"),
            QStringLiteral("LeCroy"),    QStringLiteral("Rohde & Schwarz"), QStringLiteral("Tektronix")};
}

// Matched to brandNames() by index, nine entries in both. The spelling may differ: entry 7 is
// shortened here.
QStringList cLaSetDsoStackDlg::brandPrefixes() {
    return {QString(),
            QStringLiteral(":Velqor"),
            QStringLiteral(":Agilent"),
            QStringLiteral(":GwInstek"),
            QStringLiteral(":HAMEG"),
            QStringLiteral(":Keysight"),
            QStringLiteral(":LeCroy"),
            QStringLiteral(":R & S"),
            QStringLiteral(":Tektronix")};
}

// The form is built first because adding the items already runs refresh(), at that point on a
// default-constructed m_record. The explicit refresh() at the end is still needed: a record for
// brand 0 changes no index and so raises no signal.
cLaSetDsoStackDlg::cLaSetDsoStackDlg(const DsoStackSettings& settings, QWidget* parent) : QDialog(parent) {
    buildForm();
    // The first item makes index 0 current, which refreshes with the
    // defaults of "Emulation".
    m_brand->addItems(brandNames());
    m_record = settings;
    if (!m_record.valid) {
        m_record.brand = 0;
        m_record.connectionType = 0xFF;
        m_record.reserved = 65000;
        m_record.modelName.clear();
        const qint32 address[4] = {192, 168, 1, 3};
        std::copy(address, address + 4, m_record.address);
    }
    // qBound() pulls a stored brand outside the list back into it; with nine items, 12 becomes 8.
    refresh(qBound(0, int(m_record.brand), m_brand->count() - 1), m_record.valid != 0);
}

// The object names are functional: connectSlotsByName() pairs the child cbDSOBrand with
// on_cbDSOBrand_currentIndexChanged() and so on. It runs last because it looks up existing
// children, and a renamed widget loses its slot while the code still compiles.
void cLaSetDsoStackDlg::buildForm() {
    setObjectName(QStringLiteral("cLaSetDsoStackDlg"));
    setWindowTitle(QStringLiteral("Stack External DSO Settings"));
    resize(418, 429);
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowIcon(QIcon(QStringLiteral(":/icon/res/OtherDSO.png")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* top = new QVBoxLayout(this);
    auto* picture = label(this, "label", QString());
    picture->setPixmap(QPixmap(QStringLiteral(":/icon/res/OtherDSO.png")));
    auto* head = new QHBoxLayout;
    head->addWidget(picture);
    head->addWidget(label(this, "label_2", QStringLiteral("Select the DSO")));
    head->addStretch();
    top->addLayout(head);
    top->addWidget(line(this, "line"));

    auto* brandRow = new QHBoxLayout;
    brandRow->addWidget(label(this, "label_3", QStringLiteral("Select DSO Brand")));
    m_brand = new QComboBox(this);
    m_brand->setObjectName(QStringLiteral("cbDSOBrand"));
    brandRow->addWidget(m_brand, 1);
    top->addLayout(brandRow);

    m_typeGroup = new QGroupBox(QStringLiteral("Connection Type"), this);
    m_typeGroup->setObjectName(QStringLiteral("gpConnectionType"));
    auto* typeRow = new QHBoxLayout(m_typeGroup);
    m_usb = new QRadioButton(QStringLiteral("USB"), m_typeGroup);
    m_usb->setObjectName(QStringLiteral("rdUSB"));
    m_ethernet = new QRadioButton(QStringLiteral("TCP / IP"), m_typeGroup);
    m_ethernet->setObjectName(QStringLiteral("rdEthernet"));
    typeRow->addWidget(m_usb);
    typeRow->addWidget(m_ethernet);
    top->addWidget(m_typeGroup);

    auto* ipRow = new QHBoxLayout;
    ipRow->addWidget(label(this, "label_4", QStringLiteral("Connect IP:")));
    const char* names[4] = {"ed1stIP", "ed2ndIP", "ed3rdIP", "ed4thIP"};
    const char* texts[4] = {"192", "168", "1", "3"};
    const char* dots[3] = {"label_5", "label_6", "label_7"};
    for (int i = 0; i < 4; ++i) {
        m_octets[i] = new QLineEdit(QLatin1String(texts[i]), this);
        m_octets[i]->setObjectName(QLatin1String(names[i]));
        ipRow->addWidget(m_octets[i]);
        if (i < 3) {
            QLabel* dot = label(this, dots[i], QStringLiteral("."));
            QFont bold = dot->font();
            bold.setBold(true);
            dot->setFont(bold);
            ipRow->addWidget(dot);
        }
    }
    top->addLayout(ipRow);
    top->addWidget(line(this, "line_2"));

    top->addWidget(label(this, "label_8", QStringLiteral("Connection Status")));
    auto* modelRow = new QHBoxLayout;
    modelRow->addWidget(label(this, "label_9", QStringLiteral("Connection:")));
    m_model = label(this, "lbDSOModel", QStringLiteral("Emulation"));
    m_model->setFont(QFont(QStringLiteral("Arial"), 9));
    m_model->setFrameShape(QFrame::Box);
    modelRow->addWidget(m_model, 1);
    top->addLayout(modelRow);
    top->addStretch();
    top->addWidget(line(this, "line_3"));

    auto* buttons = new QHBoxLayout;
    m_test = new QPushButton(QStringLiteral("Test Connection"), this);
    m_test->setObjectName(QStringLiteral("bnDsoConnect"));
    auto* ok =
        new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")), QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto* cancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")),
                                   QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* b : {m_test, ok, cancel}) {
        b->setMinimumWidth(80);
        // Without auto-default, Enter in an address field presses no button, so it can neither
        // start a test nor close the dialog.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->insertStretch(1);
    top->addLayout(buttons);

    QMetaObject::connectSlotsByName(this);
}

// With applyStored the model name and address come from m_record and the type is preset by brand.
// Without it the user's type choice and typed octets stay, except that brand 0 shows the stored
// address in both cases.
void cLaSetDsoStackDlg::refresh(int index, bool applyStored) {
    // A change of the index comes back here through the brand slot.
    if (m_brand->currentIndex() != index)
        m_brand->setCurrentIndex(index);
    m_typeGroup->setEnabled(groupEnabled(index));
    m_test->setEnabled(index != 0);
    bool tcp;
    if (applyStored) {
        tcp = index == StackDso::BrandRohdeSchwarz;
        m_model->setText(m_record.modelName);
        for (int i = 0; i < 4; ++i)
            m_octets[i]->setText(QString::number(m_record.address[i]));
    } else {
        // When a radio button's clicked signal arrives its check mark has already moved, so this
        // reads the new choice.
        tcp = !m_usb->isChecked();
    }
    // The two buttons share a parent and are auto-exclusive. Unchecking the checked one is
    // ignored, so the call that passes true settles both. Neither call emits clicked(), so the
    // radio slots are not entered again.
    m_ethernet->setChecked(tcp);
    m_usb->setChecked(!tcp);
    for (QLineEdit* e : m_octets)
        e->setEnabled(tcp);
    if (index == 0) {
        for (int i = 0; i < 4; ++i) {
            m_octets[i]->setEnabled(false);
            m_octets[i]->setText(QString::number(m_record.address[i]));
        }
    }
}

// A new brand brings back the stored address, dropping octets typed for the previous one. An index
// of -1 means no current item and is ignored.
void cLaSetDsoStackDlg::on_cbDSOBrand_currentIndexChanged(int index) {
    if (index >= 0)
        refresh(index, true);
}

void cLaSetDsoStackDlg::on_rdUSB_clicked() {
    refresh(m_brand->currentIndex(), false);
}

void cLaSetDsoStackDlg::on_rdEthernet_clicked() {
    refresh(m_brand->currentIndex(), false);
}

// Reduces a field to digits and treats a trailing dot as a jump to the next field. Typing "192."
// in the first field leaves "192" and selects the second; pasting "1a2" leaves "12". Empty text
// passes. The range is not checked here.
void cLaSetDsoStackDlg::octetEdited(int which, const QString& text) {
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d*$"));
    if (digitsOnly.match(text).hasMatch())
        return;
    QString t = text;
    if (t.endsWith(QLatin1Char('.'))) {
        t.chop(1);
        if (which < 3) {
            m_octets[which + 1]->setFocus();
            m_octets[which + 1]->selectAll();
        }
    }
    static const QRegularExpression run(QStringLiteral("\\d+"));
    QString digits;
    for (auto it = run.globalMatch(t); it.hasNext();)
        digits += it.next().captured(0);
    // setText() does not emit textEdited(), so this correction does not come back here.
    m_octets[which]->setText(digits);
}

void cLaSetDsoStackDlg::on_ed1stIP_textEdited(const QString& arg1) {
    octetEdited(0, arg1);
}
void cLaSetDsoStackDlg::on_ed2ndIP_textEdited(const QString& arg1) {
    octetEdited(1, arg1);
}
void cLaSetDsoStackDlg::on_ed3rdIP_textEdited(const QString& arg1) {
    octetEdited(2, arg1);
}
void cLaSetDsoStackDlg::on_ed4thIP_textEdited(const QString& arg1) {
    octetEdited(3, arg1);
}

// The first octet goes into the lowest byte: 1, 2, 3, 4 gives 0x04030201. The mask keeps a large
// number out of its neighbour's byte, so 300 counts as 44; an empty field reads as 0.
quint32 cLaSetDsoStackDlg::packedAddress() const {
    quint32 address = 0;
    for (int i = 0; i < 4; ++i)
        address |= (quint32(m_octets[i]->text().toInt()) & 0xFF) << (8 * i);
    return address;
}

// Requires an installed driver, which both calls in on_bnDsoConnect_clicked() see to. The name
// goes to the label, where the OK handler picks it up, and connected = 1 lets that handler store
// the form.
void cLaSetDsoStackDlg::testSucceeded() {
    StackDso* d = stackDsoDriver();
    QString name;
    d->modelName(&name);
    m_model->setText(name);
    d->modelNumber(&m_modelNumber);
    m_record.connected = 1;
    m_record.channelCount = d->channelCount();

    // The address that answered, for the user's records; a failed write
    // is said, and an earlier file stays whole.
    const QString path = getWorkingDirectory() + QStringLiteral("Stack_IP.vqr");
    QStringList octets;
    for (QLineEdit* e : m_octets)
        octets << e->text();
    SafeSaveFile file(path);
    // The chain stops at the first step that fails and leads to one warning; the connection still
    // counts as made.
    if (!file.open(QIODevice::WriteOnly) || file.write(octets.join(QLatin1Char('.')).toLatin1()) < 0 ||
        !file.commit())
        vQMessageBox::warning(this, QStringLiteral("Stack"), QStringLiteral("Can't write %1!!").arg(path));
}

void cLaSetDsoStackDlg::on_bnDsoConnect_clicked() {
    const int brand = m_brand->currentIndex();
    if (brand <= 0)
        return;
    if (brand == m_record.brand && stackDsoDriver() && stackDsoDriver()->identify()) {
        testSucceeded();
        return;
    }
    setStackDsoDriver(nullptr);
    StackDso* d = createStackDso(brand);
    if (!d)
        return;
    // Installed before connecting because testSucceeded() fetches the driver through
    // stackDsoDriver().
    setStackDsoDriver(d);
    // Brands without an address connect with these two values. For the others the type is 0 for
    // USB and 1 for TCP / IP, the same codes OK stores in connectionType.
    quint32 address = 0xFFFFFFFFu;
    int type = 0;
    if (stackBrandUsesAddress(brand)) {
        address = packedAddress();
        type = m_usb->isChecked() ? 0 : m_ethernet->isChecked() ? 1 : -1;
    }
    if (d->connectAddress(address, type)) {
        testSucceeded();
        return;
    }
    // Has to be read before the driver is dropped below.
    const int error = d->lastError();
    if (error == StackDso::ErrorNotFound)
        vQMessageBox::warning(this, QStringLiteral("Stack"), QStringLiteral("Can't find the DSO!!"));
    else if (error == StackDso::ErrorLibrary)
        vQMessageBox::warning(this, QStringLiteral("Stack"), QStringLiteral("Can't find the VISA!!"));
    if (brand == StackDso::BrandGwInstek)
        vQMessageBox::warning(this, QStringLiteral("Stack"), QStringLiteral("Can't find the DSO!!"));
    setStackDsoDriver(nullptr);
    m_model->clear();
}

// Brand 0 clears connected, so the second block is skipped. For another brand the form is stored
// if connected is set, by a test here or by the record passed in; otherwise the record stays as
// the constructor left it. The dialog is accepted either way.
void cLaSetDsoStackDlg::on_okButton_clicked() {
    const int brand = m_brand->currentIndex();
    if (brand == 0) {
        m_record.valid = 0;
        m_record.connected = 0;
        m_record.brand = 0;
        setStackDsoDriver(nullptr);
    }
    if (m_record.connected) {
        m_record.valid = 1;
        m_record.modelName = m_model->text();
        m_record.connectionType = m_usb->isChecked() ? 0 : 1;
        m_record.brand = brand;
        for (int i = 0; i < 4; ++i)
            m_record.address[i] = m_octets[i]->text().toInt() & 0xFF;
    }
    accept();
}

void cLaSetDsoStackDlg::on_cancelButton_clicked() {
    reject();
}

int cLaSetDsoStackDlg::runFor(DsoStackSettings* settings, QWidget* parent) {
    // Without a record to edit, no dialog is shown.
    if (!settings)
        return QDialog::Rejected;
    cLaSetDsoStackDlg dlg(*settings, parent);
    const int result = dlg.exec();
    if (result == QDialog::Accepted)
        *settings = dlg.settings();
    return result;
}
