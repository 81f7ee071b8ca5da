// User notes in the view: placing, the note menu, note windows following the
// waveform, title commits, and text and picture notes through a capture
// file's waveform block.
#include "engine/foundation/vQDataStream.h"
#include "engine/capturefiles/LawFile.h"
#include "widgets/waveform/LaUserComment.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformNotes.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/widgets/waveform/SearchTestKit.h"
#include "tests/common/ViewKit.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <memory>

namespace {

// Drives the user notes of a waveform view through their whole life: placed, moved, edited, saved,
// read back and removed. Notes are made either by place(), which sets the area and calls the
// finishing step directly, or by the note menu followed by mouse events. Each note has a record,
// reached through info(), and a widget in the same slot; the tests check that the two agree and
// that the menu lists them in slot order. Note widgets are children of the sub-window, not of the
// view, so their positions are in window coordinates.
class NotesViewTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        win = std::make_unique<searchkit::TestSubWindow>();
        win->resize(1100, 500);
        v = new sxatest::SessionView(false, 16, 1, win.get());
        // The layout has to come before inWave(), which reads the view's waveRect().
        v->relayout(true);
    }
    void TearDown() override {
        // The window owns the view and the note widgets through Qt parentage, so this destroys
        // them all and leaves v dangling. It runs before the base class takes the environment
        // down.
        win.reset();
        EnvFixture::TearDown();
    }

    // Skips the menu and the mouse. The returned widget is that of the last slot, so once the
    // notes are full it is an older note, not a new one.
    LaUserComment* place(int kind, QPoint a, QPoint b) {
        v->userNotes().iNoteKind = kind;
        v->userNotes().iNoteMode = 2;
        v->userNotes().ptNote1 = a;
        v->userNotes().ptNote2 = b;
        v->userNotes().onFinishAddComment();
        return v->userNotes().noteWidget(v->userNotes().notes().count() - 1);
    }
    QPoint inWave(int dx, int dy) const { return v->waveRect().topLeft() + QPoint(dx, dy); }

    // Separators become "-" and count as entries. Indexes used in the tests therefore run: 0 and 1
    // for the add entries, 2 for the separator, and 3 onwards for the notes.
    QStringList menuTexts() const {
        QStringList t;
        for (QAction* a : v->userNotes().noteMenu()->actions())
            t << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return t;
    }

    std::unique_ptr<searchkit::TestSubWindow> win;
    WaveformArea* v = nullptr;
};

TEST_F(NotesViewTest, PlacingRemovingAndTheMenu) {
    EXPECT_EQ(menuTexts(), QStringList({"Add Text Note", "Add Picture", "-", "-", "Remove all notes"}));
    EXPECT_FALSE(v->userNotes().noteMenu()->actions().last()->isEnabled());
    // Right to left and bottom to top, near the left edge.
    LaUserComment* w = place(NOTE_TEXT, inWave(200, 90), inWave(100, 30));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), win.get());
    // The corners are sorted first: x is the smaller of 200 and 100, y the larger of 90 and 30.
    // The offset of -375 then puts the note 275 pixels left of the waveform's edge, and it is not
    // pushed back in.
    const QPoint origin = v->mapTo(win.get(), inWave(100, 90) + QPoint(-375, 100));
    EXPECT_EQ(w->pos(), origin);
    EXPECT_EQ(w->size(), QSize(250, 200));
    EXPECT_EQ(w->info()->iX, origin.x());
    // isVisibleTo() tells whether the note would show if the window did, so the window need not be
    // shown.
    EXPECT_TRUE(w->isVisibleTo(win.get()));
    EXPECT_EQ(v->userNotes().notes().count(), 1);

    for (int i = 1; i < 5; ++i)
        place(i == 3 ? NOTE_PICTURE : NOTE_TEXT, inWave(10 * i, 5), inWave(10 * i + 50, 25));
    // Remove note 2 of 5: note 5 takes its slot and its menu place.
    LaUserComment* fifth = v->userNotes().noteWidget(4);
    v->userNotes().onDelUserComment(v->userNotes().noteWidget(1));
    EXPECT_EQ(v->userNotes().noteWidget(1), fifth);
    EXPECT_EQ(v->userNotes().noteWidget(4), nullptr);
    // Titles keep the number given at creation while the entries follow the slots. After the
    // removal the slots hold notes 1, 5, 3 and 4, the fourth being the picture made at i == 3.
    EXPECT_EQ(menuTexts().mid(3, 4), QStringList({"Note 1", "Note 5", "Note 3", "Picture 4"}));
    // Four notes remain, so the new one goes into slot 4 and gets colour index 4.
    EXPECT_EQ(place(NOTE_TEXT, inWave(0, 0), inWave(5, 5))->info()->iColorIdx, 4);
    v->userNotes().onDelUserComment(nullptr); // unknown: nothing
    // The window is a valid widget but no note, so the count must stay at 5.
    v->userNotes().onDelUserComment(win.get());
    EXPECT_EQ(v->userNotes().notes().count(), 5);

    while (v->userNotes().notes().canAdd())
        place(NOTE_TEXT, inWave(0, 0), inWave(5, 5));
    EXPECT_FALSE(v->userNotes().noteMenu()->actions().at(0)->isEnabled());
    EXPECT_FALSE(v->userNotes().noteMenu()->actions().at(1)->isEnabled());
    // This call goes past the disabled menu entries, so the limit has to hold in the finishing
    // step as well.
    place(NOTE_TEXT, inWave(0, 0), inWave(5, 5));
    EXPECT_EQ(v->userNotes().notes().count(), kMaxNotes);

    // Colour and show entries of the first note's submenu.
    QMenu* sub = v->userNotes().noteMenu()->actions().at(3)->menu();
    ASSERT_NE(sub, nullptr);
    // Entry 3 of a note's submenu holds the colours, and an entry's position there is the colour
    // index it sets.
    QMenu* colours = sub->actions().at(3)->menu();
    ASSERT_EQ(colours->actions().size(), 16);
    colours->actions().at(7)->trigger();
    EXPECT_EQ(v->userNotes().notes().at(0)->iColorIdx, 7);
    sub->actions().at(0)->trigger(); // uncheck "Show"
    EXPECT_EQ(v->userNotes().notes().at(0)->iShow, 0);
    EXPECT_FALSE(v->userNotes().noteWidget(0)->isVisibleTo(win.get()));

    v->userNotes().onDelAllUserComment();
    EXPECT_EQ(v->userNotes().notes().count(), 0);
    EXPECT_EQ(v->userNotes().noteWidget(0), nullptr);
}

