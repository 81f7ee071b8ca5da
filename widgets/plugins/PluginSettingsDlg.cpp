/*
 * Supplies the widgets, painting and translation that the settings dialogs share: free helpers in
 * vqplugin, then a base dialog that arranges them in two columns. A derived dialog adds headings,
 * groups and rows, then the buttons, and loads its controls through storedSettings(), which falls
 * back to onDefault() when the record holds no settings. Headings and buttons leave their widgets
 * in m_icons, m_titles and m_cancel, which the painting code uses to place icons and lines. Texts
 * are built in English and serve as the lookup keys when translateDialogTexts() replaces them.
 */
#include "widgets/plugins/PluginSettingsDlg.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DialogSections.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/cDoubleInputEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

#include <vector>

namespace vqplugin {

QPushButton* addOkCancel(QDialog* dialog, QBoxLayout* row) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Push buttons in a dialog are auto-default, so Cancel would take over the Enter key while it
    // has the focus; switched off, Enter stays with OK.
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    return ok;
}

QPixmap chartPicture(const QPolygon& line) {
    QPixmap pm(100, 72);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    // Draws five rules, at y = 8, 22, 36, 50 and 64. They come before the curve so that it lies on
    // top of them.
    for (int y = 8; y < 72; y += 14)
        p.drawLine(4, y, 96, y);
    p.setPen(QPen(QColor(0x20, 0x40, 0x90), 2));
    p.drawPolyline(line);
    return pm;
}

int64_t leadingNumber(const QString& text) {
    // Characters outside Latin-1 turn into '?', which ends the number like any other non-digit.
    // "-12abc" gives -12, "12.5" gives 12.
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        v = v < (int64_t(1) << 40) ? v * 10 + (*p - '0') : v; // far beyond every limit already
    return negative ? -v : v;
}

QFont dialogFont(const char* family, int pointSize) {
    return QFont(QString::fromLatin1(family), pointSize);
}

CColorPicker* namedColourPicker(QWidget* parent, const char* name) {
    auto* p = new CColorPicker(parent);
    p->setObjectName(QLatin1String(name));
    fillItems(p);
    return p;
}

QComboBox* namedList(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const char* item : items)
        box->addItem(QString::fromLatin1(item));
    return box;
}

