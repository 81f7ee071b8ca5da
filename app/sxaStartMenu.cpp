/*
 * Shows the start page and turns clicks on it into signals, leaving the opening of files and
 * windows to whoever is connected. The constructor builds a fixed pool of entry widgets;
 * setRecentFiles() refills them, shows or hides them and then refits the page to the screen. A
 * visible entry i stands for item i of m_recentFiles, and on_FileClicked() relies on this when it
 * drops a missing file from the list it sends out.
 */
#include "app/sxaStartMenu.h"

#include "engine/capturefiles/CaptureFileHeader.h"
#include "engine/foundation/PathHelpers.h"
#include "widgets/foundation/vQMessageBox.h"
#include "widgets/resources/CaptureResources.h"
#include "widgets/resources/MainIcons.h"
#include "widgets/resources/ShellIcons.h"
#include "widgets/resources/WindowIcons.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Must match the rgb(201, 229, 229) written in the style sheets below, or buttons and entries
// would stand out from the painted page.
const QColor kPageColour(201, 229, 229);

QFont arial(int points, bool bold = false) {
    QFont f(QStringLiteral("Arial"), points);
    f.setBold(bold);
    return f;
}

QFrame* sunkenLine(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QToolButton* pageButton(QWidget* parent, const char* name, const char* icon, int iconSize, int minHeight) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumHeight(minHeight);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setFont(arial(12));
    b->setStyleSheet(QStringLiteral("QToolButton::hover { background-color: rgb(172, 202, 201);}"
                                    "QToolButton {background-color: rgb(201, 229, 229);}"));
    return b;
}

// What the entry shows. Only a regular file is opened: a FIFO or device named
// in a stale list would stall the page on its open.
int probeKind(const QString& path) {
    // Missing and unreadable paths give 0 without being opened, which setFile() shows as
    // [Unknown]. isFile() follows symbolic links, so a link to a regular file is still probed.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return 0;
    return probeCaptureFile(path);
}

} // namespace

// ---- RecentFileWidget ----

RecentFileWidget::RecentFileWidget(const QString& path, QWidget* parent) : QWidget(parent), m_path(path) {
    // The constructor only stores the path; the labels stay empty until setFile().
    auto* row = new QHBoxLayout(this);
    row->setSpacing(5);
    row->setContentsMargins(20, 0, 20, 0);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("lbIcon"));
    auto* text = new QVBoxLayout();
    text->setSpacing(0);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lbName"));
    m_name->setFont(arial(10, true));
    m_name->setStyleSheet(QStringLiteral("color: green;"));
    // With the default format, a file name that looks like markup would be drawn as rich text.
    m_name->setTextFormat(Qt::PlainText);
    m_pathLabel = new QLabel(this);
    m_pathLabel->setObjectName(QStringLiteral("lbPath"));
    m_pathLabel->setFont(arial(10));
    m_pathLabel->setStyleSheet(QStringLiteral("color: black;"));
    m_pathLabel->setTextFormat(Qt::PlainText);
    text->addWidget(m_name);
    text->addWidget(m_pathLabel);
    row->addWidget(m_icon, 0);
    row->addLayout(text, 1);
}

QString RecentFileWidget::fileNameOf(const QString& path) {
    // A backslash takes precedence, so Windows paths are cut correctly on any platform: in
    // "C:\caps\a.x" the cut is 7 and mid(8) gives "a.x". Slashes are searched only when there is
    // no backslash; with neither, cut is -1 and mid(0) returns the whole path.
    int cut = path.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        cut = path.lastIndexOf(QLatin1Char('/'));
    return path.mid(cut + 1);
}

void RecentFileWidget::setFile(const QString& path, int kind) {
    const QString name = fileNameOf(path);
    if (kind == 1) {
        m_name->setText(QStringLiteral("[LA] ") + name);
        m_icon->setPixmap(QIcon(QStringLiteral(":/icon/res/VAV_LARpt.png")).pixmap(16, 16));
    } else if (kind == 2) {
        m_name->setText(QStringLiteral("[PA] ") + name);
        m_icon->setPixmap(QIcon(QStringLiteral(":/icon/res/VAV_PARpt.png")).pixmap(16, 16));
    } else {
        m_name->setText(QStringLiteral("[Unknown] ") + name);
        m_icon->clear();
    }
    // Only the label text is shortened; the tooltip and m_path keep the full path, which is what a
    // click sends.
    m_pathLabel->setText(elidePath(path, 32));
    m_pathLabel->setToolTip(path);
    m_path = path;
    m_kind = kind;
}

void RecentFileWidget::mousePressEvent(QMouseEvent* event) {
    // Fires on the press, not the release. The base call follows the emit, so a directly connected
    // handler must not delete this entry.
    if (event->button() == Qt::LeftButton)
        emit sig_ClickedFile(m_path);
    QWidget::mousePressEvent(event);
}