// The note menu arms the view; press, drag and release mark the area.
TEST_F(NotesViewTest, TheMouseDragsTheAreaOfAnArmedNote) {
    // Follows Qt's convention: a move has no button of its own but reports the left one as held,
    // and a release names the left button while no longer listing it as held.
    auto mouse = [&](QEvent::Type type, QPoint p) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, p, v->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
        QApplication::sendEvent(v, &e);
    };
    // Unarmed, a press in the waveform makes no note.
    mouse(QEvent::MouseButtonPress, inWave(100, 30));
    mouse(QEvent::MouseButtonRelease, inWave(100, 30));
    EXPECT_EQ(v->userNotes().notes().count(), 0);

    v->userNotes().noteMenu()->actions().at(0)->trigger(); // "Add Text Note"
    EXPECT_TRUE(v->userNotes().placing());
    mouse(QEvent::MouseButtonPress, inWave(200, 90));
    mouse(QEvent::MouseMove, inWave(150, 60));
    // The second corner follows the mouse during the drag, before the release fixes it.
    EXPECT_EQ(v->userNotes().ptNote2, inWave(150, 60));
    mouse(QEvent::MouseButtonRelease, inWave(100, 30));
    EXPECT_FALSE(v->userNotes().placing());
    ASSERT_EQ(v->userNotes().notes().count(), 1);
    // Where the same corners placed directly put it.
    const QRect dragged = v->userNotes().noteWidget(0)->geometry();
    // A second note over the same area gets the same geometry; it is not shifted to avoid the
    // first.
    EXPECT_EQ(place(NOTE_TEXT, inWave(200, 90), inWave(100, 30))->geometry(), dragged);
    EXPECT_EQ(v->userNotes().notes().at(0)->iType, NOTE_TEXT);
}

TEST_F(NotesViewTest, PinnedNotesFollowTheWaveformUnpinnedKeepTheirPlace) {
    const int L = v->waveRect().left();
    const quint64 step = v->xToTime(L + 100) - v->xToTime(L); // 100 pixels of time
    // Starting ten steps in leaves room to scroll left by one step without going below time 0.
    v->mapping().i64ViewLeft = 10 * step;
    LaUserComment* pinned = place(NOTE_TEXT, inWave(600, 30), inWave(700, 60));
    LaUserComment* loose = place(NOTE_PICTURE, inWave(650, 30), inWave(750, 60));
    pinned->on_bnDock_clicked();
    EXPECT_EQ(pinned->info()->fPinned, 1);
    const int px = pinned->x(), lx = loose->x();
    const quint64 looseAnchor = loose->info()->i64AnchorTS;
    // The view scrolls left: the waveform moves right by 100 pixels.
    v->mapping().i64ViewLeft -= step;
    // The range was written straight into the mapping, so the signal that makes the notes follow
    // is sent by hand.
    emit v->sig_DisplayRangeChange();
    EXPECT_NEAR(pinned->x(), px + 100, 1);
    EXPECT_EQ(pinned->info()->iX, pinned->x());
    EXPECT_EQ(loose->x(), lx);
    // A note that stays at its pixel while the view goes back one step now lies over a time one
    // step earlier. As a step is 100 pixels, the tolerance of step / 50 is 2 pixels of time.
    EXPECT_NEAR(double(loose->info()->i64AnchorTS), double(looseAnchor - step), double(step) / 50);
}