// On an empty list every index fails the test and 0 is passed, which leaves the list without a
// selection; selectedIndex() then reads that as 0.
void selectIndex(QComboBox* box, int index) {
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

int selectedIndex(const QComboBox* box) {
    return box->currentIndex() < 0 ? 0 : box->currentIndex();
}

QGroupBox* decodeRangeGroup(QWidget* parent, QComboBox** from, QComboBox** to, const char* fromCaption,
                            const char* toCaption) {
    auto* range = new QGroupBox(QStringLiteral("Decode Range"), parent);
    auto* grid = new QGridLayout(range);
    *from = new QComboBox(range);
    (*from)->setObjectName(QStringLiteral("rangeFrom"));
    *to = new QComboBox(range);
    (*to)->setObjectName(QStringLiteral("rangeTo"));
    // One marker list fills both boxes after their first item, so the indexes agree: 1 is the
    // trigger, 2 is cursor A and 6 is cursor E. Inserting a marker in the middle would shift the
    // meaning of the indexes after it.
    const QStringList markers = {QStringLiteral("Cursor Trigger(T)"), QStringLiteral("Cursor A"),
                                 QStringLiteral("Cursor B"),          QStringLiteral("Cursor C"),
                                 QStringLiteral("Cursor D"),          QStringLiteral("Cursor E")};
    (*from)->addItem(QStringLiteral("Buffer Head"));
    (*from)->addItems(markers);
    (*to)->addItem(QStringLiteral("Buffer Tail"));
    (*to)->addItems(markers);
    grid->addWidget(new QLabel(QLatin1String(fromCaption), range), 0, 0);
    grid->addWidget(*from, 0, 1);
    grid->addWidget(new QLabel(QLatin1String(toCaption), range), 1, 0);
    grid->addWidget(*to, 1, 1);
    return range;
}

SoundReduction soundReductionGroup(QWidget* parent, const char* first, const char* firstName) {
    SoundReduction r;
    r.group = new QGroupBox(QStringLiteral("Sound reduction"), parent);
    r.group->setObjectName(QStringLiteral("soundGroup"));
    auto* grid = new QGridLayout(r.group);
    const auto check = [&](const char* text, const char* name) {
        auto* b = new QCheckBox(QString::fromUtf8(text), r.group);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    // The radio buttons have the group box as their parent, so Qt lets only one of the three be
    // checked, without touching radio buttons in other groups.
    const auto radio = [&](const char* text, const char* name) {
        auto* b = new QRadioButton(QString::fromUtf8(text), r.group);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    r.first = check(first, firstName);
    r.saveWav = check("Save as WAV file", "saveWav");
    r.align = check("Align common sampling rate", "align");
    r.playback = check("Playback: ", "playback");
    r.all = radio("All", "playAll");
    r.five = radio("5 sec", "playFive");
    r.three = radio("3 sec", "playThree");
    // The first three check boxes span all four columns, so their long captions do not widen the
    // first column and push the playback choices away from their caption.
    grid->addWidget(r.first, 0, 0, 1, 4);
    grid->addWidget(r.saveWav, 1, 0, 1, 4);
    grid->addWidget(r.align, 2, 0, 1, 4);
    grid->addWidget(r.playback, 3, 0);
    grid->addWidget(r.all, 3, 1);
    grid->addWidget(r.five, 3, 2);
    grid->addWidget(r.three, 3, 3);
    return r;
}

void drawEtchedLine(QPainter* p, int x1, int x2, int y) {
    p->setPen(QColor(0x80, 0x80, 0x80));
    p->drawLine(x1, y, x2, y);
    p->setPen(Qt::white);
    p->drawLine(x1, y + 1, x2, y + 1);
}

// Must run inside the dialog's paint event, because it opens a painter on the dialog. The
// geometries are used unmapped, so the captions, the icons and the cancel button have to be direct
// children of the dialog; inside a nested widget their coordinates would refer to that widget.
void paintCaptionRules(QWidget* dialog, QLabel* const captions[3], const QWidget* cancel,
                       QWidget* const icons[3], const int colours[4], bool rulesAfterCaptions) {
    QPainter p(dialog);
    const int width = dialog->width();
    for (int i = 0; i < 3; ++i) {
        const QRect r = captions[i]->geometry();
        if (rulesAfterCaptions)
            drawEtchedLine(&p, r.right() + 5, width - 5, r.center().y());
        else
            drawEtchedLine(&p, 5, width - 5, r.bottom() + 2);
    }
    drawEtchedLine(&p, 5, width - 5, cancel->geometry().top() - 10);
    for (int i = 0; i < 3; ++i)
        drawGroupIcon(&p, icons[i]->geometry(), i, colours);
}

// The pen and brush are left changed on the painter. Only kind 1 reads the colours, as four
// palette indexes, and a kind other than 0 or 1 draws the bracket.
void drawGroupIcon(QPainter* p, const QRect& r, int kind, const int colours[4]) {
    p->setPen(QPen(QColor(0x20, 0x40, 0x90), 2));
    p->setBrush(Qt::NoBrush);
    if (kind == 0) {
        const QPoint pts[] = {{2, 22}, {8, 22}, {8, 10}, {16, 10}, {16, 22}, {24, 22}, {24, 10}, {30, 10}};
        QPolygon wave;
        for (const QPoint& q : pts)
            wave << r.topLeft() + q;
        p->drawPolyline(wave);
    } else if (kind == 1) {
        for (int k = 0; k < 4; ++k) {
            const uint32_t c = backgroundColour(colours[k]);
            // The palette value carries red in its lowest byte, then green, then blue, so 0x0000FF
            // paints red. QColor's own packed form has the order reversed, which is why the bytes
            // are taken apart here.
            p->setBrush(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
            // Lays the discs out two by two: k % 2 picks the column and k / 2 the row. Disc 3 sits
            // 16 pixels right of and below the corner, and being 13 wide it stays inside the 32
            // pixel square.
            p->drawEllipse(QRect(r.left() + 2 + (k % 2) * 14, r.top() + 2 + (k / 2) * 14, 13, 13));
        }
    } else {
        p->drawLine(r.left() + 4, r.top() + 6, r.left() + 4, r.top() + 26);
        p->drawLine(r.left() + 28, r.top() + 6, r.left() + 28, r.top() + 26);
        p->drawLine(r.left() + 4, r.top() + 16, r.left() + 28, r.top() + 16);
    }
}

QTranslator* reloadDialogTranslator(QTranslator* translator, const QString& prefix) {
    if (!loadPluginTranslator(translator, prefix))
        translator->load(QString()); // none: English
    return translator;
}

// A null translator and a missing entry both produce an empty string here, so one test covers the
// two cases.
QString translatedText(const QTranslator* translator, const char* context, const char* english) {
    const QString t = translator ? translator->translate(context, english) : QString();
    return t.isEmpty() ? QString::fromUtf8(english) : t;
}

void translateDialogTexts(QWidget* root, const QTranslator* translator, const char* context,
                          const QList<QComboBox*>& lists, const char* keepButton) {
    // The text now shown is the lookup key. Run this once on a dialog still in English: a second
    // pass would look up translated texts, find no entry for them and leave them as they are.
    auto tr = [translator, context](const QString& s) {
        return s.isEmpty() ? s : translatedText(translator, context, s.toUtf8().constData());
    };
    root->setWindowTitle(tr(root->windowTitle()));
    // A label without text may show a picture, which setText would clear.
    for (QLabel* l : root->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            l->setText(tr(l->text()));
    // Check boxes and radio buttons are abstract buttons too, so this loop reaches them as well as
    // the push buttons.
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (!keepButton || b->objectName() != QLatin1String(keepButton))
            b->setText(tr(b->text()));
    for (QGroupBox* g : root->findChildren<QGroupBox*>())
        g->setTitle(tr(g->title()));
    // Only the lists passed in are translated. Items are renamed in place, so their indexes and
    // the current selection stay the same.
    for (QComboBox* c : lists)
        for (int i = 0; i < c->count(); ++i)
            c->setItemText(i, tr(c->itemText(i)));
}

} // namespace vqplugin

PluginSettingsDlg::PluginSettingsDlg(DecodeDataSetting* context, const QString& title,
                                     const int iconColours[4], QWidget* parent)
    : PluginRecordDlg(context, title, parent) {
    // The indexes are copied because painting needs them long after the caller's array may be
    // gone.
    for (int k = 0; k < 4; ++k)
        m_iconColours[k] = iconColours[k];
    m_top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    m_top->addLayout(columns);
    m_left = new QVBoxLayout;
    m_right = new QVBoxLayout;
    columns->addLayout(m_left);
    columns->addLayout(m_right);
}

// The icon number is the slot in m_icons and m_titles, and paintEvent() also takes it as the kind
// of icon to draw, so it must be 0, 1 or 2. The widget made here is an empty placeholder that only
// reserves the 32 pixel square.
QHBoxLayout* PluginSettingsDlg::headingRow(int icon, const char* caption) {
    auto* row = new QHBoxLayout;
    m_icons[icon] = new QWidget(this);
    m_icons[icon]->setFixedSize(32, 32);
    row->addWidget(m_icons[icon]);
    m_titles[icon] = new QLabel(QLatin1String(caption), this);
    row->addWidget(m_titles[icon]);
    row->addStretch();
    return row;
}

void PluginSettingsDlg::addChannelRow(QGridLayout* grid, int row, const char* caption, const char* spinName,
                                      const char* labelName, QSpinBox** spin, QLabel** label) {
    // The grid must already belong to a widget, as the one from channelGroup() does; otherwise
    // there is no parent to give the controls.
    QWidget* parent = grid->parentWidget();
    *spin = new QSpinBox(parent);
    (*spin)->setObjectName(QLatin1String(spinName));
    *label = new QLabel(parent);
    (*label)->setObjectName(QLatin1String(labelName));
    grid->addWidget(new QLabel(QLatin1String(caption), parent), row, 0);
    grid->addWidget(*label, row, 1);
    grid->addWidget(*spin, row, 2);
    QSpinBox* s = *spin;
    QLabel* l = *label;
    // Captures the widgets themselves, not the addresses of the caller's pointers. valueChanged
    // comes only with a real change: setting a new up-down to 0 emits nothing, and its label stays
    // empty until updateChannelLabel() is called directly.
    connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, s, l] { updateChannelLabel(s, l); });
}

void PluginSettingsDlg::setChannelRange(QSpinBox* a, QSpinBox* b) {
    // Channels count from 0, so 16 channels give the range 0 to 15. Without a record, or with a
    // count of 0, the range shrinks to channel 0 alone.
    const int last = m_context && m_context->channelCount > 0 ? m_context->channelCount - 1 : 0;
    a->setRange(0, last);
    b->setRange(0, last);
}

void PluginSettingsDlg::makeGlitchFilter(QWidget* parent) {
    m_glitch = new QCheckBox(QStringLiteral("Ignore glitch"), parent);
    m_glitch->setObjectName(QStringLiteral("ignoreGlitch"));
    m_filter = new QSpinBox(parent);
    m_filter->setObjectName(QStringLiteral("filter"));
    // Raises the up-down from 0 to 2 before the signal is connected, so the value text is still
    // empty after this method; setFilter() fills it.
    m_filter->setRange(2, 7);
    m_filterValue = new QLabel(parent);
    m_filterValue->setObjectName(QStringLiteral("filterValue"));
    connect(m_filter, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int width) { m_filterValue->setText(QString::number(width)); });
}

void PluginSettingsDlg::setFilter(int width) {
    m_filter->setValue(width);
    // Written directly because setting the value already held emits no signal. The text is read
    // back from the up-down, which clamps: a width of 9 shows as 7.
    m_filterValue->setText(QString::number(m_filter->value()));
}

void PluginSettingsDlg::makeTimeout(QWidget* parent) {
    m_timeout = new cDoubleInputEdit(parent);
    m_timeout->setObjectName(QStringLiteral("timeout"));
    m_timeout->setMaxLength(31);
    m_timeoutUnit = new QLabel(QStringLiteral("us"), parent);
}

// Each row's picker is stored through the pointer in its entry. Three rows starting at row 0 take
// rows 0 to 2, and 3 is returned for whatever follows.
int PluginSettingsDlg::addColourRows(QGridLayout* grid, int row, std::initializer_list<ColourRow> rows) {
    for (const ColourRow& r : rows) {
        *r.picker = vqplugin::namedColourPicker(this, r.name);
        grid->addWidget(new QLabel(QLatin1String(r.caption), this), row, 0);
        grid->addWidget(*r.picker, row++, 1);
    }
    return row;
}

QGroupBox* PluginSettingsDlg::rangeGroup(const char* fromCaption, const char* toCaption) {
    return vqplugin::decodeRangeGroup(this, &m_from, &m_to, fromCaption, toCaption);
}

// Call this after the controls exist, because onDefault() sets them. A null result means there is
// nothing to load, but only the case of a record without its valid bit has applied the defaults;
// with no record at all the controls stay as they were built.
const DecodeDataSetting* PluginSettingsDlg::storedSettings() {
    if (!m_context)
        return nullptr;
    if (!(m_context->settingsFlags & 1)) {
        onDefault();
        return nullptr;
    }
    return m_context;
}

QGridLayout* PluginSettingsDlg::channelGroup(const char* heading) {
    m_left->addLayout(headingRow(0, heading));
    auto* channel = new QGroupBox(QStringLiteral("Channel"), this);
    auto* grid = new QGridLayout(channel);
    m_left->addWidget(channel);
    return grid;
}

QGroupBox* PluginSettingsDlg::addRadioPair(QVBoxLayout* column, const char* title, RadioChoice first,
                                           RadioChoice second, bool horizontal) {
    auto* group = new QGroupBox(QString::fromUtf8(title), this);
    // The cast gives both branches a common type, since the two layout classes convert to
    // QBoxLayout but not to each other.
    QBoxLayout* box = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(group)) : new QVBoxLayout(group);
    for (const RadioChoice& c : {first, second}) {
        *c.button = new QRadioButton(QString::fromUtf8(c.caption), group);
        (*c.button)->setObjectName(QString::fromUtf8(c.name));
        box->addWidget(*c.button);
    }
    column->addWidget(group);
    return group;
}

