/*
 * Runs two Qt dialogs: the settings dialog, which shows and stores a DecodeParams passed in by its
 * caller, and the address dialog it opens to edit a list of address and device type pairs. Stored
 * values go from m_params through m_shown into the controls, and accept writes them back once its
 * checks pass. The four SPDM sizes and the address list bypass the common binding in m_values and
 * are moved by hand. An edited list reaches the parameters only after OK in both dialogs. Default
 * writes into m_params at once, so reject depends on the snapshot m_opened taken at construction.
 */
#include "plugins/mctp/cVqMCTPDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include "widgets/plugins/CColorPicker.h"
#include "engine/plugins/DecodeParams.h"
#include "widgets/plugins/PluginMessageBox.h"
#include "engine/plugins/PluginUtil.h"
#include "widgets/plugins/BlitBitmap.h"
#include "plugins/mctp/MctpSettingsView.h"
#include "engine/plugins/DeclaredParams.h"
#include "widgets/plugins/DeclaredBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace mctp;

namespace {

QString hexAddress(uint32_t a) {
    return QString::asprintf("0x%02X", a);
}

// Leading hexadecimal digits after an optional 0x; 0 without any.
uint32_t leadingHex(const QString& text, bool* tooLarge) {
    QString t = text;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t = t.mid(2);
    uint64_t v = 0;
    *tooLarge = false;
    // Parsing ends at the first character that is no hex digit, so "1G" gives 1. The digit value d
    // is taken before that test but used only after it.
    for (QChar c : t) {
        const int d = QString(c).toInt(nullptr, 16);
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            break;
        v = (v << 4) | uint64_t(d);
        // Checking inside the loop keeps v small however long the text is: "1FF" goes 0x1, 0x1F,
        // 0x1FF and stops there with tooLarge set. The value returned is then above 0xFF and must
        // not be used as an address.
        if (v > 0xFF) {
            *tooLarge = true;
            break;
        }
    }
    return uint32_t(v);
}

void warn(QWidget* parent, const QString& title, const QString& text) {
    vqplugin::messageBox(parent, title, text, QMessageBox::Ok);
}

} // namespace

namespace mctp {

const QPixmap& sectionIcons() {
    // A function-local static is built on the first call and kept. A QPixmap needs the running GUI
    // application, so this must not become a namespace-level object. The three drawings sit side
    // by side in 32-pixel cells starting at x = 0, 32 and 64, and y moves them all to the row
    // being drawn.
    static const QPixmap icons = vqplugin::groupIconSheet(QColor(0x20, 0x40, 0x90), [](QPainter& p, int y,
                                                                                       bool mask) {
        // Channel: a clock wave.
        const QPoint wave[] = {{2, 22}, {8, 22}, {8, 10}, {16, 10}, {16, 22}, {24, 22}, {24, 10}, {30, 10}};
        QPolygon line;
        for (const QPoint& q : wave)
            line << q + QPoint(0, y);
        p.drawPolyline(line);
        // Colours: four swatches.
        const QColor swatches[4] = {QColor(0xE0, 0x30, 0x30), QColor(0x30, 0xA0, 0x30),
                                    QColor(0x30, 0x50, 0xE0), QColor(0xE0, 0xC0, 0x20)};
        for (int k = 0; k < 4; ++k) {
            // Column is k % 2 and row is k / 2 with a step of 14. Swatch 3 starts at x = 32 + 3 +
            // 14 = 49 and y + 17, and its 12 pixels end inside the cell.
            const QRect r(32 + 3 + (k % 2) * 14, y + 3 + (k / 2) * 14, 12, 12);
            // With mask set the swatches are filled black instead of in their colours; the lines
            // of the other two icons use the pen the painter arrives with.
            p.fillRect(r, mask ? QColor(Qt::black) : swatches[k]);
        }
        // Range: a bracket.
        p.drawLine(64 + 4, y + 6, 64 + 4, y + 26);
        p.drawLine(64 + 28, y + 6, 64 + 28, y + 26);
        p.drawLine(64 + 4, y + 16, 64 + 28, y + 16);
    });
    return icons;
}

} // namespace mctp

// --- the address dialog ---------------------------------------------------------