TEST_F(NotesViewTest, TitleCommitsAfterThePauseOrAtReturn) {
    LaUserComment* w = place(NOTE_TEXT, inWave(100, 30), inWave(200, 60));
    auto* t = static_cast<LaUserComment_Text*>(w);
    w->titleEdit()->setText(QString(40, QLatin1Char('k')));
    EXPECT_TRUE(w->textCheckTimer()->isActive());
    EXPECT_EQ(w->textCheckTimer()->interval(), 500);
    // Typing only starts the timer; the record keeps its old title until the commit.
    EXPECT_EQ(w->info()->title(), "Note 1");
    w->on_TextCheckTimer(); // what the timer's timeout does
    EXPECT_FALSE(w->textCheckTimer()->isActive());
    // The commit cuts the 40 characters typed to 31, and the menu entry takes the shortened title
    // too.
    EXPECT_EQ(w->info()->title(), QString(31, QLatin1Char('k')));
    EXPECT_EQ(v->userNotes().noteMenu()->actions().at(3)->text(), QString(31, QLatin1Char('k')));

    t->descriptionEdit()->setPlainText(QStringLiteral("rising edge too early"));
    EXPECT_TRUE(w->textCheckTimer()->isActive());
    w->titleEdit()->setText(QStringLiteral("Glitch"));
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Return in the title commits at once and stops the timer. The pending description goes into
    // the record with it.
    QApplication::sendEvent(w->titleEdit(), &ret);
    EXPECT_FALSE(w->textCheckTimer()->isActive());
    EXPECT_EQ(w->info()->title(), "Glitch");
    EXPECT_EQ(w->info()->description(), "rising edge too early");
    EXPECT_EQ(v->userNotes().noteMenu()->actions().at(3)->text(), "Glitch");
}

// Failure is reported with EXPECT because ASSERT returns without a value and cannot be used in a
// function that returns one.
QByteArray saveView(WaveformArea* view) {
    QByteArray out;
    vQDataStream s(&out, QIODevice::WriteOnly);
    LawSaveOptions o;
    o.settingsOnly = true;
    QString error;
    EXPECT_TRUE(lawSave(view, &s, o, &error)) << error.toStdString();
    return out;
}

