// The pane pair: one pane's place shown in the other, shifted by an offset.
#include "app/workbench/pane_pair.h"
#include "tests/support/editor_fixtures.h"

#include <QtTest>

using korvane::TCustomVIDarOdurir;
using korvane::TPanePair;

namespace {

// Row width that the expected positions in syncView_data assume for a freshly prepared editor.
constexpr int kBytesPerRow = 16;

// Fills size bytes with i * 7 cut to 8 bits, so the pattern repeats every 256 bytes. It sizes and
// shows the editor so that rows and cells have real geometry.
void Prepare(TCustomVIDarOdurir& e, int32_t size) {
    e.resize(900, 400);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7);
    }
    testsupport::LoadBytes(e.Core(), bytes);
    e.show();
}

// Turns the cursor's cell back into a byte position through the core.
int32_t CursorPos(const TCustomVIDarOdurir& e) {
    const vid::TVIDCell c = e.Core().Cursor();
    return e.Core().GetPositionAtCursor(c.Col, c.Row);
}

} // namespace

class PanePairTest : public QObject {
    Q_OBJECT

private slots:
    // Two editors of 16,000 bytes; the other shows row 300 at the top.
    void syncView_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("cursor"); // the other's cursor
        QTest::addColumn<bool>("inChar");
        QTest::addColumn<int>("expectTop"); // -1: the cursor is scrolled into view
        QTest::addColumn<int>("expectCursor");
        // (300 − 2 + 3) * 16 + 5 = 4821, column 5 of row 301 at 16 bytes per row.
        constexpr int shown = (300 - 2 + 3) * kBytesPerRow + 5; // on the fourth visible row
        constexpr int hidden = 40;
        QTest::newRow("offset 0 copies view and cursor") << 0 << shown << true << 300 << shown;
        QTest::newRow("offset 0, the cursor out of view") << 0 << hidden << false << 300 << hidden;
        // The cursor lands on 4821 + 16 = 4837. With expectTop −1 the test only checks that its
        // cell is on screen, not which row is on top.
        QTest::newRow("offset 16") << 16 << shown << false << -1 << shown + 16;
        // 15995 + 16 would be 16011, but the result is held at 15999, the last byte of 16,000.
        QTest::newRow("offset 16 never beyond the last byte")
            << 16 << 16000 - 5 << true << -1 << 16000 - 1;
        // The top-left cell follows the other's, shifted; the cursor stays.
        QTest::newRow("offset 16, the other's cursor out of view")
            << 16 << hidden << false << 301 << 0;
    }
    void syncView() {
        QFETCH(int, offset);
        QFETCH(int, cursor);
        QFETCH(bool, inChar);
        QFETCH(int, expectTop);
        QFETCH(int, expectCursor);
        TCustomVIDarOdurir other, e;
        Prepare(other, 16000);
        Prepare(e, 16000);
        other.Core().SetInCharField(inChar);
        other.Core().Seek(cursor, 0);
        // Every case except the clamping one puts row 300 at the other's top. The clamping case
        // leaves the top alone, so the cursor near the end still decides the view.
        if (cursor != 16000 - 5) {
            other.SetTopRow(300);
        }
        // The other's selection 100..120 is expected back in e as 100 + offset .. 120 + offset.
        other.Core().NewSelection(100, 120);
        // A temporary pair is enough because each case syncs only once. The source is other, and e
        // receives the view.
        korvane::TPanePair(other, e).SyncFrom(other, offset);
        if (expectTop >= 0) {
            QCOMPARE(e.TopRow(), expectTop);
            QCOMPARE(e.LeftCol(), other.LeftCol());
        } else {
            QVERIFY(!e.CellRect(e.Col(), e.Row()).isEmpty());
        }
        QCOMPARE(CursorPos(e), expectCursor);
        // An expected cursor of 0 is the case where e's cursor never moves, so its caret field
        // says nothing about the sync.
        if (expectCursor != 0) {
            QCOMPARE(e.Core().CaretInCharField(), inChar);
        }
        // Only when nothing is shifted can the cursor cell be compared cell for cell.
        if (offset == 0 && expectCursor == cursor) {
            QCOMPARE(e.Col(), other.Col());
            QCOMPARE(e.Row(), other.Row());
        }
        QCOMPARE(e.Core().SelLower(), 100 + offset);
        QCOMPARE(e.Core().SelUpper(), 120 + offset);
    }

    void syncViewClearsSelectionWhenTheOtherHasNone() {
        TCustomVIDarOdurir other, e;
        Prepare(other, 1000);
        Prepare(e, 1000);
        e.Core().NewSelection(5, 9);
        // The constructor's arguments are swapped here, yet SyncFrom(other) still writes into e.
        // Because other has no selection, e's 5..9 is cleared.
        korvane::TPanePair(e, other).SyncFrom(other, 16);
        QVERIFY(!e.Core().HasSelection());
    }

    void aSyncDuringASyncDoesNothing() {
        TCustomVIDarOdurir a, b;
        Prepare(a, 4000);
        Prepare(b, 4000);
        TPanePair pair(a, b);
        QCOMPARE(&pair.Other(a), &b);
        QCOMPARE(&pair.Other(b), &a);
        a.Core().Seek(2000, 0);
        b.Core().Seek(10, 0);
        // The second pane answers its own scrolling by syncing back, as a
        // window's handler would; the guard keeps the first pane where it is.
        int nested = 0;
        // The handler runs inside the outer SyncFrom(a, 0), so Syncing() is still true when its
        // nested call returns.
        QObject::connect(&b, &TCustomVIDarOdurir::topLeftChanged, [&] {
            ++nested;
            pair.SyncFrom(b, 0);
            QVERIFY(pair.Syncing());
        });
        pair.SyncFrom(a, 0);
        QVERIFY(nested > 0);
        QVERIFY(!pair.Syncing());
        // a keeps 2000 because the nested sync back did nothing, and b took a's position.
        QCOMPARE(CursorPos(a), 2000);
        QCOMPARE(CursorPos(b), 2000);
    }
};

QTEST_MAIN(PanePairTest)
#include "pane_pair_test.moc"