QGridLayout* PluginSettingsDlg::addColourGrid(QVBoxLayout* column) {
    column->addLayout(headingRow(1, "Color"));
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    return grid;
}

// Call this last, when the right column's other groups are in place: the stretch takes up the
// space left below, and the button row goes under both columns.
void PluginSettingsDlg::endRightColumn(const char* fromCaption, const char* toCaption) {
    m_right->addLayout(headingRow(2, "Range"));
    m_right->addWidget(rangeGroup(fromCaption, toCaption));
    m_right->addStretch();
    addButtons();
}

void PluginSettingsDlg::addButtons() {
    m_top->addSpacing(24); // room for the separator
    auto* buttons = new QHBoxLayout;
    auto* defaults = new QPushButton(QStringLiteral("Default"), this);
    defaults->setObjectName(QStringLiteral("defaultButton"));
    // With auto-default off, Enter cannot trigger this button and overwrite the user's choices by
    // accident.
    defaults->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    m_top->addLayout(buttons);
    connect(defaults, &QPushButton::clicked, this, [this] { onDefault(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

QString PluginSettingsDlg::translatedText(const QTranslator* translator, const char* context,
                                          const char* english) {
    return vqplugin::translatedText(translator, context, english);
}

void PluginSettingsDlg::translateDialogTexts(const QTranslator* translator, const char* context,
                                             const char* title) {
    QList<QComboBox*> lists;
    // The range lists are null in a dialog that never called rangeGroup(), so they are tested
    // before they are added.
    for (QComboBox* c : {m_from, m_to})
        if (c)
            lists.append(c);
    vqplugin::translateDialogTexts(this, translator, context, lists, nullptr);
    // Set after the general pass, so the title comes from the key given here even if the window
    // title held some other text.
    setWindowTitle(translatedText(translator, context, title));
}

QCheckBox* PluginSettingsDlg::namedCheck(QWidget* parent, const char* caption, int id) {
    return named(new QCheckBox(QString::fromUtf8(caption), parent), QStringLiteral("check%1").arg(id));
}

QRadioButton* PluginSettingsDlg::namedRadio(QWidget* parent, const char* caption, int id) {
    auto* r = named(new QRadioButton(QString::fromUtf8(caption), parent), QStringLiteral("radio%1").arg(id));
    // Outside an automatic group a click on a checked button would clear it, and several buttons
    // may be checked at once, so a record's bits can be loaded one by one.
    r->setAutoExclusive(false);
    return r;
}

void PluginSettingsDlg::keepOneChecked(std::initializer_list<QRadioButton*> group) {
    // The initializer list's array ends with the call, so each connection keeps its own copy of
    // the buttons.
    const std::vector<QRadioButton*> buttons(group);
    for (QRadioButton* r : buttons)
        connect(r, &QRadioButton::clicked, this, [buttons, r] {
            for (QRadioButton* b : buttons)
                b->setChecked(b == r);
        });
}

void PluginSettingsDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_sectionFrame) {
        paintSectionFrame();
        return;
    }
    QPainter p(this);
    if (m_cancel)
        vqplugin::drawEtchedLine(&p, 5, width() - 6, m_cancel->geometry().top() - 10);
    // Turned on only after the etched line, whose one pixel rows should stay sharp.
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i)
        if (m_icons[i])
            vqplugin::drawGroupIcon(&p, QRect(m_icons[i]->mapTo(this, QPoint(0, 0)), QSize(32, 32)), i,
                                    m_iconColours);
}

// The pointers go over as they are, so a heading that was not built arrives as null.
void PluginSettingsDlg::paintSectionFrame() {
    vqplugin::paintDialogSections(this, m_titles, m_cancel, m_icons, vqplugin::dialogSectionIcons());
}