void RecentFileWidget::enterEvent(QEvent* event) {
    // A rule without a selector applies to the child labels too, so the whole row is highlighted.
    // leaveEvent() clears it, and the page's own style sheet shows again.
    setStyleSheet(QStringLiteral("background-color: rgb(172, 202, 201);"));
    setCursor(Qt::PointingHandCursor);
    QWidget::enterEvent(event);
}

void RecentFileWidget::leaveEvent(QEvent* event) {
    setStyleSheet(QString());
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

// ---- sxaStartMenu ----

sxaStartMenu::sxaStartMenu(QWidget* parent) : QWidget(parent) {
    // The icons below load from ":/" paths, so the resource initialisers run first.
    initMainIconResources();
    initShellIconResources();
    initCaptureResources();
    initWindowIconResources();
    setObjectName(QStringLiteral("sxaStartMenu"));
    resize(534, 721);
    setMinimumSize(500, 500);
    setStyleSheet(QStringLiteral("background-color: rgb(201, 229, 229);\n"));

    m_main = new QVBoxLayout(this);
    m_main->setObjectName(QStringLiteral("vlMain"));
    m_main->setSpacing(20);
    // These margins and the gap's height hold only until the first adjustLayout(), which sets a
    // top margin of 30 and a gap of 15 even at full size.
    m_main->setContentsMargins(40, 40, 40, 30);
    m_mainButtons = new QVBoxLayout();
    m_mainButtons->setObjectName(QStringLiteral("vlMainBtn"));
    m_mainButtons->setSpacing(20);
    m_addPa = pageButton(this, "bnAddPA", ":/image/res/PA_128Icon.png", 64, 60);
    m_addLa = pageButton(this, "bnAddLA", ":/image/res/LA_128Icon.png", 64, 60);
    m_openFile = pageButton(this, "bnOpenFile", ":/icon/res/VAV_Open.png", 64, 40);
    m_resumeLast = pageButton(this, "bnResumeLast", ":/image/res/LoadLastEnv.png", 32, 40);
    m_mainButtons->addWidget(m_addPa);
    m_mainButtons->addWidget(m_addLa);
    m_mainButtons->addWidget(sunkenLine(this, "line"));
    m_mainButtons->addWidget(m_openFile);
    m_mainButtons->addWidget(m_resumeLast);
    m_main->addLayout(m_mainButtons);

    m_gap = new QWidget(this);
    m_gap->setObjectName(QStringLiteral("wdGap"));
    m_gap->setMinimumHeight(20);
    m_main->addWidget(m_gap);
    auto* titleRow = new QHBoxLayout();
    titleRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    titleRow->setSpacing(0);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("label"));
    m_title->setFont(arial(12, true));
    titleRow->addWidget(m_title);
    m_main->addLayout(titleRow);
    m_main->addWidget(sunkenLine(this, "line_3"));

    auto* recentBox = new QVBoxLayout();
    recentBox->setObjectName(QStringLiteral("VBoxLayout_RecentFile"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    auto* contents = new QWidget();
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 451, 207);
    m_scrollLayout = new QVBoxLayout(contents);
    m_scrollLayout->setObjectName(QStringLiteral("VBoxLayout_ScrollArea"));
    m_scrollLayout->setSpacing(20);
    m_scrollLayout->setContentsMargins(0, 0, 0, 0);
    // The expanding spacer must stay the last item: it takes up the free height and so holds a
    // short list at the top.
    m_scrollLayout->addItem(new QSpacerItem(20, 205, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_scroll->setWidget(contents);
    recentBox->addWidget(m_scroll);
    m_main->addLayout(recentBox);

    m_entries.reserve(kEntryCount);
    for (int i = 0; i < kEntryCount; ++i) {
        auto* e = new RecentFileWidget(QString(), contents);
        // Hidden explicitly, so that showing the page does not show unused entries; a hidden
        // widget takes no room in the layout.
        e->hide();
        // Inserting at i puts each entry before the spacer, which moves from index 0 to 20 over
        // the loop.
        m_scrollLayout->insertWidget(i, e);
        connect(e, &RecentFileWidget::sig_ClickedFile, this, &sxaStartMenu::on_FileClicked);
        m_entries.append(e);
    }
    connect(m_addLa, &QToolButton::clicked, this, &sxaStartMenu::on_AddLaClicked);
    connect(m_addPa, &QToolButton::clicked, this, &sxaStartMenu::on_AddPaClicked);
    connect(m_openFile, &QToolButton::clicked, this, &sxaStartMenu::on_OpenFileClicked);
    connect(m_resumeLast, &QToolButton::clicked, this, &sxaStartMenu::on_ResumeLastClicked);
    retranslate();
}

// Needs every widget it names to exist, so the constructor calls it last. The message box is not
// covered here because its texts are translated each time it is built.
void sxaStartMenu::retranslate() {
    m_addPa->setText(tr("Add Protocol Analyzer"));
    m_addLa->setText(tr("Add Logic Analyzer"));
    m_openFile->setText(tr("Open File..."));
    m_resumeLast->setText(tr("Load Last Setting"));
    m_title->setText(tr("Recent Files"));
}

void sxaStartMenu::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Files past the twentieth are kept in m_recentFiles but not shown: with 25 files the entries show
// items 0 to 19, and removing one still passes on the other 24. Entries past the end are hidden
// but keep their old path and kind. Each shown file is probed within this call, so a slow drive
// delays it. adjustLayout() comes last because it measures the refilled page.
void sxaStartMenu::setRecentFiles(const QStringList& files) {
    m_recentFiles = files;
    for (int i = 0; i < kEntryCount; ++i) {
        RecentFileWidget* e = m_entries[i];
        if (i < files.size())
            e->setFile(files.at(i), probeKind(files.at(i)));
        e->setVisible(i < files.size());
    }
    adjustLayout();
}

void sxaStartMenu::adjustLayout() {
    const QRect area = QApplication::desktop()->availableGeometry(this);
    // QRect::bottom() is top + height - 1, hence the + 1: a top of 27 and a bottom of 1079 give
    // 1053.
    adjustLayout(area.bottom() - area.top() + 1);
}

void sxaStartMenu::adjustLayout(int availableHeight) {
    // Compact mode lowers the size hint, so a test that could also switch it off might flip back
    // and forth. An available height equal to the hint keeps the full size.
    if (!m_compact && availableHeight < sizeHint().height())
        m_compact = true;
    const double f = m_compact ? 1.5 : 1.0;
    // The cast truncates: compact mode turns 60 into 40, 40 into 26, 30 into 20, 20 into 13 and 15
    // into 10.
    auto scaled = [f](int v) { return int(v / f); };
    m_addLa->setMinimumHeight(scaled(60));
    m_addPa->setMinimumHeight(scaled(60));
    m_openFile->setMinimumHeight(scaled(40));
    m_resumeLast->setMinimumHeight(scaled(40));
    m_main->setContentsMargins(scaled(40), scaled(30), scaled(40), scaled(30));
    m_gap->setMinimumHeight(scaled(15));
    m_main->setSpacing(scaled(20));
    m_mainButtons->setSpacing(scaled(20));
}

// A QWidget subclass does not paint its style sheet background by itself, so the page fills its
// area here.
void sxaStartMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kPageColour);
}

// Existence is tested at click time, so a file deleted since the last setRecentFiles() is noticed
// here and offered for removal instead of being opened.
void sxaStartMenu::on_FileClicked(QString strFileName) {
    if (QFileInfo::exists(strFileName)) {
        emit sig_OpenFile(strFileName);
        return;
    }
    QMessageBox box(QMessageBox::Warning, tr("File Not Exist"),
                    tr("Do you wish to remove this index from recent file list?"), QMessageBox::NoButton,
                    this);
    box.setFont(arial(9));
    QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::AcceptRole);
    yes->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")));
    yes->setFont(arial(9));
    QPushButton* no = box.addButton(tr("No"), QMessageBox::RejectRole);
    no->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_DEFAULT.png")));
    no->setFont(arial(9));
    vQMessageBox::run(box);
    // Only Yes goes on; No or a closed box leaves the list as it is.
    if (box.clickedButton() != yes)
        return;
    // The entry that sent the click; a direct call names its entry by path.
    int i = m_entries.indexOf(qobject_cast<RecentFileWidget*>(sender()));
    // In a direct call sender() gives no entry, so indexOf() returns -1. The search by path takes
    // the first match, whereas a click removes the very entry clicked: with a, b, a, a click on
    // the third leaves a, b. Stopping at m_recentFiles.size() skips hidden entries that still hold
    // old paths.
    if (i < 0)
        for (int k = 0; k < m_entries.size() && k < m_recentFiles.size(); ++k)
            if (m_entries[k]->filePath() == strFileName) {
                i = k;
                break;
            }
    QStringList list = m_recentFiles;
    // The index is still -1 when a direct call names a path that no visible entry holds; nothing
    // is emitted then.
    if (i < 0 || i >= list.size())
        return;
    // The removal is made on a copy: the entries and m_recentFiles stay unchanged until
    // setRecentFiles() is called with the new list.
    list.removeAt(i);
    emit sig_UpdateRecentList(list);
}

// The page buttons are not checkable, so the flag that clicked() passes carries no information and
// is ignored.
void sxaStartMenu::on_AddLaClicked(bool) {
    emit sig_AddLA();
}

void sxaStartMenu::on_AddPaClicked(bool) {
    emit sig_AddPA();
}

void sxaStartMenu::on_OpenFileClicked(bool) {
    emit sig_SelectFile();
}

// Takes no flag, since Qt lets a slot leave out trailing signal arguments.
void sxaStartMenu::on_ResumeLastClicked() {
    emit sig_ResumeLast();
}