cVqMctpAddrDlg::cVqMctpAddrDlg(AddressList* list, QWidget* parent)
    : QDialog(parent), m_list(list), m_work(list ? *list : AddressList()) {
    // All edits go to m_work, a copy of the caller's list, so Cancel has nothing to undo. A null
    // list is allowed: the dialog then starts empty and accept writes nowhere.
    setWindowTitle(QStringLiteral("Destination Address Configuration"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* top = new QVBoxLayout(this);
    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("addressView"));
    m_view->setRootIsDecorated(false);
    m_view->setHeaderLabels({QStringLiteral("Address"), QStringLiteral("Device Type")});
    m_view->setColumnWidth(0, 100);
    m_view->setColumnWidth(1, 150);
    top->addWidget(m_view);
    auto* edits = new QGridLayout;
    edits->addWidget(new QLabel(QStringLiteral("Address (hex)"), this), 0, 0);
    edits->addWidget(new QLabel(QStringLiteral("Device Type"), this), 0, 1);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("address"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("deviceType"));
    // Types 0 to 7 are added in order, so a combo index is the type itself; onSelect and
    // onAddUpdate both depend on that.
    for (uint32_t t = 0; t < 8; ++t)
        m_type->addItem(QLatin1String(deviceTypeName(t)));
    m_type->setCurrentIndex(0);
    edits->addWidget(m_address, 1, 0);
    edits->addWidget(m_type, 1, 1);
    top->addLayout(edits);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* text, const char* name, void (cVqMctpAddrDlg::*slot)()) {
        auto* b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        // Without auto-default, pressing Enter in the address field does not click one of these
        // buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button("Add / Update", "addUpdate", &cVqMctpAddrDlg::onAddUpdate);
    button("Remove", "remove", &cVqMctpAddrDlg::onRemove);
    button("Default", "default", &cVqMctpAddrDlg::onDefault);
    buttons->addStretch();
    button("OK", "ok", &cVqMctpAddrDlg::accept);
    button("Cancel", "cancel", &cVqMctpAddrDlg::reject);
    top->addLayout(buttons);
    connect(m_view, &QTreeWidget::currentItemChanged, this, [this] { onSelect(); });
    refill();
}

// Tree row i must stand for m_work[i], because onSelect and onRemove use the row number as an
// index. Sorting the view or adding rows in another order would make them act on the wrong entry.
void cVqMctpAddrDlg::refill() {
    m_view->clear();
    for (const AddressTypeEntry& e : m_work)
        m_view->addTopLevelItem(
            new QTreeWidgetItem({hexAddress(e.address), QLatin1String(deviceTypeName(e.type))}));
}

void cVqMctpAddrDlg::onSelect() {
    const int row = m_view->indexOfTopLevelItem(m_view->currentItem());
    // Clearing the tree in refill can leave no current item. The row is then -1, and the edit
    // fields keep what the user entered.
    if (row < 0 || row >= int(m_work.size()))
        return;
    const AddressTypeEntry& e = m_work[size_t(row)];
    m_address->setText(QString::asprintf("%02X", e.address));
    // A type outside 0 to 7 has no combo entry, so the box shows no selection; onAddUpdate takes
    // that as type 0.
    m_type->setCurrentIndex(e.type < 8 ? int(e.type) : -1);
}

void cVqMctpAddrDlg::onAddUpdate() {
    const QString text = m_address->text().trimmed();
    if (text.isEmpty()) {
        warn(this, QStringLiteral("MCTP"), QStringLiteral("Enter an address (hex, 0x00..0x7F)."));
        return;
    }
    bool tooLarge = false;
    const uint32_t a = leadingHex(text, &tooLarge);
    // leadingHex accepts up to 0xFF, but a target address has 7 bits: "7F" passes, "80" is refused
    // here and "1FF" by tooLarge.
    if (tooLarge || a > 0x7F) {
        warn(this, QStringLiteral("MCTP"), QStringLiteral("Address must be in range 0x00..0x7F."));
        return;
    }
    const uint32_t type = m_type->currentIndex() < 0 ? 0 : uint32_t(m_type->currentIndex());
    // An address already in the list gets its type changed in place, so adding through here
    // creates no duplicate and keeps the order. A new address goes to the end.
    for (AddressTypeEntry& e : m_work)
        if (e.address == a) {
            e.type = type;
            refill();
            return;
        }
    m_work.push_back({a, type});
    refill();
}

void cVqMctpAddrDlg::onRemove() {
    const int row = m_view->indexOfTopLevelItem(m_view->currentItem());
    if (row < 0 || row >= int(m_work.size()))
        return;
    m_work.erase(m_work.begin() + row);
    refill();
}

// Refills only the working copy, leaving out the reserved entries of the built-in list; the
// caller's list is unchanged until OK.
void cVqMctpAddrDlg::onDefault() {
    m_work.clear();
    for (const AddressTypeEntry& e : defaultDeviceTypes())
        if (e.type != kDevReserved)
            m_work.push_back(e);
    refill();
}

void cVqMctpAddrDlg::accept() {
    QString error;
    // A refused list leaves the dialog open with the edits intact, as QDialog::accept is not
    // reached and m_list is not written.
    if (!validateAddressList(m_work, &error)) {
        warn(this, QStringLiteral("Invalid Configuration"), error);
        return;
    }
    if (m_list)
        *m_list = m_work;
    QDialog::accept();
}

// --- the settings dialog ---------------------------------------------------------

cVqMCTPDlg::cVqMCTPDlg(vqplugin::DecodeParams* params, QWidget* parent)
    : QDialog(parent), m_params(params), m_opened(*params), m_values(kSettings, &m_shown) {
    // The member initialisers have already copied *params into m_opened, so params must not be
    // null, and nothing below may write to it before that copy exists.
    setWindowTitle(QStringLiteral("MCTP over I2C Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* top = new QVBoxLayout(this);

    // A section heading: its icon placeholder and label.
    auto heading = [&](const char* caption, int i) {
        auto* row = new QHBoxLayout;
        // The widget only reserves 32 by 32 pixels; paintEvent passes the m_icons array along with
        // the icon sheet to be drawn.
        m_icons[i] = new QWidget(this);
        m_icons[i]->setObjectName(QStringLiteral("icon%1").arg(i));
        m_icons[i]->setFixedSize(32, 32);
        row->addWidget(m_icons[i]);
        row->addWidget(new QLabel(QLatin1String(caption), this));
        row->addStretch();
        top->addLayout(row);
    };
    heading("Channel", 0);
    auto* channel = new QGroupBox(this);
    auto* cg = new QGridLayout(channel);
    auto spin = [&](const char* caption, const char* name, int row, QSpinBox** s, QLabel** l) {
        cg->addWidget(new QLabel(QLatin1String(caption), channel), row, 0);
        *l = new QLabel(channel);
        *s = new QSpinBox(channel);
        (*s)->setObjectName(QLatin1String(name));
        cg->addWidget(*l, row, 1);
        cg->addWidget(*s, row, 2);
        // The lambda copies s and l, which point at dialog members such as m_scl, so they stay
        // valid after the constructor returns. Capturing them by reference would leave dangling
        // references to this helper's parameters.
        connect(*s, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, s, l] { showChannel(*s, *l); });
    };
    spin("SCL", "scl", 0, &m_scl, &m_sclLabel);
    spin("SDA", "sda", 1, &m_sda, &m_sdaLabel);
    cg->addWidget(new QLabel(QStringLiteral("Destination Address"), channel), 2, 0);
    auto* configure = new QPushButton(QStringLiteral("Configure..."), channel);
    configure->setObjectName(QStringLiteral("configure"));
    configure->setAutoDefault(false);
    connect(configure, &QPushButton::clicked, this, &cVqMCTPDlg::onConfigure);
    cg->addWidget(configure, 2, 2);
    top->addWidget(channel);

    auto* decode = new QGroupBox(QStringLiteral("Advanced Decode Setting"), this);
    auto* dg = new QGridLayout(decode);
    const char* const decodeNames[6] = {"Control", "PLDM", "NCSI", "Ethernet", "NVME", "SPDM"};
    for (int k = 0; k < 6; ++k) {
        m_decode[k] = new QCheckBox(QLatin1String(decodeNames[k]), decode);
        m_decode[k]->setObjectName(QStringLiteral("decode%1").arg(k));
        // Three boxes to a row: k = 4 lands in row 1, column 1.
        dg->addWidget(m_decode[k], k / 3, k % 3);
    }
    top->addWidget(decode);

    auto* spdm = new QGroupBox(QStringLiteral("SPDM Startup Setting"), this);
    auto* sg = new QGridLayout(spdm);
    const char* const sizeNames[4] = {"Signature(S)", "HashCnt(H)", "Ext-AsymCnt(A)", "Ext-HashCnt(E)"};
    for (int i = 0; i < 4; ++i) {
        sg->addWidget(new QLabel(QLatin1String(sizeNames[i]), spdm), i, 0);
        m_sizes[i] = new QLineEdit(spdm);
        m_sizes[i]->setObjectName(QStringLiteral("size%1").arg(i));
        // Three characters allow a signature size up to 512; the other sizes need two at most. The
        // ranges themselves are checked in accept.
        m_sizes[i]->setMaxLength(i == 0 ? 3 : 2);
        sg->addWidget(m_sizes[i], i, 1);
        sg->addWidget(new QLabel(QStringLiteral("bytes"), spdm), i, 2);
    }
    top->addWidget(spdm);

    heading("Channel", 1);
    auto* colours = new QGroupBox(this);
    auto* colg = new QGridLayout(colours);
    const char* const colourNames[12] = {
        "Destination Address", "MCTP",        "Control", "PLDM", "NCSI", "Ethernet", "NVME", "SPDM", "",
        "Vendor PCI",          "Vendor IANA", "Message"};
    for (int i = 0; i < 12; ++i) {
        auto* label = new QLabel(QLatin1String(colourNames[i]), colours);
        m_colours[i] = new CColorPicker(colours);
        m_colours[i]->setObjectName(QStringLiteral("colour%1").arg(i));
        vqplugin::fillItems(m_colours[i]);
        // Two label and picker pairs share a row of four grid columns: i = 5 puts its label at row
        // 2, column 2 and its picker in column 3.
        colg->addWidget(label, i / 2, (i % 2) * 2);
        colg->addWidget(m_colours[i], i / 2, (i % 2) * 2 + 1);
        // The hidden picker is still created, filled and named, so m_colours and the numbered
        // object names have no gap.
        if (i == kColourHidden) {
            label->hide();
            m_colours[i]->hide();
        }
    }
    top->addWidget(colours);

    heading("Range", 2);
    top->addWidget(vqplugin::decodeRangeGroup(this, &m_from, &m_to));

    top->addSpacing(14); // room for the etched line above the buttons
    auto* buttons = new QHBoxLayout;
    auto* def = new QPushButton(QStringLiteral("Default"), this);
    def->setObjectName(QStringLiteral("default"));
    def->setAutoDefault(false);
    connect(def, &QPushButton::clicked, this, &cVqMCTPDlg::onDefault);
    buttons->addWidget(def);
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    connect(ok, &QPushButton::clicked, this, &cVqMCTPDlg::accept);
    auto* cancel = m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &cVqMCTPDlg::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);

    // Binding comes after the controls are created and named, and before loadControls uses
    // m_values. The four SPDM size rows are listed separately because loadControls and accept
    // handle their text fields themselves.
    vqplugin::bindNamedControls(m_values, this, m_from, m_to,
                                {kRowSpdmSizes, kRowSpdmSizes + 1, kRowSpdmSizes + 2, kRowSpdmSizes + 3});
    loadControls();
    m_addresses = fillAddressListForDialog(m_params);
    // With bit 0 of settingsFlags clear, the defaults replace what was just loaded. This has to
    // come last, since onDefault overwrites both the controls and m_addresses.
    if (!(m_params->settingsFlags & 1))
        onDefault();
}

void cVqMCTPDlg::loadControls() {
    // This comes first because the size fields below are read from m_shown, not from m_params.
    vqplugin::showStoredValues(m_values, m_params, &m_shown);
    for (int i = 0; i < 4; ++i)
        m_sizes[i]->setText(
            QString::number(vqplugin::readSetting(kSettings.settings[kRowSpdmSizes + i], &m_shown)));
    // A spin box signals only when its value changes. If the stored channel equals the value
    // already shown, such as 0 in a new box, no signal comes and the label would stay empty
    // without these direct calls.
    showChannel(m_scl, m_sclLabel);
    showChannel(m_sda, m_sdaLabel);
}

void cVqMCTPDlg::showChannel(QSpinBox* spin, QLabel* label) {
    char text[32];
    vqplugin::channelLabel(m_params->displayFlags, spin->value(), text, int(sizeof text));
    label->setText(QString::fromUtf8(text));
}

void cVqMCTPDlg::onDefault() {
    // The defaults go into m_params first because loadControls reads from there. The address list
    // is replaced only in the dialog and reaches the parameters in accept.
    MctpSettingsView(m_params).loadDefaults();
    loadControls();
    m_addresses = defaultDeviceTypes();
}

void cVqMCTPDlg::onConfigure() {
    // The result of exec is not needed: the address dialog writes to m_addresses only when its own
    // OK succeeds.
    cVqMctpAddrDlg dlg(&m_addresses, this);
    dlg.exec();
}

void cVqMCTPDlg::accept() {
    struct Check {
        const char* notNumber;
        const char* outOfRange;
    };
    const Check checks[4] = {
        {"Signature (S) must be a valid number.", "Signature (S) value must be between 0 and 512 bytes."},
        {"HashCnt (H) must be a valid number.",
         "Hash size (H) must be 32, 48 or 64 bytes (SHA-256 / SHA-384 / SHA-512)."},
        {"Ext-AsymCnt (A) must be a valid number.", "Ext-AsymCnt (A) value must be between 0 and 15."},
        {"Ext-HashCnt (E) must be a valid number.", "Ext-HashCnt (E) value must be between 0 and 15."}};
    uint32_t values[4];
    // All four sizes are checked before anything is written. The first fault shows its message,
    // puts the focus on that field and returns with m_params unchanged, so after the loop every
    // element of values is set.
    for (int i = 0; i < 4; ++i) {
        const QString t = m_sizes[i]->text().trimmed();
        // Nine digits at most keep toUInt from overflowing, as 999999999 fits in 32 bits. Empty
        // text, signs and digits of other scripts count as not a number.
        bool digits = !t.isEmpty() && t.size() <= 9;
        for (QChar c : t)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const char* fault = nullptr;
        if (!digits) {
            fault = checks[i].notNumber;
        } else {
            values[i] = t.toUInt();
            // The hash size is a choice of three values rather than a range: 48 passes, while 40
            // and 0 do not.
            const bool ok = i == 0   ? values[i] <= 512
                            : i == 1 ? (values[i] == 32 || values[i] == 48 || values[i] == 64)
                                     : values[i] <= 15;
            if (!ok)
                fault = checks[i].outOfRange;
        }
        if (fault) {
            vqplugin::messageBox(this, QStringLiteral("Input Validation Error"), QLatin1String(fault));
            m_sizes[i]->setFocus();
            return;
        }
    }
    // The control values are collected before the setting words are cleared. The size rows are
    // then overwritten with the checked numbers, for example values[2] into row kRowSpdmSizes + 2.
    std::vector<int32_t> shown = m_values.shownValues();
    for (int i = 0; i < 4; ++i)
        shown[size_t(kRowSpdmSizes + i)] = int32_t(values[i]);
    // OK writes the words whole: what no setting holds is cleared (the
    // device-type table is written again below).
    for (int32_t& w : m_params->settingWords)
        w = 0;
    // Must follow the clearing loop, which would otherwise wipe the values stored here.
    vqplugin::storeSettings(kSettings, shown.data(), true, m_params);
    QString error;
    if (!saveAddressConfiguration(m_params, m_addresses, &error))
        vqplugin::messageBox(this, QStringLiteral("MCTP"), error); // the settings are kept all the same
    m_params->dialogAccepted = 1;
    QDialog::accept();
}

void cVqMCTPDlg::reject() {
    // "Default" wrote into the copy, and the adapter writes the whole copy
    // back: Cancel leaves it as it came.
    *m_params = m_opened;
    // Set after the restore, because copying m_opened back also overwrites dialogAccepted. Escape
    // and the window's close button come through reject as well.
    m_params->dialogAccepted = 0;
    QDialog::reject();
}

void cVqMCTPDlg::paintEvent(QPaintEvent* event) {
    setWindowTitle(QStringLiteral("MCTP over I2C Settings"));
    QDialog::paintEvent(event);
    // Drawn after the base class so that the frame and section icons lie on top of the dialog's
    // own painting.
    vqplugin::paintDialogFrame(this, m_cancel, m_icons, sectionIcons());
}
