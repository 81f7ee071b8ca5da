/*
 * Searches the cells of a table model for text, emptiness or hexadecimal values on a background
 * thread. AdvSearchHandler starts an AdvSearchThread, which turns the option into linked
 * conditions, tests the cells with evalSearchCondition and fills the handler's match list. The
 * thread's finished signal leads to on_SearchFinished, which tells the panel; nextMatch and
 * matchAt read the list. The model is read off the handler's thread, in parallel mode by several
 * threads at once, so its data() must bear that. The list has no lock and belongs to the worker
 * until it ends.
 */
#include "engine/la/decode/AdvSearch.h"

#include "engine/foundation/CpuCount.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/HexDigit.h"

#include <QAbstractItemModel>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr int kEnvUseMulticore = 15;

QString fieldText(const char* p, int size) {
    return QString::fromUtf8(p, int(strnlen(p, size_t(size))));
}

// Refuses a text that leaves no room for the terminator and then changes nothing: a field of 8
// bytes takes at most 7 bytes of UTF-8. The rest is zeroed because operator== compares raw bytes.
bool copyField(char* dst, int size, const QString& text) {
    const QByteArray b = text.toUtf8();
    if (b.size() > size - 1)
        return false;
    std::memset(dst, 0, size_t(size));
    std::memcpy(dst, b.constData(), size_t(b.size()));
    return true;
}

// Appends n at the end of the chain that starts at *link and follows member.
void appendChain(SEARCH_COND** link, SEARCH_COND* SEARCH_COND::*member, SEARCH_COND* n) {
    // Working on the address of the link makes an empty chain no special case: the loop ends at
    // the first null link, be it the starting one or the last node's.
    while (*link)
        link = &((*link)->*member);
    *link = n;
}

SEARCH_COND* newNode(const SEARCH_OPTION& o) {
    auto* n = new SEARCH_COND;
    n->columnMask = o.columnMask;
    n->kind = o.kind;
    n->flags = o.flags;
    return n;
}

// Columns 64 apart share a bit, so column 70 follows bit 6.
bool selected(quint64 mask, int column) {
    return (mask >> (unsigned(column) % 64)) & 1;
}

// A cell's display text; no value when the model gives an invalid variant.
bool cellText(const QAbstractItemModel* m, qint64 row, int column, QString* text) {
    const QVariant v = m->data(m->index(int(row), column), Qt::DisplayRole);
    if (!v.isValid())
        return false;
    *text = v.toString();
    return true;
}

