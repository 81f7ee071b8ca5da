/*
 * Builds a fixed-size dialog with a grid of checkable buttons, two per capture setting: the
 * recommended value in recButtons and the current one in curButtons. The constructor makes the
 * widgets, fills both columns through fillColumn and then settles which button of a row starts
 * checked. A click goes to on_OptionBtnClicked, which keeps the two buttons of a row opposite, and
 * updateIcons marks the checked ones. Apply turns the checked recommended buttons into uFlags,
 * which resultFlags hands out. Both lists are indexed by the Row values, so that order ties the
 * parts together.
 */
#include "widgets/la/capture/QuickSetConfirmDialog.h"

#include "engine/foundation/Formatting.h"
#include "engine/foundation/TriggerTypes.h"
#include "widgets/resources/MainIcons.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kOptionStyle[] =
    "QPushButton{selection-color: black;selection-background-color: rgb(154, 182, 205);background-color: "
    "rgb(227, 242, 255);padding: 2px;border-radius: 3px;}QPushButton:hover{background-color: rgb(195, 215, "
    "234);}";

// Index into both button lists, the captions and the two name arrays of the constructor, so a new
// row must go into all of them at the same place. The grid has its header in row 0, which puts
// kTrigRow in grid row 1.
enum Row { kTrigRow = 0, kRateRow, kThresRow, kSlotRow, kLabelRow, kRowCount };

