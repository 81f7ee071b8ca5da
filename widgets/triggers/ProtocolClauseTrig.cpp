/*
 * Builds the shared frame around a protocol's own controls, copies channels between boxes and
 * model, and holds OK back while a rate text is unusable. A form is built in a fixed order:
 * beginForm or beginFrame hands out the left column, the add helpers fill it, finishFrame closes
 * it and adds the buttons, and nameControls connects the slots. Opening decodes the block through
 * syncBlock and falls back on the defaults when it holds no clause. Both rate parsers return 0 for
 * a refused text, which is reported through onEditValueErr.
 */
#include "widgets/triggers/ProtocolClauseTrig.h"

#include "widgets/resources/MainIcons.h"
#include "widgets/triggers/ObjectNames.h"
#include "widgets/triggers/TriggerButtonRow.h"
#include "engine/foundation/Formatting.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

// A count below 1 is raised to 1, so the channel boxes' top, m_iChannelCount - 1, cannot go
// negative: a count of 0 still offers channel 0.
ProtocolClauseTrig_UI::ProtocolClauseTrig_UI(TRIG* block, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(block, parent), m_iChannelCount(qMax(1, channelCount)) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

QVBoxLayout* ProtocolClauseTrig_UI::beginForm(const char* objectName, int width, int height) {
    setObjectName(QString::fromLatin1(objectName));
    resize(width, height);
    return beginFrame();
}

QVBoxLayout* ProtocolClauseTrig_UI::beginFrame() {
    initMainIconResources();
    setFont(QFont(QStringLiteral("Arial"), 9));
    // This grid is installed on the dialog at once; the body row and the returned column have no
    // owner until finishFrame adds them, so that call must follow.
    m_pFormTop = new QGridLayout(this);
    m_pFormBody = new QHBoxLayout;
    return new QVBoxLayout;
}

void ProtocolClauseTrig_UI::finishFrame(QVBoxLayout* left, QSize clauseSize, bool smallIcons) {
    left->addStretch();
    m_pFormBody->addLayout(left);
    auto* right = new QVBoxLayout;
    gbClauseTrig = new QGroupBox(QStringLiteral("Clause Trigger"), this);
    gbClauseTrig->setFixedSize(clauseSize);
    right->addWidget(gbClauseTrig);
    right->addStretch();
    m_pFormBody->addLayout(right, 1);
    m_pFormTop->addLayout(m_pFormBody, 0, 0);
    m_pFormTop->addLayout(makeButtonRow(this, smallIcons), 1, 0);
    const std::pair<QObject*, const char*> names[] = {
        {gbClauseTrig, "gbClauseTrig"}, {bnDefault, "bnDefault"}, {bnOK, "bnOK"}, {bnCancel, "bnCancel"}};
    setObjectNames(names);
}

void ProtocolClauseTrig_UI::nameControls(const std::pair<QObject*, const char*>* names, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (names[i].first)
            names[i].first->setObjectName(QString::fromLatin1(names[i].second));
    // Slots such as on_bnOK_clicked are matched to children by object name, so this comes after
    // finishFrame and the loop have named them. A second call would connect the slots twice.
    QMetaObject::connectSlotsByName(this);
}

QGroupBox* ProtocolClauseTrig_UI::addChannelGrid(QVBoxLayout* column,
                                                 std::initializer_list<ChannelRow> rows) {
    auto* group = new QGroupBox(QStringLiteral("Channel"), this);
    auto* grid = new QGridLayout(group);
    int r = 0;
    for (const ChannelRow& row : rows) {
        *row.label = new QLabel(QString::fromLatin1(row.text), group);
        *row.box = new QSpinBox(group);
        (*row.box)->setRange(0, m_iChannelCount - 1);
        grid->addWidget(*row.label, r, 0);
        grid->addWidget(*row.box, r++, 1);
    }
    column->addWidget(group);
    return group;
}

void ProtocolClauseTrig_UI::syncChannels(bool toModel, cClauseTrig_Virtual& m,
                                         std::initializer_list<QSpinBox*> boxes) {
    // The position in the list is the signal number, so the order of the boxes matters. A box
    // clamps what it is given: with 4 channels, a stored channel 6 shows as 3, and the next write
    // to the model stores 3.
    int signal = 0;
    for (QSpinBox* box : boxes) {
        if (toModel)
            m.setChannel(signal, box->value());
        else
            box->setValue(m.channel(signal));
        ++signal;
    }
}

QGroupBox* ProtocolClauseTrig_UI::addCheckGroup(QVBoxLayout* column, const char* name, const char* title,
                                                std::initializer_list<Check> checks) {
    auto* group = new QGroupBox(QString::fromLatin1(title), this);
    group->setObjectName(QString::fromLatin1(name));
    auto* rows = new QVBoxLayout(group);
    for (const Check& c : checks) {
        *c.box = new QCheckBox(QString::fromLatin1(c.text), group);
        (*c.box)->setObjectName(QString::fromLatin1(c.name));
        rows->addWidget(*c.box);
    }
    column->addWidget(group);
    return group;
}

QComboBox* ProtocolClauseTrig_UI::addRateRow(QGroupBox* group, int maxCount, const char* bpsName,
                                             bool arialStyle, QWidget** bps) {
    auto* row = new QHBoxLayout(group);
    auto* rate = new QComboBox(group);
    rate->setEditable(true);
    rate->setMaxCount(maxCount);
    rate->setMinimumContentsLength(8);
    if (arialStyle)
        rate->setStyleSheet(QStringLiteral("font: 9pt \"Arial\";"));
    auto* unit = new QLabel(QStringLiteral("bps"), group);
    unit->setAlignment(Qt::AlignCenter);
    unit->setObjectName(QString::fromLatin1(bpsName));
    row->addWidget(rate);
    row->addWidget(unit);
    if (bps)
        *bps = unit;
    return rate;
}

void ProtocolClauseTrig_UI::openClauseView(int shown) {
    setAndOrChoice(false);
    buildClauseView(gbClauseTrig, shown, QPoint(0, 0), 0);
}

void ProtocolClauseTrig_UI::ignoreConditionsFrom(int shown, int count) {
    // With shown 2 and count 4, conditions 2 and 3 are cut off. This removes existing connections,
    // so it has to run after they are made.
    for (int i = shown; i < count; ++i)
        disconnect(clauseModel()->trigObj(i), &cTrigObj::sig_EditValueErr, this,
                   &VirtualClauseTrig_UI::onEditValueErr);
}

void ProtocolClauseTrig_UI::openFrom(const cClauseTrig_Virtual& model) {
    // Decoding comes first because isClauseSet is asked of the decoded model; model must therefore
    // be the one syncBlock fills.
    syncBlock(false);
    if (!model.isClauseSet())
        on_bnDefault_clicked();
}

void ProtocolClauseTrig_UI::watchRate(QComboBox* rate) {
    // The line edit's signal covers typed text as well as a rate picked from the list. The text
    // already there sends none, hence the direct check at the end.
    connect(rate->lineEdit(), &QLineEdit::textChanged, this, [this, rate] { checkBaudRate(this, rate); });
    setOkButton(bnOK);
    checkBaudRate(this, rate);
}

quint32 ProtocolClauseTrig_UI::parseBaudRate(const QString& text) {
    // Rounded to the nearest whole rate ("2.4k" is 2399.99... as a double);
    // one the 32-bit field cannot hold is no baud rate (OK stays disabled
    // for it) and is not wrapped.
    const double v = std::round(parseValueWithSuffix(text));
    // The range is tested on the double, since converting a value outside it to quint32 is
    // undefined; NaN fails both comparisons and gives 0. A value of 0.5 rounds to 1 and passes,
    // 0.4 is refused.
    return v >= 1.0 && v <= 4294967295.0 ? quint32(v) : 0;
}

quint32 ProtocolClauseTrig_UI::parseWholeRate(const QString& text) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // The text "inf" converts successfully, so ok alone is not enough. Suffixes are not read here:
    // "2.4k" gives 0, where parseBaudRate gives 2400.
    if (!ok || !std::isfinite(v))
        return 0;
    // A rate the 32-bit field cannot hold is refused, not wrapped.
    const double whole = std::trunc(v);
    return whole >= 1.0 && whole <= 4294967295.0 ? quint32(whole) : 0;
}

void ProtocolClauseTrig_UI::watchWholeRate(QLineEdit* rate) {
    const auto check = [this, rate] {
        const bool err = parseWholeRate(rate->text()) == 0;
        cEditValueChecker::markError(rate, err);
        onEditValueErr(rate, err);
    };
    connect(rate, &QLineEdit::textChanged, this, check);
    setOkButton(bnOK);
    check();
}

void ProtocolClauseTrig_UI::checkBaudRate(VirtualClauseTrig_UI* dialog, QComboBox* rate) {
    QLineEdit* edit = rate->lineEdit();
    // A combo box that is not editable has no line edit to mark.
    if (!edit)
        return;
    const bool err = parseBaudRate(rate->currentText()) == 0;
    cEditValueChecker::markError(edit, err);
    dialog->onEditValueErr(edit, err);
}

void ProtocolClauseTrig_UI::on_bnOK_clicked() {
    acceptFrom(bnOK);
}