TEST_F(NotesViewTest, TextAndPictureNotesThroughSaveAndReopen) {
    LaUserComment* text = place(NOTE_TEXT, inWave(100, 30), inWave(200, 60));
    // The text goes beyond Latin-1, so a save that narrowed the characters would be noticed.
    static_cast<LaUserComment_Text*>(text)->descriptionEdit()->setPlainText(QStringLiteral("Größe \u4e2d"));
    text->commit();
    text->info()->fPinned = 1;
    auto* pic = static_cast<LaUserComment_Pic*>(place(NOTE_PICTURE, inWave(300, 30), inWave(400, 60)));
    EXPECT_TRUE(pic->hasNoPicture());
    QImage img(7, 5, QImage::Format_RGB32);
    img.fill(QColor(10, 200, 30));
    const QString path = tmp.filePath(QStringLiteral("p.jpg"));
    ASSERT_TRUE(img.save(path, "JPG"));
    EXPECT_FALSE(pic->loadPictureFile(tmp.filePath(QStringLiteral("missing.png"))));
    ASSERT_TRUE(pic->loadPictureFile(path));
    // The file loaded was a JPG, yet the record holds PNG data: the picture is encoded anew when
    // it is loaded.
    EXPECT_TRUE(pic->info()->data.startsWith("\x89PNG"));
    // Minimizing hides the note, and the hidden state must come back from the file.
    pic->on_bnMinimize_clicked();
    const QByteArray file = saveView(v);

    searchkit::TestSubWindow win2;
    win2.resize(1100, 500);
    auto* v2 = new sxatest::SessionView(false, 16, 1, &win2);
    v2->relayout(true);
    // The stream reads from a copy, so the saved bytes stay as they are for the later comparison.
    QByteArray copy = file;
    vQDataStream s(&copy, QIODevice::ReadOnly);
    bool stop = false;
    QString error;
    ASSERT_TRUE(lawLoad(v2, &s, nullptr, &stop, &error)) << error.toStdString();
    ASSERT_EQ(v2->userNotes().notes().count(), 2);
    EXPECT_TRUE(v2->userNotes().noteLoadWarnings().isEmpty());
    // The casts check that each slot got the widget class matching its saved kind, in the saved
    // order.
    auto* t2 = qobject_cast<LaUserComment_Text*>(v2->userNotes().noteWidget(0));
    auto* p2 = qobject_cast<LaUserComment_Pic*>(v2->userNotes().noteWidget(1));
    ASSERT_TRUE(t2 && p2);
    EXPECT_EQ(t2->parentWidget(), &win2);
    EXPECT_EQ(t2->descriptionEdit()->toPlainText(), QStringLiteral("Größe \u4e2d"));
    EXPECT_EQ(t2->geometry(), text->geometry());
    EXPECT_EQ(v2->userNotes().notes().at(0)->fPinned, 1);
    EXPECT_FALSE(p2->hasNoPicture());
    EXPECT_EQ(p2->picture().size(), QSize(7, 5));
    EXPECT_EQ(p2->info()->data, pic->info()->data);
    EXPECT_FALSE(p2->isVisibleTo(&win2));
    EXPECT_EQ(noteRecordBytes(*v2->userNotes().notes().at(1)), noteRecordBytes(*pic->info()));
    // Saved again untouched, the notes are the bytes that were read.
    EXPECT_EQ(saveView(v2), file);
    // An edit of a read note is written, also after another note was added.
    t2->titleEdit()->setText(QStringLiteral("Edited"));
    t2->commit();
    // place() works on the first view only, so the steps are repeated here. Both corners are the
    // same point, and an area without extent still makes a note.
    v2->userNotes().ptNote1 = v2->userNotes().ptNote2 = v2->waveRect().topLeft() + QPoint(5, 5);
    v2->userNotes().onFinishAddComment();
    ASSERT_EQ(v2->userNotes().notes().count(), 3);
    // The returned bytes are not needed; saving brings the stored comments up to date, which the
    // next lines read.
    saveView(v2);
    const QVector<LawComment>& saved = LawViewExtras::find(v2)->comments;
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[0].record, noteRecordBytes(*v2->userNotes().notes().at(0)));
    EXPECT_EQ(v2->userNotes().notes().at(0)->title(), "Edited");
    // The untouched picture record still equals the first view's, although its neighbour was
    // edited and a note was added.
    EXPECT_EQ(saved[1].record, noteRecordBytes(*pic->info()));
}

TEST_F(NotesViewTest, ACaptureStartAsksToRemoveTheNotes) {
    place(NOTE_TEXT, inWave(100, 30), inWave(200, 60));
    boxAnswer = [](QMessageBox&) { return int(QMessageBox::No); };
    v->onStartCapture();
    EXPECT_EQ(boxes, QStringList({"Remove all the User Notes?"}));
    EXPECT_EQ(v->userNotes().notes().count(), 1);
    // Each capture is stopped before the next start, so every start is a fresh one.
    v->onStopCaptureEx(false);
    boxAnswer = [](QMessageBox&) { return int(QMessageBox::Yes); };
    v->onStartCapture();
    EXPECT_EQ(v->userNotes().notes().count(), 0);
    EXPECT_EQ(v->userNotes().noteWidget(0), nullptr);
    v->onStopCaptureEx(false);
    // The list still holds the question from the second start, so it is emptied to make the last
    // check speak for the third alone.
    boxes.clear();
    v->onStartCapture(); // no notes: no question
    EXPECT_TRUE(boxes.isEmpty());
}

TEST(NotePicture, UndecodableOrAbsurdPicturesGiveNothing) {
    // A PNG header claiming 100000 x 100000 pixels.
    const QByteArray huge =
        QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000186a0000186a00806000000a8520bc8");
    // At 4 bytes a pixel such a picture would take 40 GB, so the result must be a null image.
    EXPECT_TRUE(decodeNotePicture(huge).isNull());
    EXPECT_TRUE(decodeNotePicture(QByteArray("not a picture")).isNull());
    EXPECT_TRUE(decodeNotePicture(QByteArray()).isNull());
    QImage img(3, 2, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    // A small valid picture still decodes, which shows that the null results above do not come
    // from refusing everything.
    EXPECT_EQ(decodeNotePicture(png).size(), QSize(3, 2));
}

} // namespace