QLabel* caption(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QLabel* hint(const QString& name, const QString& text, QWidget* parent) {
    QLabel* l = caption(name, text, parent);
    l->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    return l;
}

QFrame* line(const QString& name, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

QuickSetConfirmDialog::QuickSetConfirmDialog(const QString& strName, const QuickSetParam& recommended,
                                             const QuickSetParam& current, int iPorts, QWidget* parent)
    : QDialog(parent), iPortCount(iPorts), pRecommended(&recommended) {
    initMainIconResources();
    setObjectName(QStringLiteral("QuickSetConfirmDialog"));
    resize(637, 392);
    setFont(QFont(QStringLiteral("Arial")));
    setWindowIcon(QIcon(QStringLiteral(":/icon/res/VAV_ ProtocolCfg.png")));
    setWindowTitle(tr("QuickSet Parameter Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* vbox = new QVBoxLayout(this);
    vbox->setObjectName(QStringLiteral("verticalLayout"));
    auto* head = new QHBoxLayout;
    head->setObjectName(QStringLiteral("horizontalLayout"));
    QLabel* title = caption(QStringLiteral("label_7"), tr("Recommended capture settings for:"), this);
    QLabel* type = caption(QStringLiteral("lbQuickSetType"), QStringLiteral("TextLabel"), this);
    for (QLabel* l : {title, type})
        l->setFont(QFont(QStringLiteral("Arial"), 12));
    head->addWidget(title);
    head->addWidget(type);
    head->addStretch();
    vbox->addLayout(head);
    vbox->addWidget(line(QStringLiteral("line"), this));

    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    QLabel* recHead = caption(QStringLiteral("label_4"), tr("Recommanded"), this);
    QLabel* curHead = caption(QStringLiteral("label_5"), tr("Current"), this);
    for (QLabel* l : {recHead, curHead}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
    }
    grid->addWidget(recHead, 0, 1);
    grid->addWidget(curHead, 0, 2);

    // Puts a caption and its red hint into one grid cell. Adding the labels to the inner layout
    // moves them from the dialog to w, so they live and die with w.
    auto stacked = [this](QLabel* a, QLabel* b) {
        auto* w = new QWidget(this);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(a);
        v->addWidget(b);
        return w;
    };
    m_pPortSelCaption = caption(QStringLiteral("lbPortSelCaption"), tr("Slot Select"), this);
    QWidget* captions[kRowCount] = {
        caption(QStringLiteral("label_3"), tr("Trigger Type"), this),
        stacked(caption(QStringLiteral("label_2"), tr("Sampling Rate"), this),
                hint(QStringLiteral("label_6"), tr("(8x to 10x the DUT signal frequency)"), this)),
        stacked(caption(QStringLiteral("label_8"), tr("Voltage Threshold"), this),
                hint(QStringLiteral("label_9"), tr("(Half of the DUT working voltage)"), this)),
        m_pPortSelCaption,
        caption(QStringLiteral("label"), tr("Channel Settings"), this),
    };
    const char* const recNames[kRowCount] = {"bnRecTrig", "bnRecSR", "bnRecThres", "bnRecSlot", "bnRecLabel"};
    const char* const curNames[kRowCount] = {"bnCurTrig", "bnCurSR", "bnCurThres", "bnCurSlot", "bnCurLabel"};
    for (int r = 0; r < kRowCount; ++r) {
        // The header takes grid row 0, hence r + 1 here and for the two buttons.
        grid->addWidget(captions[r], r + 1, 0);
        auto* rec = new QPushButton(this);
        auto* cur = new QPushButton(this);
        rec->setObjectName(QLatin1String(recNames[r]));
        cur->setObjectName(QLatin1String(curNames[r]));
        // Recommended values are written in green and go grey when the button is disabled; the
        // current column keeps its default colours.
        QPalette pal = rec->palette();
        pal.setColor(QPalette::Active, QPalette::ButtonText, QColor(0, 128, 0));
        pal.setColor(QPalette::Inactive, QPalette::ButtonText, QColor(0, 128, 0));
        pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
        rec->setPalette(pal);
        grid->addWidget(rec, r + 1, 1);
        grid->addWidget(cur, r + 1, 2);
        recButtons << rec;
        curButtons << cur;
    }
    vbox->addLayout(grid);
    vbox->addWidget(line(QStringLiteral("line_2"), this));

    m_pCaptureSetting = new QGroupBox(tr("Capture Settings"), this);
    m_pCaptureSetting->setObjectName(QStringLiteral("gbCaptureSetting"));
    auto* gv = new QVBoxLayout(m_pCaptureSetting);
    m_pTransMode = new QCheckBox(tr("Enable Transitional Storage"), m_pCaptureSetting);
    m_pTransMode->setObjectName(QStringLiteral("ckTransMode"));
    m_pAnalogCh = new QCheckBox(tr("Enable Channel Analog Recording"), m_pCaptureSetting);
    m_pAnalogCh->setObjectName(QStringLiteral("ckAnalogCh"));
    gv->addWidget(m_pTransMode);
    gv->addWidget(m_pAnalogCh);
    vbox->addWidget(m_pCaptureSetting);

    auto* foot = new QHBoxLayout;
    foot->setObjectName(QStringLiteral("horizontalLayout_2"));
    foot->addStretch();
    auto* ok = new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")), tr("Apply"), this);
    auto* cancel =
        new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")), tr("Cancel"), this);
    ok->setObjectName(QStringLiteral("bnOK"));
    cancel->setObjectName(QStringLiteral("bnCancel"));
    for (QPushButton* b : {ok, cancel}) {
        b->setMinimumWidth(80);
        // Without auto-default neither button becomes the default one by taking the focus, so
        // Enter does not close the dialog through them by accident.
        b->setAutoDefault(false);
        foot->addWidget(b);
    }
    vbox->addLayout(foot);
    connect(ok, &QPushButton::clicked, this, &QuickSetConfirmDialog::on_bnOK_clicked);
    connect(cancel, &QPushButton::clicked, this, &QuickSetConfirmDialog::on_bnCancel_clicked);
    connect(m_pAnalogCh, &QCheckBox::clicked, this, &QuickSetConfirmDialog::on_ckAnalogCh_clicked);
    // From here the dialog keeps to the size hint of its layout: the user can't resize it, and it
    // shrinks when widgets are hidden, whatever resize() asked for above.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    type->setText(strName);
    for (int r = 0; r < kRowCount; ++r) {
        for (QPushButton* b : {recButtons[r], curButtons[r]}) {
            b->setCheckable(true);
            b->setStyleSheet(QLatin1String(kOptionStyle));
            connect(b, &QPushButton::clicked, this, &QuickSetConfirmDialog::on_OptionBtnClicked);
        }
        // A row starts on the recommended value; the comparison of the texts further down moves
        // rows with equal texts to the current one.
        recButtons[r]->setChecked(true);
        curButtons[r]->setChecked(false);
    }
    fillColumn(recommended, recButtons);
    fillColumn(current, curButtons);
    // QuickSetParam has no value for this row, so fillColumn leaves its buttons empty. The texts
    // must be there before the comparison below, where two empty texts would count as equal.
    recButtons[kLabelRow]->setText(tr("Overwrite"));
    curButtons[kLabelRow]->setText(tr("Append"));
    for (int r = 0; r < kRowCount; ++r) {
        // Equal texts leave nothing to choose: the recommended button is switched off and Apply
        // reports no change for the row. The texts are compared, not the numbers behind them. The
        // hidden slot row has two empty texts and takes this path too.
        if (recButtons[r]->text() == curButtons[r]->text()) {
            recButtons[r]->setEnabled(false);
            recButtons[r]->setChecked(false);
            curButtons[r]->setChecked(true);
        }
    }
    m_pTransMode->hide();
    // When the protocol comes in on the device's own port, the current trigger type can't be
    // picked. This follows the comparison, so a row with equal texts has both buttons disabled and
    // stays on the current one.
    if (recommended.fExtPort == 1)
        curButtons[kTrigRow]->setEnabled(false);
    m_pAnalogCh->hide();
    m_pCaptureSetting->hide();
    // Stays 0 until Apply is pressed, so a cancelled dialog reports no flag.
    uFlags = 0;
    updateIcons();
}

QString QuickSetConfirmDialog::rateText(qint64 rate) {
    return rate == 0 ? tr("Maximum") : formatFrequency(double(rate), 1);
}

// Gives one text when the ports in use share a threshold, else one per port joined by slashes.
// Values up to 1000 stay in millivolts: 900 gives "900mV", 1000 gives "1000mV" and 1650 gives
// "1.65V". Two ports with 1650 and 900 give "1.65V/900mV".
QString QuickSetConfirmDialog::thresholdText(const qint64* thresholds, int iPorts) {
    auto one = [](qint64 mv) {
        return mv <= 1000 ? QStringLiteral("%1mV").arg(mv)
                          : QString::number(double(mv) / 1000.0, 'g', 6) + QLatin1Char('V');
    };
    // 16 is the length of QuickSetParam::i64Threshold, so a larger port count can't read past the
    // array.
    const int n = qBound(0, iPorts, 16);
    bool same = true;
    for (int i = 1; i < n; ++i)
        same = same && thresholds[i] == thresholds[0];
    // With no ports the first threshold is shown, so the array needs at least one element even
    // then.
    if (n == 0 || same)
        return one(thresholds[0]);
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts << one(thresholds[i]);
    return parts.join(QLatin1Char('/'));
}

// Runs once per column and reads iPortCount, which the constructor therefore sets in its
// initializer list. The slot row and its caption are hidden for both columns.
void QuickSetConfirmDialog::fillColumn(const QuickSetParam& p, const QList<QPushButton*>& column) {
    m_pPortSelCaption->hide();
    column[kSlotRow]->hide();
    column[kRateRow]->setText(rateText(p.i64SampleRate));
    column[kThresRow]->setText(thresholdText(p.i64Threshold, iPortCount));
    const QStringList names = getTriggerTypeNames();
    // A trigger type outside the list of names leaves the button without text rather than reading
    // past the list.
    if (p.iTrigType >= 0 && p.iTrigType < names.size())
        column[kTrigRow]->setText(names.at(p.iTrigType));
}

void QuickSetConfirmDialog::updateIcons() {
    const QIcon ok(QStringLiteral(":/icon/res/VAV_BTN_OK.png"));
    for (const QList<QPushButton*>* column : {&recButtons, &curButtons})
        for (QPushButton* b : *column)
            b->setIcon(b->isChecked() ? ok : QIcon());
}

// One slot serves the buttons of both columns, so the sender is looked up in recButtons first and
// then in curButtons to find its row.
void QuickSetConfirmDialog::on_OptionBtnClicked() {
    auto* b = qobject_cast<QPushButton*>(sender());
    int row = recButtons.indexOf(b);
    if (row < 0)
        row = curButtons.indexOf(b);
    if (row < 0)
        return;
    const bool rec = recButtons[row] == b;
    // The click has already toggled the checkable button. Setting both states makes the pair act
    // like radio buttons: a second click on the checked one would switch it off, and this puts it
    // back on.
    recButtons[row]->setChecked(rec);
    curButtons[row]->setChecked(!rec);
    updateIcons();
}

// Collects the flags afresh from the buttons. With the recommended rate and "Overwrite" checked
// and the other rows on the current value, the result is 0x1 + 0x4 + 0x100 = 0x105; kPort is set
// without asking a button.
void QuickSetConfirmDialog::on_bnOK_clicked() {
    uFlags = 0;
    if (recButtons[kLabelRow]->isChecked())
        uFlags |= kOverwrite;
    if (recButtons[kRateRow]->isChecked())
        uFlags |= kRate;
    if (recButtons[kThresRow]->isChecked())
        uFlags |= kThreshold;
    uFlags |= kPort;
    if (recButtons[kTrigRow]->isChecked())
        uFlags |= kTrigger;
    if (m_pTransMode->isChecked())
        uFlags |= kTransitional;
    if (m_pAnalogCh->isChecked())
        uFlags |= kAnalog;
    accept();
}

void QuickSetConfirmDialog::on_bnCancel_clicked() {
    reject();
}

void QuickSetConfirmDialog::on_ckAnalogCh_clicked() {}