bool holds(const SEARCH_COND* c, const QAbstractItemModel* m, qint64 row, int column, bool parallel) {
    switch (c->kind) {
    case kSearchAlways:
        return true;
    // Content here means a valid variant, so an empty string counts as content; in parallel mode a
    // lone space counts as empty.
    case kSearchNotEmpty:
    case kSearchEmpty: {
        QString t;
        bool has = cellText(m, row, column, &t);
        if (has && parallel && t == QLatin1String(" "))
            has = false;
        return (c->kind == kSearchNotEmpty) == has;
    }
    case kSearchInclude:
    case kSearchNotInclude:
    case kSearchWhole:
    case kSearchNotWhole: {
        QString t;
        // Blank cells fail the negated kinds too, so a search for cells without a text does not
        // stop on empty ones.
        if (!cellText(m, row, column, &t) || t.isEmpty() || t == QLatin1String(" "))
            return false;
        bool contains, whole;
        if (c->useRegExp) {
            if (!c->regExpValid)
                contains = whole = false;
            else {
                const QRegularExpressionMatch hit = c->regExp.match(t);
                contains = hit.hasMatch();
                whole = contains && hit.capturedStart() == 0 && hit.capturedEnd() == t.size();
            }
        } else {
            // createCondition has already lowered c->text, so only the cell is folded here.
            if (!(c->flags & kSearchCaseSensitive))
                t = t.toLower();
            contains = t.contains(c->text);
            whole = t == c->text;
        }
        switch (c->kind) {
        case kSearchInclude:
            return contains;
        case kSearchNotInclude:
            return !contains;
        case kSearchWhole:
            return whole;
        default:
            return !whole;
        }
    }
    case kSearchValue: {
        QString t;
        quint64 u = 0;
        if (!cellText(m, row, column, &t) || !readSearchHexStrict(t, &u))
            return false;
        // Goes through qint64, as the limits do in createCondition, so sixteen F digits compare as
        // -1.
        const double x = double(qint64(u));
        switch (c->flags & kSearchOperatorMask) {
        case 1:
            return x == c->value1;
        case 2:
            return x != c->value1;
        case 3:
            return x > c->value1;
        case 4:
            return x < c->value1;
        // Both range tests leave out the limits. For 10 to 20, read as 16 and 32, this one takes
        // 17 to 31 and the next takes values below 16 or above 32.
        case 5:
            return c->value1 < x && x < c->value2;
        case 6:
            return x < c->value1 || x > c->value2;
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

} // namespace

// ---- options ----

bool SEARCH_OPTION::rangeMode() const {
    const int op = flags & kSearchOperatorMask;
    return kind == kSearchValue && (op == 5 || op == 6);
}

QString SEARCH_OPTION::text1() const {
    return rangeMode() ? fieldText(text, kSearchRangeText) : fieldText(text, kSearchTextArea);
}

QString SEARCH_OPTION::text2() const {
    return fieldText(text + kSearchRangeText, kSearchRangeText);
}

bool SEARCH_OPTION::setText(const QString& t) {
    return copyField(text, kSearchTextArea, t);
}

bool SEARCH_OPTION::setRangeTexts(const QString& low, const QString& high) {
    // Both lengths are checked before either text is written, so a refusal leaves the old pair
    // whole.
    if (low.toUtf8().size() > kSearchRangeText - 1 || high.toUtf8().size() > kSearchRangeText - 1)
        return false;
    copyField(text, kSearchRangeText, low);
    copyField(text + kSearchRangeText, kSearchRangeText, high);
    return true;
}

bool SEARCH_OPTION::operator==(const SEARCH_OPTION& o) const {
    return columnMask == o.columnMask && kind == o.kind && flags == o.flags && separator == o.separator &&
           std::memcmp(text, o.text, sizeof text) == 0;
}

// A node owns what its four links point to, so deleting the root frees the whole structure; no
// node may hang in two chains.
SEARCH_COND::~SEARCH_COND() {
    delete sameAnd;
    delete sameOr;
    delete nextAnd;
    delete nextOr;
}

// ---- hexadecimal texts ----

bool readSearchHexStrict(const QString& text, quint64* value) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    quint64 v = 0;
    for (QChar ch : t) {
        const int d = hexDigitValue(ch.unicode());
        if (d < 0)
            return false;
        // Four bits per digit: 1F gives 1, then 16 + 15 = 31. Past sixteen digits the leading ones
        // are shifted out at the top.
        v = (v << 4) | quint64(d);
    }
    *value = v;
    return true;
}

// Reads typed limits up to the first character that is no digit, so 1F-2 gives 31 and a text
// without a leading digit gives 0.
quint64 readSearchHexLenient(const QString& text) {
    quint64 v = 0;
    for (QChar ch : text.trimmed()) {
        const int d = hexDigitValue(ch.unicode());
        if (d < 0)
            break;
        v = (v << 4) | quint64(d);
    }
    return v;
}

// ---- building the condition ----

SEARCH_COND* SEARCH_COND_CREATE_HELPER::createCondition(const SEARCH_OPTION& o) const {
    const QString all = o.text1();
    // Empty pieces are kept because a piece's position picks its column. With a comma as
    // separator, 10,,20 asks for 10 in the starting column, anything in the next selected one and
    // 20 in the one after.
    const QStringList pieces = (o.flags & kSearchLogicMask) == kSearchSingleColumn
                                   ? QStringList{all}
                                   : all.split(QLatin1Char(o.separator), Qt::KeepEmptyParts);
    const bool orLogic = (o.flags & kSearchLogicMask) == kSearchLogicOr;
    const int op = o.flags & kSearchOperatorMask;
    SEARCH_COND* root = nullptr;
    for (const QString& piece : pieces) {
        SEARCH_COND* n = newNode(o);
        // Turns an empty piece into a wildcard; the two emptiness kinds need no text and keep
        // their kind.
        if (piece.isEmpty() && o.kind != kSearchNotEmpty && o.kind != kSearchEmpty)
            n->kind = kSearchAlways;
        if (n->kind >= kSearchInclude && n->kind <= kSearchNotWhole) {
            if (o.flags & kSearchRegExp) {
                QRegularExpression::PatternOptions po = QRegularExpression::DontCaptureOption;
                if (!(o.flags & kSearchCaseSensitive))
                    po |= QRegularExpression::CaseInsensitiveOption;
                n->useRegExp = true;
                n->regExp = QRegularExpression(piece, po);
                n->regExpValid = n->regExp.isValid();
                // Compiles the pattern now, before helper threads share the node.
                if (n->regExpValid)
                    n->regExp.optimize();
            } else {
                n->text = (o.flags & kSearchCaseSensitive) ? piece : piece.toLower();
            }
        } else if (n->kind == kSearchValue && (op == 5 || op == 6)) {
            n->value1 = double(qint64(readSearchHexLenient(o.text1())));
            n->value2 = double(qint64(readSearchHexLenient(o.text2())));
        } else if (n->kind == kSearchValue) {
            // Values of a not-equal test are joined by & and must all hold; for the other
            // operators they are joined by | and one is enough. 10|20|30 gives 16 with sameOr
            // nodes for 32 and 48, while 10&20 accepts a cell that is neither 16 nor 32.
            const QStringList parts =
                piece.trimmed().split(QLatin1Char(op == 2 ? '&' : '|'), Qt::KeepEmptyParts);
            n->value1 = double(qint64(readSearchHexLenient(parts.first())));
            for (int i = 1; i < parts.size(); ++i) {
                SEARCH_COND* v = newNode(o);
                v->value1 = double(qint64(readSearchHexLenient(parts[i])));
                if (op == 2)
                    appendChain(&n->sameAnd, &SEARCH_COND::sameAnd, v);
                else
                    appendChain(&n->sameOr, &SEARCH_COND::sameOr, v);
            }
        }
        if (!root)
            root = n;
        else if (orLogic)
            appendChain(&root->nextOr, &SEARCH_COND::nextOr, n);
        else
            appendChain(&root->nextAnd, &SEARCH_COND::nextAnd, n);
    }
    return root;
}

// ---- evaluating ----

bool evalSearchCondition(const SEARCH_COND* c, const QAbstractItemModel* m, qint64 row, int column, int nc,
                         bool upward, bool parallel) {
    if (!selected(c->columnMask, column))
        return false;
    bool r = holds(c, m, row, column, parallel);
    // The sameAnd and sameOr nodes test this same cell; only next moves on to another column.
    if (r && c->sameAnd)
        r = evalSearchCondition(c->sameAnd, m, row, column, nc, upward, parallel);
    if (!r && c->sameOr)
        r = evalSearchCondition(c->sameOr, m, row, column, nc, upward, parallel);
    // After a hit only an AND piece is left to check, after a miss only an OR piece can still turn
    // the result; without one r stands. With columns 0, 2 and 4 selected, three AND pieces started
    // at 0 test 0, 2, 4, and in an upward search from 4 they test 4, 2, 0.
    const SEARCH_COND* next = r ? c->nextAnd : c->nextOr;
    if (next) {
        int col;
        if (!upward) {
            col = column + 1;
            while (col < nc && !selected(c->columnMask, col))
                ++col;
        } else {
            col = column - 1;
            while (col > 0 && !selected(c->columnMask, col))
                --col;
            col = qMax(col, 0);
        }
        r = evalSearchCondition(next, m, row, col, nc, upward, parallel);
    }
    return r;
}

// ---- the worker ----

AdvSearchThread::AdvSearchThread(std::atomic<bool>* abort, const QAbstractItemModel* model, qint64 row,
                                 int column, bool findAll, QObject* parent)
    : QThread(parent), m_abort(abort), m_model(model), m_row(row), m_column(column), m_findAll(findAll) {
    m_parallel = getEnvSetting(kEnvUseMulticore).toBool();
}

void AdvSearchThread::setSearchParam(const SEARCH_OPTION& option, bool upward,
                                     std::vector<SEARCH_MATCH>* matches) {
    m_option = option;
    // Find-all runs downward whatever was asked, so the list comes out in rising order, which
    // matchBeyondPosition and nextMatch rely on.
    m_upward = m_findAll ? false : upward;
    m_matches = matches;
}

void AdvSearchThread::run() {
    if (!m_model || !m_matches)
        return;
    const qint64 nr = m_model->rowCount();
    const int nc = m_model->columnCount();
    m_matches->clear();
    qint64 row = m_row;
    int column = m_column;
    // A single search begins one cell past the position so that it does not find the current match
    // again. With 5 columns, down from row 3, column 4 starts at row 4, column 0; up from row 3,
    // column 0 starts at row 2, column 4.
    if (m_findAll) {
        row = 0;
        column = 0;
    } else if (!m_upward) {
        if (++column >= nc) {
            column = 0;
            ++row;
        }
    } else if (--column < 0) {
        column = nc - 1;
        --row;
    }
    m_currentRow.store(qMax<qint64>(row, 0), std::memory_order_relaxed);
    // Also catches an empty table and a start beyond either end; the cleared list then means no
    // match.
    if (row < 0 || row >= nr || column < 0 || column >= nc)
        return;
    SEARCH_COND* root = createCondition(m_option);
    if (root) {
        if (m_parallel)
            runParallel(root, row, column, nr, nc);
        else
            runSequential(root, row, column, nr, nc);
    }
    deleteCondition(root);
}

void AdvSearchThread::runSequential(const SEARCH_COND* root, qint64 row, int column, qint64 nr, int nc) {
    const int step = m_upward ? -1 : 1;
    for (qint64 r = row; r >= 0 && r < nr; r += step) {
        m_currentRow.store(r, std::memory_order_relaxed);
        for (int c = r == row ? column : (m_upward ? nc - 1 : 0); c >= 0 && c < nc; c += step) {
            if (evalSearchCondition(root, m_model, r, c, nc, m_upward, false)) {
                m_matches->push_back({r, c});
                if (!m_findAll)
                    return;
            }
            // Tested after each cell, so a stop keeps the matches found so far.
            if (m_abort->load(std::memory_order_relaxed))
                return;
        }
    }
}

// Rows are evaluated in blocks by one thread per processor; the flags are
// then read in search order, so the matches and their order equal a
// cell-by-cell walk.
void AdvSearchThread::runParallel(const SEARCH_COND* root, qint64 row, int column, qint64 nr, int nc) {
    const int threads = qMax(1, usableCpuCount());
    const int step = m_upward ? -1 : 1;
    // About 65536 cells per block but at most 4096 rows: 8 columns give 4096 rows, 100 columns
    // give 655, and a very wide table still gets 1.
    const qint64 blockRows = qMax<qint64>(1, qMin<qint64>(4096, 65536 / qMax(1, nc)));
    std::vector<unsigned char> flags;
    std::vector<unsigned char> rowDone; // a row's flags are complete

    // The block handed to the helpers: rows first .. first + step * (n - 1).
    std::mutex mu;
    std::condition_variable cv;
    qint64 blockFirst = 0, blockCount = 0;
    quint64 generation = 0;
    int pending = 0;
    bool quit = false;
    // Each thread takes a contiguous share of the block's rows, so no two
    // threads write flags on the same cache line.
    auto evalRows = [&](int part) {
        // Ten rows on four threads split at 0, 2, 5, 7 and 10, so no row is lost or taken twice.
        const qint64 end = blockCount * (part + 1) / threads;
        for (qint64 i = blockCount * part / threads; i < end; ++i) {
            const qint64 r = blockFirst + step * i;
            unsigned char* f = flags.data() + i * nc;
            const int from = r == row ? column : (m_upward ? nc - 1 : 0);
            for (int c = from; c >= 0 && c < nc; c += step)
                f[c] = evalSearchCondition(root, m_model, r, c, nc, m_upward, true);
            // Set once the row's cells are done and before the abort test, so a stop leaves each
            // row either done or untouched.
            rowDone[size_t(i)] = 1;
            if (m_abort->load(std::memory_order_relaxed))
                return;
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        helpers.emplace_back([&, t] {
            quint64 seen = 0;
            for (;;) {
                {
                    std::unique_lock<std::mutex> lock(mu);
                    // Comparing with seen keeps a helper from running a block twice on a stray
                    // wake-up, and lets one that starts late still notice the first block.
                    cv.wait(lock, [&] { return quit || generation != seen; });
                    if (quit)
                        return;
                    seen = generation;
                }
                evalRows(t);
                std::lock_guard<std::mutex> lock(mu);
                // The last helper wakes the calling thread; until pending is 0 the block's bounds
                // and flags must not change.
                if (--pending == 0)
                    cv.notify_all();
            }
        });
    }

    bool done = false;
    for (qint64 first = row; !done && first >= 0 && first < nr; first += step * blockRows) {
        if (m_abort->load(std::memory_order_relaxed))
            break;
        m_currentRow.store(first, std::memory_order_relaxed);
        const qint64 n = m_upward ? qMin(blockRows, first + 1) : qMin(blockRows, nr - first);
        flags.assign(size_t(n * nc), 0);
        rowDone.assign(size_t(n), 0);
        {
            // The bounds change under the same mutex as generation, so a helper that sees the new
            // number sees its bounds too.
            std::lock_guard<std::mutex> lock(mu);
            blockFirst = first;
            blockCount = n;
            pending = threads - 1;
            ++generation;
        }
        cv.notify_all();
        evalRows(0);
        {
            std::unique_lock<std::mutex> lock(mu);
            cv.wait(lock, [&] { return pending == 0; });
        }
        // After a stop only the rows before the first unevaluated one count,
        // as if the rows had been taken one at a time.
        const bool stopped = m_abort->load(std::memory_order_relaxed);
        for (qint64 i = 0; i < n && !done && rowDone[size_t(i)]; ++i) {
            const qint64 r = first + step * i;
            // Flags are stored by column, so this walk puts the hits into search order. A single
            // search has evaluated the whole block by now and keeps just the first hit.
            const unsigned char* f = flags.data() + i * nc;
            for (int c = r == row ? column : (m_upward ? nc - 1 : 0); c >= 0 && c < nc; c += step) {
                if (f[c]) {
                    m_matches->push_back({r, c});
                    if (!m_findAll) {
                        done = true;
                        break;
                    }
                }
            }
        }
        if (stopped)
            break;
    }
    {
        // The helpers use this function's locals by reference, so they are told to quit and joined
        // before it returns.
        std::lock_guard<std::mutex> lock(mu);
        quit = true;
    }
    cv.notify_all();
    for (std::thread& t : helpers)
        t.join();
}

// ---- the handler ----

AdvSearchHandler::AdvSearchHandler(QObject* parent) : QObject(parent), m_progress(new QTimer(this)) {
    m_progress->setInterval(300);
    connect(m_progress, &QTimer::timeout, this, &AdvSearchHandler::on_ProgressTimer);
}

AdvSearchHandler::~AdvSearchHandler() {
    // The worker reads m_abort and fills m_matches, both members here, so it must have ended
    // before they go.
    stopAndWait();
}

void AdvSearchHandler::stopAndWait() {
    if (!m_worker)
        return;
    // Disconnected first, so that the worker's end does not start on_SearchFinished for a dropped
    // search. The flag then ends the walk early, and the thread object may be deleted only after
    // wait. From here on the list counts as incomplete.
    m_worker->disconnect(this);
    m_abort.store(true);
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_stoppedByForce = true;
    m_progress->stop();
}

void AdvSearchHandler::stopSearch() {
    if (!m_worker)
        return;
    stopAndWait();
    if (m_panel)
        m_panel->searchFinished(matchBeyondPosition());
}

void AdvSearchHandler::setSearchTable(QAbstractItemModel* model, bool findAll) {
    // The worker still reads the old model, so it is stopped before the pointer changes.
    if (model != m_model)
        stopSearch();
    m_model = model;
    m_findAll = findAll;
    if (m_panel)
        m_panel->setSearchModel(model);
}

void AdvSearchHandler::focusSearchText() {
    if (m_panel)
        m_panel->focusSearchText();
}

void AdvSearchHandler::retranslate() {
    if (m_panel)
        m_panel->retranslate();
}

bool AdvSearchHandler::matchBeyondPosition() const {
    if (m_matches.empty())
        return false;
    const SEARCH_MATCH at{m_row, m_column};
    // Relies on the rising order of the list: the first entry is the furthest an upward step can
    // reach, the last the furthest downward.
    return m_upward ? m_matches.front() < at : at < m_matches.back();
}

void AdvSearchHandler::startSearch(bool upward, qint64 row, int column) {
    if (!m_panel)
        return;
    // Has to come before the reuse test below, because stopping a worker marks its list as
    // incomplete.
    stopAndWait();
    m_upward = upward;
    m_row = row;
    m_column = column;
    const int rows = m_model ? m_model->rowCount() : 0;
    const int columns = m_model ? m_model->columnCount() : 0;
    // A find-all list is reused while option, model and table size are unchanged. One cut short by
    // a stop serves only as long as it has a match beyond the position; after that the table is
    // searched anew.
    if (m_findAll && m_haveSnapshot && m_snapOption == m_option && m_snapModel == m_model &&
        m_snapRows == rows && m_snapColumns == columns && (!m_stoppedByForce || matchBeyondPosition())) {
        on_SearchFinished();
        return;
    }
    m_panel->searchStarted();
    m_stoppedByForce = false;
    // Cleared before start, or the new worker would stop at the flag left by the last one.
    m_abort.store(false);
    m_worker = new AdvSearchThread(&m_abort, m_model, row, column, m_findAll, this);
    m_worker->setSearchParam(m_option, upward, &m_matches);
    // The signal comes from the worker's thread, so Qt queues it and the slot runs in the
    // handler's thread.
    connect(m_worker, &QThread::finished, this, &AdvSearchHandler::on_SearchFinished);
    m_worker->start(QThread::InheritPriority);
    m_progress->start();
    m_haveSnapshot = true;
    m_snapOption = m_option;
    m_snapModel = m_model;
    m_snapRows = rows;
    m_snapColumns = columns;
}

bool AdvSearchHandler::nextMatch(qint64* row, int* column) {
    if (m_matches.empty())
        return false;
    const SEARCH_MATCH at{m_row, m_column};
    const int n = int(m_matches.size());
    // With matches in rows 2, 5 and 9 and the position in row 6, a downward step picks row 9 and
    // an upward one row 5. There is no wrap-around: with nothing further on, downward gives the
    // last match and upward the first.
    int pick;
    if (m_upward) {
        pick = 0;
        for (int i = n - 1; i >= 1; --i) {
            if (m_matches[size_t(i)] < at) {
                pick = i;
                break;
            }
        }
    } else {
        pick = n - 1;
        for (int i = 0; i <= n - 2; ++i) {
            if (at < m_matches[size_t(i)]) {
                pick = i;
                break;
            }
        }
    }
    *row = m_matches[size_t(pick)].row;
    *column = m_matches[size_t(pick)].column;
    if (m_findAll && m_panel)
        m_panel->setMatchIndex(pick, n);
    return true;
}

bool AdvSearchHandler::matchAt(int index, qint64* row, int* column) const {
    if (index < 0 || size_t(index) >= m_matches.size())
        return false;
    *row = m_matches[size_t(index)].row;
    *column = m_matches[size_t(index)].column;
    return true;
}

void AdvSearchHandler::on_SearchOptionUpdated() {}

void AdvSearchHandler::on_ProgressTimer() {
    if (!m_worker || !m_panel)
        return;
    const qint64 r = m_worker->currentRow();
    const qint64 nr = m_model ? m_model->rowCount() : 0;
    // Multiplied before dividing: row 250 of 1000 gives 25, while 250 / 1000 would already be 0.
    const int percent = nr ? int(r * 100 / nr) : 0;
    m_panel->setProgress(tr("Searching") + QStringLiteral("...") + QString::number(r) + QLatin1Char('/') +
                             QString::number(nr),
                         percent);
}

void AdvSearchHandler::on_ForceStopSearch() {
    // Raises the flag without waiting; the worker ends by itself and on_SearchFinished then
    // reports the matches found so far.
    m_abort.store(true);
    if (m_worker)
        m_stoppedByForce = true;
}

void AdvSearchHandler::on_SearchFinished() {
    // startSearch also calls this directly, without a worker, to report a reused list. The
    // finished signal is emitted while the thread is still winding down, hence wait; deleteLater
    // is used because the worker is the sender of the signal being handled.
    if (m_worker && sender() == m_worker) {
        m_worker->wait();
        m_worker->deleteLater();
    }
    m_progress->stop();
    const bool found = matchBeyondPosition();
    if (m_panel)
        m_panel->searchFinished(found);
    // Cleared before the signal below, so a listener that starts the next search does not meet the
    // ended worker.
    m_worker = nullptr;
    emit sig_SearchFinished();
}
