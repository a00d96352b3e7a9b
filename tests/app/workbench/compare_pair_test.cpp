// The pane pair of the comparison window: the colouring of digit cells from
// both panes' live bytes, the difference commands and the spinner with their
// enabled states and status texts, the report of the current list, and the
// comparison colours.
#include "app/workbench/compare_pair.h"
#include "app/workbench/cspin_edit.h"
#include "app/workbench/pane_panel.h"
#include "tests/support/editor_fixtures.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

using korvane::TColor;
using korvane::TCompareColors;
using korvane::TComparePair;
using korvane::TCSpinEdit;
using korvane::TPanePanel;
using korvane::TVIDarOdurirEx;
using korvane::TVIDCellCanvas;
using Bytes = std::vector<uint8_t>;

// Registers Bytes with Qt's meta-type system so QTest::addColumn and QFETCH can carry byte
// vectors.
Q_DECLARE_METATYPE(Bytes)

namespace {

constexpr TColor kUntouched = 0x12345678; // a brush no rule sets

// The brush the pair leaves for a cell (kUntouched where it keeps the pane's own).
TColor CellBrush(TVIDarOdurirEx& pane, int32_t col, int64_t row) {
    // The brush is preset to kUntouched and then passed through the pane's draw handler. If it
    // comes back unchanged, the pair did not colour that cell. The text and defaultDraw results
    // are ignored.
    TVIDCellCanvas canvas;
    canvas.SetBrushColor(kUntouched);
    std::u16string text;
    bool defaultDraw = true;
    pane.OnDrawCell(pane, canvas, col, row, text, QRect(), defaultDraw);
    return canvas.BrushColor();
}

// Both digit cells of byte pos must agree; returns their brush.
TColor ByteBrush(TVIDarOdurirEx& pane, int32_t pos) {
    const int32_t bpr = pane.Core().BytesPerRow();
    // Digit cells start at column 2, each byte takes two columns, and data rows start at row 2
    // below the rulers. For example, byte 17 with 16 bytes a row is at column 4, row 3.
    const int32_t col = 2 + 2 * (pos % bpr);
    const int64_t row = 2 + pos / bpr;
    const TColor high = CellBrush(pane, col, row);
    const TColor low = CellBrush(pane, col + 1, row);
    if (high != low) {
        qWarning("the digit cells of byte %d differ", pos);
        // This value matches none of the colours the tests expect, so the caller's comparison
        // fails.
        return 0xFFFFFFFF;
    }
    return high;
}

// The members are built in declaration order, so panel exists before pair is bound to its
// comparison pair. The spinner is a separate control that the pair is given by pointer.
struct Fixture {
    TPanePanel panel;
    TComparePair& pair = panel.Pair();
    TCSpinEdit spin;

    Fixture(const Bytes& a, const Bytes& b) {
        panel.resize(700, 500);
        testsupport::LoadBytes(panel.Pane1().Core(), a);
        testsupport::LoadBytes(panel.Pane2().Core(), b);
        panel.OpenFile1Layout();
        panel.OpenFile2Layout();
        // The spinner is attached before Update1Click builds the list, so the rebuild already sets
        // its range and value (spinnerFollowsTheList checks them right after construction).
        pair.SetSpinner(&spin);
        pair.Update1Click();
    }
};

int32_t Caret(TVIDarOdurirEx& pane) {
    // Converts the cursor's cell back to a byte position.
    const vid::TVIDCell c = pane.Core().Cursor();
    return pane.Core().GetPositionAtCursor(c.Col, c.Row);
}

// The colour most pixels of a rectangle show.
QRgb Dominant(const QImage& image, const QRect& r) {
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            // The alpha byte is masked off, so colours are compared on RGB only. Counting over the
            // whole rectangle lets the background win over the digit glyphs.
            ++counts[image.pixel(x, y) & 0xFFFFFF];
        }
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](auto& l, auto& r) { return l.second < r.second; })
        ->first;
}

QRgb Rgb(TColor c) {
    // TColor keeps red in the low byte, so the default 0x00FFFF becomes red FF, green FF, blue 0.
    // The mask drops the alpha that qRgb adds.
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & 0xFFFFFF;
}

// Alternating differing and equal bytes: one run per two bytes.
void Alternating(int32_t runs, Bytes& a, Bytes& b) {
    // Here the runs sit at the even positions 0, 2, 4 and so on.
    a.assign(static_cast<size_t>(runs) * 2, 0);
    b = a;
    for (int32_t i = 0; i < runs; ++i) {
        b[static_cast<size_t>(i) * 2] = 1;
    }
}

} // namespace

class ComparePairTest : public QObject {
    Q_OBJECT

private slots:
    // Roles per byte: '.' keeps the pane's colour, 'd' different data, 's'
    // the current run's start, 'x' external data; one string per pane.
    void colouring_data() {
        QTest::addColumn<Bytes>("a");
        QTest::addColumn<Bytes>("b");
        QTest::addColumn<int>("bpr2"); // pane 2's row length
        QTest::addColumn<int>("nexts");
        QTest::addColumn<QString>("roles1");
        QTest::addColumn<QString>("roles2");
        const Bytes a{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
        const Bytes b{0x00, 0x99, 0x98, 0x33, 0x44, 0x57};
        // These bytes differ at 1 and 2 (run 0) and at 5 (run 1). With run 0 current, byte 1 gets
        // the start colour and bytes 2 and 5 get the difference colour.
        QTest::newRow("first byte of the current run") << a << b << 16 << 0 << ".sd..d"
                                                       << ".sd..d";
        // After one Next, run 1 at byte 5 is current, and byte 1 goes back to the plain difference
        // colour.
        QTest::newRow("after Next the start moves") << a << b << 16 << 1 << ".dd..s"
                                                    << ".dd..s";
        QTest::newRow("a difference at position 0")
            << Bytes{1, 2, 3} << Bytes{9, 2, 3} << 16 << 0 << "s.."
            << "s..";
        Bytes longerA = a, longerB = b;
        longerA.insert(longerA.end(), {0xAA, 0xBB, 0xCC});
        longerB.insert(longerB.end(), {0xAA, 0xBB, 0xCC});
        // The surplus of pane 2 at bytes 6 to 8 is its own run (index 2), even though it touches
        // the differing byte 5. When it is current, only its first byte takes the start colour.
        // Pane 1 has no bytes there.
        QTest::newRow("surplus of pane 2, its start current") << a << longerB << 16 << 2 << ".dd..d"
                                                              << ".dd..dsxx";
        // While the surplus is not current, all of its bytes show the external-data colour.
        QTest::newRow("surplus of pane 1 before it is current")
            << longerA << b << 16 << 0 << ".sd..dxxx"
            << ".sd..d";
        // 40 bytes; pane 2 shows 5 a row, so byte 33 sits in row 8 there.
        Bytes wide(40, 7), wide2(40, 7);
        wide2[17] = 1;
        wide2[33] = 2;
        wide2[34] = 3;
        const QString roles = QString(17, '.') + 's' + QString(15, '.') + "dd" + QString(5, '.');
        // Byte 17 starts run 0, and bytes 33 and 34 form run 1. The roles are the same in both
        // panes even though the rows break differently.
        QTest::newRow("different row lengths") << wide << wide2 << 5 << 0 << roles << roles;
    }
    void colouring() {
        QFETCH(Bytes, a);
        QFETCH(Bytes, b);
        QFETCH(int, bpr2);
        QFETCH(int, nexts);
        QFETCH(QString, roles1);
        QFETCH(QString, roles2);
        Fixture f(a, b);
        // Changing pane 2's row length after construction works because ByteBrush reads
        // BytesPerRow at call time to find each byte's cells.
        f.panel.Pane2().Core().SetBytesPerRow(bpr2);
        for (int i = 0; i < nexts; ++i) {
            f.pair.nextdefExecute();
        }
        const TCompareColors c = f.pair.Colors();
        const std::map<QChar, TColor> role{
            {'.', kUntouched}, {'d', c.defc}, {'s', c.defsc}, {'x', c.exdc}};
        for (int pane : {1, 2}) {
            const QString& roles = pane == 1 ? roles1 : roles2;
            TVIDarOdurirEx& p = f.panel.Pane(pane);
            // Each roles string holds one character per byte, so its length must equal the pane's
            // data size.
            QCOMPARE(p.Core().GetDataSize(), roles.size());
            for (int32_t pos = 0; pos < roles.size(); ++pos) {
                const TColor got = ByteBrush(p, pos);
                // QCOMPARE's message does not say which loop position failed, so the pane and byte
                // are logged first.
                if (got != role.at(roles[pos])) {
                    qWarning("pane %d byte %d", pane, pos);
                }
                QCOMPARE(got, role.at(roles[pos]));
            }
        }
    }

    // Offsets, the separator and the characters are never coloured.
    void onlyDigitCellsAreColoured() {
        Fixture f(Bytes(16, 1), Bytes(16, 2));
        TVIDarOdurirEx& p = f.panel.Pane1();
        // With 16 bytes a row, the digits fill columns 2 to 33. Columns 0 and 1, 34 and 35, and 50
        // hold no digits.
        for (int32_t col : {0, 1, 34, 35, 50}) {
            QCOMPARE(CellBrush(p, col, 2), kUntouched);
        }
        // All 16 bytes differ, forming one run from byte 0. Column 2 is the high digit of that
        // run's start byte, and column 33 is the low digit of byte 15.
        QCOMPARE(CellBrush(p, 2, 2), f.pair.Colors().defsc);
        QCOMPARE(CellBrush(p, 33, 2), f.pair.Colors().defc);
        // The ruler rows hold no bytes.
        QCOMPARE(CellBrush(p, 5, 0), kUntouched);
    }

    // The colouring reads the bytes as they are now, the list only at its
    // next rebuild.
    void anEditThatMakesBytesEqualRemovesTheColour() {
        Fixture f(Bytes{1, 2, 3, 4}, Bytes{1, 9, 9, 4});
        TVIDarOdurirEx& p2 = f.panel.Pane2();
        const TColor defc = f.pair.Colors().defc;
        QCOMPARE(ByteBrush(p2, 2), defc);
        p2.Core().IntChangeByte(9, 3, 2, 0, 2);
        // After the edit, byte 2 has no colour in either pane, even though the list still holds
        // the two-byte run it was built with.
        QCOMPARE(ByteBrush(p2, 2), kUntouched);
        QCOMPARE(ByteBrush(f.panel.Pane1(), 2), kUntouched);
        QCOMPARE(f.pair.Diffs().DiffLength(0), 2); // not rebuilt yet
        f.pair.Update1Click();
        // The rebuild leaves only byte 1 differing, so the first run shrinks to length 1.
        QCOMPARE(f.pair.Diffs().DiffLength(0), 1);
    }

    // What the screen shows: the colours reach the painted cells of both panes.
    void paintedCells() {
        // Bytes 3 and 4 differ (one run, current), bytes 40 to 43 are pane 2's surplus, and every
        // equal byte shows the same-data background.
        Bytes a(40, 0x30), b(44, 0x30);
        a[3] = 0x31;
        b[3] = 0x32;
        b[4] = 0x32;
        Fixture f(a, b);
        f.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.panel));
        const TCompareColors c = f.pair.Colors();
        struct Expect {
            int pane;
            int32_t pos;
            TColor color;
        };
        for (const Expect& e : {Expect{1, 1, c.samec}, Expect{1, 3, c.defsc}, Expect{2, 3, c.defsc},
                                Expect{1, 4, c.defc}, Expect{2, 4, c.defc}, Expect{2, 40, c.exdc},
                                Expect{2, 43, c.exdc}, Expect{1, 39, c.samec}}) {
            TVIDarOdurirEx& p = f.panel.Pane(e.pane);
            // Each check grabs the viewport as painted and finds the byte's cell rectangle from
            // its cursor cell.
            const QImage shot = p.viewport()->grab().toImage();
            const vid::TVIDCell cell = p.Core().GetCursorAtPos(e.pos, false);
            const QRect r = p.CellRect(cell.Col, cell.Row);
            QVERIFY(!r.isEmpty());
            QCOMPARE(Dominant(shot, r), Rgb(e.color));
        }
    }

    void setColorsRepaintsBothPanesOnlyWhenChanged() {
        Fixture f(Bytes{1, 2}, Bytes{1, 3});
        f.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.panel));
        int paints = 0;
        struct Counter : QObject {
            int& n;
            explicit Counter(int& c) : n(c) {}
            // Counts paint events on both viewports. Returning false lets each event go on to the
            // pane.
            bool eventFilter(QObject*, QEvent* e) override {
                n += e->type() == QEvent::Paint;
                return false;
            }
        } counter(paints);
        f.panel.Pane1().viewport()->installEventFilter(&counter);
        f.panel.Pane2().viewport()->installEventFilter(&counter);
        // No blinking caret: nothing but the colours may paint.
        f.panel.Pane1().clearFocus();
        f.panel.Pane2().clearFocus();
        // Paints still pending from show and the focus changes are handled before the counter is
        // reset.
        QCoreApplication::processEvents();
        paints = 0;
        f.pair.SetColors(f.pair.Colors());
        QCoreApplication::processEvents();
        // Setting colours equal to the current ones must not repaint.
        QCOMPARE(paints, 0);
        TCompareColors c;
        c.defsc = 0x0000FF;
        c.samec = 0xEEEEEE;
        f.pair.SetColors(c);
        QCoreApplication::processEvents();
        // A change repaints each pane once. The samec colour becomes both panes' background and
        // active-field background.
        QCOMPARE(paints, 2);
        QCOMPARE(f.pair.Colors(), c);
        for (int pane : {1, 2}) {
            QCOMPARE(f.panel.Pane(pane).Colors().Background(), TColor{0xEEEEEE});
            QCOMPARE(f.panel.Pane(pane).Colors().ActiveFieldBackground(), TColor{0xEEEEEE});
        }
        // Byte 1 is the current run's start, so it shows the new defsc.
        QCOMPARE(ByteBrush(f.panel.Pane1(), 1), TColor{0x0000FF});
    }

    void defaultColours() {
        const TCompareColors c;
        QCOMPARE(c.defc, TColor{0x00FF00});
        QCOMPARE(c.defsc, TColor{0x00FFFF});
        QCOMPARE(c.exdc, TColor{0xC0DCC0});
        QCOMPARE(c.samec, TColor{0xFFFFFF});
        Fixture f(Bytes{1}, Bytes{1});
        // A fresh pair already gives its panes samec as their background.
        QCOMPARE(f.panel.Pane1().Colors().Background(), c.samec);
        QCOMPARE(f.panel.Pane2().Colors().ActiveFieldBackground(), c.samec);
    }

    // Commands from a fresh rebuild; "s" states are F P N L enabled as 0/1.
    void commands_data() {
        QTest::addColumn<Bytes>("a");
        QTest::addColumn<Bytes>("b");
        QTest::addColumn<QString>("steps"); // f p n l, or a digit for the spinner
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("spin");
        Bytes a, b;
        Alternating(4, a, b); // runs at 0, 2, 4, 6
        // On a fresh list, index 0 is current: First and Previous are off, Next and Last are on,
        // the caret sits at 0, and the spinner shows the one-based 1.
        QTest::newRow("fresh list") << a << b << "" << 0 << "0011" << 0 << 1;
        QTest::newRow("next") << a << b << "n" << 1 << "1111" << 2 << 2;
        QTest::newRow("last") << a << b << "l" << 3 << "1100" << 6 << 4;
        // Next from the last run changes nothing.
        QTest::newRow("next from the last stays") << a << b << "ln" << 3 << "1100" << 6 << 4;
        QTest::newRow("previous from the first stays") << a << b << "p" << 0 << "0011" << 0 << 1;
        QTest::newRow("last, previous, first") << a << b << "lpf" << 0 << "0011" << 0 << 1;
        // A spinner value of 3 selects index 2, whose run starts at byte 4.
        QTest::newRow("spinner 3") << a << b << "3" << 2 << "1111" << 4 << 3;
        // With one run, the current index is both first and last, so all four commands are off.
        QTest::newRow("one run: all four off")
            << Bytes{1, 2} << Bytes{1, 3} << "" << 0 << "0000" << 0 << 1;
        // With no runs, every command is off while the spinner still shows 1.
        QTest::newRow("identical files: all four off")
            << Bytes{1, 2} << Bytes{1, 2} << "" << 0 << "0000" << 0 << 1;
    }
    void commands() {
        QFETCH(Bytes, a);
        QFETCH(Bytes, b);
        QFETCH(QString, steps);
        QFETCH(int, index);
        QFETCH(QString, enabled);
        QFETCH(int, caret);
        QFETCH(int, spin);
        Fixture f(a, b);
        QSignalSpy states(&f.pair, &TComparePair::commandStatesChanged);
        for (QChar s : steps) {
            switch (s.toLatin1()) {
            case 'f':
                f.pair.firstdefExecute();
                break;
            case 'p':
                f.pair.prevdefExecute();
                break;
            case 'n':
                f.pair.nextdefExecute();
                break;
            case 'l':
                f.pair.lastdefExecute();
                break;
            default:
                // A digit step sets the spinner, which moves the pair. The index and caret checks
                // below confirm the move.
                f.spin.SetValue(s.digitValue());
                break;
            }
        }
        QCOMPARE(f.pair.DiffIndex(), index);
        const QString got =
            QString::number(f.pair.firstdefEnabled()) + QString::number(f.pair.prevdefEnabled()) +
            QString::number(f.pair.nextdefEnabled()) + QString::number(f.pair.lastdefEnabled());
        QCOMPARE(got, enabled);
        QCOMPARE(Caret(f.panel.Pane1()), caret);
        QCOMPARE(Caret(f.panel.Pane2()), caret);
        QCOMPARE(f.spin.Value(), spin);
        // The fresh-list rows run no step, so a state signal and the status text are checked only
        // after some step has run.
        if (!steps.isEmpty()) {
            QVERIFY(!states.isEmpty());
            QCOMPARE(f.pair.StatusText(), f.pair.DiffStatusText(index));
        }
    }

    void spinnerFollowsTheList_data() {
        QTest::addColumn<Bytes>("a");
        QTest::addColumn<Bytes>("b");
        QTest::addColumn<int>("max");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("identical") << Bytes{5, 6} << Bytes{5, 6} << 0 << false;
        QTest::newRow("one run") << Bytes{0x41, 0x41, 0x41, 0x41} << Bytes{0x41, 0x42, 0x42, 0x41}
                                 << 1 << true;
        Bytes a, b;
        Alternating(7, a, b);
        QTest::newRow("seven runs") << a << b << 7 << true;
    }
    void spinnerFollowsTheList() {
        QFETCH(Bytes, a);
        QFETCH(Bytes, b);
        QFETCH(int, max);
        QFETCH(bool, enabled);
        Fixture f(a, b);
        // The minimum stays 1 even with no runs. The maximum follows the run count, and the
        // spinner is disabled when the count is 0.
        QCOMPARE(f.spin.MinValue(), 1);
        QCOMPARE(f.spin.MaxValue(), max);
        QCOMPARE(f.spin.isEnabled(), enabled);
        QCOMPARE(f.pair.DiffCount(), max);
    }

    void spinnerOutOfRangeDoesNothing() {
        Bytes a, b;
        Alternating(5, a, b);
        Fixture f(a, b);
        f.pair.lastdefExecute();
        QSignalSpy status(&f.pair, &TComparePair::statusTextChanged);
        for (int v : {0, -1, 6}) {
            // With five runs, the accepted values are 1 to 5. 0, -1 and 6 leave the index at 4 and
            // emit no status text.
            f.pair.CSpinEdit1Change(v);
        }
        QCOMPARE(f.pair.DiffIndex(), 4);
        QVERIFY(status.isEmpty());
        f.pair.CSpinEdit1Change(2);
        QCOMPARE(f.pair.DiffIndex(), 1);
        // Value 2 selects index 1, the run at byte 2.
        QCOMPARE(Caret(f.panel.Pane2()), 2);
        // The spinner's value is not written back by its own change.
        QCOMPARE(f.spin.Value(), 5);
    }

    // The rebuild keeps the index; the rules follow the new count at once.
    void rebuildKeepsTheIndex() {
        Bytes a, b;
        Alternating(5, a, b);
        Fixture f(a, b);
        f.pair.lastdefExecute();
        // Pane 2 becomes {1, 0, 1} against ten zero bytes in pane 1.
        testsupport::LoadBytes(f.panel.Pane2().Core(), Bytes{1, 0, 1});
        f.pair.Update1Click();
        QCOMPARE(f.pair.DiffCount(), 3); // (0,1), (2,1) and pane 1's surplus
        // The index stays at 4 even though it is now past the three runs.
        QCOMPARE(f.pair.DiffIndex(), 4);
        QCOMPARE(f.spin.Value(), 3); // clamped, without a jump
        // Next is off because the index is not below the last run, and Previous stays on.
        QVERIFY(!f.pair.nextdefEnabled());
        QVERIFY(f.pair.prevdefEnabled());
        QCOMPARE(f.spin.MaxValue(), 3);
    }

    void statusTextOfARun() {
        // 17 runs, the third at 41392 with length 4.
        Bytes a(60000, 0), b(60000, 0);
        // The runs are at 100, 200 and 41392 (four bytes), plus 14 single bytes from 50000, which
        // makes 17 runs. 41392 is 0xA1B0.
        b[100] = 1;
        b[200] = 1;
        for (int i = 0; i < 4; ++i) {
            b[41392 + i] = 1;
        }
        for (int i = 0; i < 14; ++i) {
            b[50000 + 10 * i] = 1;
        }
        Fixture f(a, b);
        QSignalSpy status(&f.pair, &TComparePair::statusTextChanged);
        // Two Nexts from index 0 reach index 2, the third run.
        f.pair.nextdefExecute();
        f.pair.nextdefExecute();
        const QString expected = QStringLiteral(
            "The 3/17 different. Position: 0X0000A1B0 Length: 0X00000004 Decimal(41392;4)");
        QCOMPARE(f.pair.StatusText(), expected);
        QVERIFY(!status.isEmpty());
        QCOMPARE(status.last().at(0).toString(), expected);
        QCOMPARE(Caret(f.panel.Pane1()), 41392);
        QCOMPARE(Caret(f.panel.Pane2()), 41392);
    }

    void aFullListSaysSo() {
        Bytes a, b;
        // Capacity plus 2 runs overfill the list, which keeps only Capacity of them.
        Alternating(korvane::TDiffList::Capacity + 2, a, b);
        Fixture f(a, b);
        QCOMPARE(f.pair.DiffCount(), korvane::TDiffList::Capacity);
        f.pair.lastdefExecute();
        // The runs lie at even positions, so the last kept run starts at 2 times (Capacity minus
        // 1). The status shows that position in hex, uppercase and padded to eight digits,
        // followed by the list-full note.
        const int32_t start = 2 * (korvane::TDiffList::Capacity - 1);
        QCOMPARE(f.pair.StatusText(),
                 QStringLiteral("The 999999/999999 different. Position: 0X%1 Length: "
                                "0X00000001 Decimal(%2;1) (list full: first 999,999 runs)")
                     .arg(QString::number(start, 16).toUpper().rightJustified(8, u'0'))
                     .arg(start));
        // A list that holds every run says nothing more.
        Fixture g(Bytes{1}, Bytes{2});
        g.pair.firstdefExecute();
        QVERIFY(!g.pair.StatusText().contains(QStringLiteral("list full")));
    }

    void reportOfTheCurrentList() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Run 1 is byte 0 (03 against ff). Run 2 is pane 2's surplus at 3 and 4, whose lines leave
        // the first column empty.
        Fixture f(Bytes{0x03, 0x10, 0x20}, Bytes{0xFF, 0x10, 0x20, 0x7A, 0x05});
        const std::string name = dir.filePath(QStringLiteral("report.txt")).toStdString();
        f.pair.WriteDifferences(name);
        QFile file(QString::fromStdString(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("There are 2 differents.\r\nFirst File :\t"));
        QVERIFY(text.endsWith("**********Detail**********\r\n"
                              "Different 1 [Length:1]\r\n"
                              "[       0]\t 3\tff\r\n"
                              "Different 2 [Length:2]\r\n"
                              "[       3]\t\t7a\r\n"
                              "[       4]\t\t 5\r\n"));
    }

    void reportThatCannotBeCreated() {
        Fixture f(Bytes{1}, Bytes{2});
        // The folder does not exist, so the report file cannot be created.
        const std::string name = "/nonexistent-folder/report.txt";
        try {
            f.pair.WriteDifferences(name);
            QFAIL("no error");
        } catch (const korvane::EDiffReportError& e) {
            // The error text is the fixed prefix, then "+\n", then the file name as given.
            QCOMPARE(std::string(e.what()), "Error open or create file:+\n" + name);
        }
    }
};

// QTEST_MAIN supplies main, creating the application object and running every private slot as a
// test.
QTEST_MAIN(ComparePairTest)
#include "compare_pair_test.moc"
