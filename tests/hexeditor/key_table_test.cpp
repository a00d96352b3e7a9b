// The key table and typing of the hex editor control, driven through real key
// events on a shown, focused editor.
#include "hexeditor/input/vid_key_chords.h"
#include "hexeditor/vid_custom_editor.h"

#include <QtTest>

#include <memory>
#include <vector>

using korvane::TCustomVIDarOdurir;

namespace {

// Where the cursor stands: a byte's first or second digit, or its character.
enum Field { Hi, Lo, Ch };

// A byte index plus which of its three cells holds the cursor.
struct Place {
    int32_t pos;
    Field field;
};

// One key click; the modifiers default to none.
struct Stroke {
    Qt::Key key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Editor settings a case starts from.
struct Setup {
    // The unit size that inserting, deleting and Shift selection work in whole multiples of, as
    // the 2- and 4-byte cases below show.
    int32_t bytesPerUnit = 1;
    bool insert = false;
    bool swapNibbles = false;
    bool unicode = false;
    bool bigEndian = false;
    bool readOnly = false;
};

const Setup kOverwrite{};
const Setup kInsert{.insert = true};

// Spaced upper-case hex: bytes 0x41 0x00 give "41 00", the form every expected data string in the
// tables uses.
QByteArray Hex(const QByteArray& bytes) {
    return bytes.toHex(' ').toUpper();
}

// Reads the whole document straight from the core's buffer, GetDataSize bytes from GetFastPointer.
QByteArray Data(const TCustomVIDarOdurir& e) {
    const auto& core = e.Core();
    return Hex(
        QByteArray(reinterpret_cast<const char*>(core.GetFastPointer()), core.GetDataSize()));
}

// GetCursorAtPos gives the cell of the first digit, or the character cell when the field is Ch;
// the second digit is the next column. With 16 bytes per row from row 2 and digits from column 2,
// {0, Lo} is column 3, row 2.
vid::TVIDCell CellOf(const TCustomVIDarOdurir& e, Place p) {
    vid::TVIDCell c = e.Core().GetCursorAtPos(p.pos, p.field == Ch);
    if (p.field == Lo) {
        ++c.Col;
    }
    return c;
}

// A shown, active and focused editor holding the bytes (hex text), with the
// cursor placed and no selection.
template <typename Editor = TCustomVIDarOdurir>
std::unique_ptr<Editor> MakeEditor(const char* hex, const Setup& s, Place at) {
    auto e = std::make_unique<Editor>();
    e->resize(900, 400);
    const QByteArray bytes = QByteArray::fromHex(hex);
    vid::TVIDMemoryStream stream;
    stream.Write(bytes.constData(), bytes.size());
    vid::TVIDEditorCore& core = e->Core();
    // An empty hex string loads an empty document, which the typing case for an empty document
    // needs.
    core.LoadFromStream(stream);
    if (s.unicode) {
        core.SetUnicodeChars(true);
        core.SetUnicodeBigEndian(s.bigEndian);
    }
    // Unicode character mode is set before the unit size, and the unit size before insert mode.
    core.SetBytesPerUnit(s.bytesPerUnit);
    core.SwapNibbles = s.swapNibbles;
    core.SetInsertMode(s.insert);
    e->show();
    e->activateWindow();
    // Returns null when the window never becomes active; every caller checks with QVERIFY(e), so
    // the case fails instead of sending keys to an unfocused editor.
    if (!QTest::qWaitForWindowActive(e.get())) {
        return nullptr;
    }
    e->setFocus();
    const vid::TVIDCell cell = CellOf(*e, at);
    // The cursor is placed through the core and then any selection is dropped. ReadOnlyView is set
    // only after that, so the setup itself runs on a writable view.
    core.MoveCursor(cell.Col, cell.Row);
    core.ResetSelection(false);
    core.ReadOnlyView = s.readOnly;
    return e;
}

// Each stroke is a separate click: press and release with the same modifiers.
void Press(TCustomVIDarOdurir& e, const std::vector<Stroke>& strokes) {
    for (const Stroke& s : strokes) {
        QTest::keyClick(&e, s.key, s.mods);
    }
}

// Types text as key events carrying each character, also outside Latin-1.
void Type(TCustomVIDarOdurir& e, const QString& text) {
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // Qt's key codes equal the upper-case ASCII codes, so 'f' becomes Key_F, '5' becomes Key_5
        // (0x35), and anything outside printable ASCII, such as the euro sign or a control
        // character, becomes Key_unknown and is carried only by the event's text.
        const Qt::Key key = u >= 'a' && u <= 'z'    ? Qt::Key(Qt::Key_A + (u - 'a'))
                            : u >= 0x20 && u < 0x7F ? Qt::Key(u)
                                                    : Qt::Key_unknown;
        // The text argument is what the editor must read the character from when the key code is
        // Key_unknown.
        QTest::sendKeyEvent(QTest::Click, &e, key, QString(ch), Qt::NoModifier);
    }
}

// The cursor in the core and the grid's current cell, which must agree.
#define CHECK_CURSOR(e, place)                                                                     \
    do {                                                                                           \
        const vid::TVIDCell want_ = CellOf(e, place);                                              \
        QCOMPARE((e).Core().Cursor().Col, want_.Col);                                              \
        QCOMPARE((e).Core().Cursor().Row, want_.Row);                                              \
        QCOMPARE((e).Col(), want_.Col);                                                            \
        QCOMPARE((e).Row(), want_.Row);                                                            \
    } while (false)

// An editor whose key table is extended by the chords, as the extended control does it.
class TChordEditor : public TCustomVIDarOdurir {
public:
    // Appends the chords to the editor's key chain, after the built-in table.
    TChordEditor() { KeyChain().Add(std::make_unique<korvane::TVIDKeyChords>()); }
};

// Five bytes, 00 to 44, for the erase, keep and command tests.
const char* const k5 = "0011223344";

// --- typing ---

struct TypingCase {
    const char* name;
    const char* data;
    Setup setup;
    Place at;
    const char16_t* typed;
    const char* want;
    Place cursor;
    // For example, two Shift+Right clicks that make a selection before the characters are typed.
    std::vector<Stroke> before = {}; // keys pressed before typing
};

const Setup kSwap{.swapNibbles = true};
const Setup kInsert2{.bytesPerUnit = 2, .insert = true};
// Two-byte units with Unicode characters; endianness stays little unless kUnicodeBE is used, so
// the euro sign U+20AC is stored as AC 20 there and as 20 AC in big endian.
const Setup kUnicode{.bytesPerUnit = 2, .unicode = true};
const Setup kUnicodeBE{.bytesPerUnit = 2, .unicode = true, .bigEndian = true};
const Setup kReadOnly{.readOnly = true};
const Setup kUnit4{.bytesPerUnit = 4};

const Stroke kShiftRight{Qt::Key_Right, kShift};
const Stroke kF5{Qt::Key_F5};
const Stroke kDelete{Qt::Key_Delete};
const Stroke kBackspace{Qt::Key_Backspace};
const std::vector<Stroke> kShiftRight2 = {kShiftRight, kShiftRight};

// Traced example: "overwrite 4 1 on 00" types '4' into the first digit of byte 0 and '1' into its
// second digit, giving 41, and the cursor moves on to byte 1. In insert mode a digit at a unit
// start inserts a whole zero-filled unit (A0 00 for 2-byte units), a digit inside a unit
// overwrites, and an active selection is replaced, while in overwrite mode typing ends the
// selection and writes at the cursor.
const TypingCase kTyping[] = {
    {"overwrite 4 1 on 00", "0000", kOverwrite, {0, Hi}, u"41", "41 00", {1, Hi}},
    {"overwrite second digit", "1234", kOverwrite, {0, Lo}, u"f", "1F 34", {1, Hi}},
    {"overwrite last byte stays", "00", kOverwrite, {0, Lo}, u"5", "05", {0, Lo}},
    {"swapped nibbles, first digit", "0000", kSwap, {0, Hi}, u"4", "04 00", {0, Lo}},
    {"swapped nibbles, second digit", "0000", kSwap, {0, Lo}, u"4", "40 00", {1, Hi}},
    {"insert at a unit start", "1122", kInsert, {1, Hi}, u"A", "11 A0 22", {1, Lo}},
    {"insert a unit of 2", "112233", kInsert2, {2, Hi}, u"A", "11 22 A0 00 33", {2, Lo}},
    {"insert then complete", "112233", kInsert2, {2, Hi}, u"A5", "11 22 A5 00 33", {3, Hi}},
    {"insert inside a unit", "112233", kInsert2, {1, Hi}, u"9", "11 92 33", {1, Lo}},
    {"insert at the end appends", "1122", kInsert, {2, Hi}, u"7", "11 22 70", {2, Lo}},
    {"insert into an empty document", "", kInsert, {0, Hi}, u"c", "C0", {0, Lo}},
    {"insert over a selection", "112233", kInsert, {1, Hi}, u"7", "11 70", {1, Lo}, kShiftRight2},
    {"typing ends a selection", "1122", kOverwrite, {0, Hi}, u"7", "11 72", {1, Lo}, kShiftRight2},
    {"overwrite characters", "0000", kOverwrite, {0, Ch}, u"Az", "41 7A", {1, Ch}},
    {"overwrite a Windows-1252 character", "00", kOverwrite, {0, Ch}, u"\u20AC", "80", {0, Ch}},
    {"insert a character unit", "1122", kInsert2, {0, Ch}, u"B", "42 00 11 22", {1, Ch}},
    {"character inside a unit", "112233", kInsert2, {1, Ch}, u"B", "11 42 33", {2, Ch}},
    {"insert a character at the end", "11", kInsert, {1, Ch}, u"x", "11 78", {2, Ch}},
    {"character over a selection", "1122", kInsert, {0, Ch}, u"B", "42", {1, Ch}, kShiftRight2},
    {"unicode, little endian", "00000000", kUnicode, {0, Ch}, u"\u20AC", "AC 20 00 00", {2, Ch}},
    {"unicode, big endian", "00000000", kUnicodeBE, {0, Ch}, u"\u20AC", "20 AC 00 00", {2, Ch}},
};

// --- refused characters ---

struct RefusedCase {
    const char* name;
    Setup setup;
    Field field;
    vid::TVIDTranslationKind translation;
    const char16_t* typed;
    // How many invalidKey signals the typed text must raise; 0 means the character is dropped
    // without a signal.
    int wrongKeys;
    // The masked set is a bit set indexed by byte value, so 'A' masks byte 0x41.
    int alsoMasked = -1; // a byte added to the masked characters
};

constexpr auto kAsIs = vid::TVIDTranslationKind::tkAsIs;
constexpr auto kASCII = vid::TVIDTranslationKind::tkASCII;
constexpr auto kBCD = vid::TVIDTranslationKind::tkBCD;

// Every case types into "4142" with the cursor on byte 0 and expects the data and the cursor
// unchanged. The two masked cases differ: a masked 'A' is refused silently, while under kBCD the
// translated byte 0xC1 is masked and raises one invalidKey. The control-character case adds
// nothing to the mask and relies on the core's own masked set.
const RefusedCase kRefused[] = {
    {"not a hex digit", kOverwrite, Hi, kAsIs, u"g", 1},
    {"no Windows-1252 byte, hex field", kOverwrite, Hi, kAsIs, u"\u0416", 1},
    {"no Windows-1252 byte, characters", kOverwrite, Ch, kAsIs, u"\u0416", 1},
    {"not in ASCII 7 Bit", kOverwrite, Ch, kASCII, u"\u00E9", 1},
    {"masked before translation", kOverwrite, Ch, kAsIs, u"A", 0, 'A'},
    {"translated into a masked byte", kOverwrite, Ch, kBCD, u"A", 1, 0xC1},
    {"masked control character", kOverwrite, Ch, kAsIs, u"\u0007", 0},
    {"read-only view, hex field", kReadOnly, Hi, kAsIs, u"5", 0},
    {"read-only view, characters", kReadOnly, Ch, kAsIs, u"5", 0},
};

// --- cursor keys; 40 bytes fill rows 2, 3 and half of 4 ---

const char* const k40 = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F"
                        "2021222324252627";

struct MoveCase {
    const char* name;
    Setup setup;
    Place from;
    Stroke stroke;
    Place to;
};

// With k40 each row holds 16 bytes, starting at row 2, so byte 20 is in row 3 and Up or Down moves
// by 16 bytes. Down from 29 would reach 45, past the data, and stops at 39. Ctrl+Left and Home go
// to the row's first byte (16 for byte 20), End to its last (31 for 17). Only insert mode lets
// Right and Ctrl+End reach position 40, one past the end. Backspace in overwrite mode just moves
// one digit left.
const MoveCase kMoves[] = {
    {"Left, second to first digit", kOverwrite, {5, Lo}, {Qt::Key_Left}, {5, Hi}},
    {"Left, to the byte before", kOverwrite, {5, Hi}, {Qt::Key_Left}, {4, Lo}},
    {"Left at position 0", kOverwrite, {0, Hi}, {Qt::Key_Left}, {0, Hi}},
    {"Ctrl+Left", kOverwrite, {20, Lo}, {Qt::Key_Left, kCtrl}, {16, Hi}},
    {"Left in the characters", kOverwrite, {5, Ch}, {Qt::Key_Left}, {4, Ch}},
    {"Right, first to second digit", kOverwrite, {5, Hi}, {Qt::Key_Right}, {5, Lo}},
    {"Right, to the next byte", kOverwrite, {5, Lo}, {Qt::Key_Right}, {6, Hi}},
    {"Right at the last byte", kOverwrite, {39, Lo}, {Qt::Key_Right}, {39, Lo}},
    {"Right to the end in insert mode", kInsert, {39, Lo}, {Qt::Key_Right}, {40, Hi}},
    {"Right in the characters", kOverwrite, {5, Ch}, {Qt::Key_Right}, {6, Ch}},
    {"Right at the last character", kOverwrite, {39, Ch}, {Qt::Key_Right}, {39, Ch}},
    {"Ctrl+Right", kOverwrite, {3, Hi}, {Qt::Key_Right, kCtrl}, {15, Ch}},
    {"Ctrl+Right in the last row", kOverwrite, {33, Hi}, {Qt::Key_Right, kCtrl}, {39, Hi}},
    {"Up", kOverwrite, {20, Lo}, {Qt::Key_Up}, {4, Lo}},
    {"Up in the first row", kOverwrite, {4, Hi}, {Qt::Key_Up}, {4, Hi}},
    {"Ctrl+Up", kOverwrite, {20, Hi}, {Qt::Key_Up, kCtrl}, {20, Hi}},
    {"Down", kOverwrite, {4, Ch}, {Qt::Key_Down}, {20, Ch}},
    {"Down past the data", kOverwrite, {29, Hi}, {Qt::Key_Down}, {39, Hi}},
    {"Down in the last row", kOverwrite, {36, Hi}, {Qt::Key_Down}, {36, Hi}},
    {"Ctrl+Down", kOverwrite, {4, Hi}, {Qt::Key_Down, kCtrl}, {4, Hi}},
    {"Home", kOverwrite, {20, Lo}, {Qt::Key_Home}, {16, Hi}},
    {"Home in the characters", kOverwrite, {20, Ch}, {Qt::Key_Home}, {16, Ch}},
    {"Ctrl+Home", kOverwrite, {36, Lo}, {Qt::Key_Home, kCtrl}, {0, Hi}},
    {"Ctrl+Home in the characters", kOverwrite, {36, Ch}, {Qt::Key_Home, kCtrl}, {0, Ch}},
    {"End", kOverwrite, {17, Hi}, {Qt::Key_End}, {31, Lo}},
    {"End in the last row", kOverwrite, {33, Hi}, {Qt::Key_End}, {39, Lo}},
    {"End in the characters", kOverwrite, {17, Ch}, {Qt::Key_End}, {31, Ch}},
    {"Ctrl+End", kOverwrite, {3, Lo}, {Qt::Key_End, kCtrl}, {39, Hi}},
    {"Ctrl+End in insert mode", kInsert, {3, Lo}, {Qt::Key_End, kCtrl}, {40, Hi}},
    {"Ctrl+End in the characters", kOverwrite, {3, Ch}, {Qt::Key_End, kCtrl}, {39, Ch}},
    {"Tab to the characters", kOverwrite, {5, Lo}, {Qt::Key_Tab}, {5, Ch}},
    {"Tab to the digits", kOverwrite, {5, Ch}, {Qt::Key_Tab}, {5, Hi}},
    {"Shift+Tab", kOverwrite, {5, Hi}, {Qt::Key_Backtab, kShift}, {5, Ch}},
    {"Ctrl+T", kOverwrite, {5, Hi}, {Qt::Key_T, kCtrl}, {5, Ch}},
    {"Backspace in overwrite mode", kOverwrite, {5, Hi}, kBackspace, {4, Lo}},
    {"Ctrl+Backspace in overwrite mode", kOverwrite, {5, Hi}, {Qt::Key_Backspace, kCtrl}, {5, Hi}},
    {"Backspace in a read-only view", kReadOnly, {5, Lo}, kBackspace, {5, Hi}},
};

// --- selection by Shift, 32 bytes ---

const char* const k32 = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F";

struct SelectCase {
    const char* name;
    Setup setup;
    Place from;
    std::vector<Stroke> strokes;
    // SelLower and SelUpper are inclusive byte positions.
    int32_t lower, upper; // -1: no selection
};

// With 4-byte units, Shift+Right from byte 5 selects its whole unit 4..7 plus the next one, giving
// 4..11, and a second click extends the selection to 15. In insert mode a single Shift+Right from
// byte 2 selects just byte 2. F5 moves nothing: it ends the selection in overwrite mode but keeps
// it in insert mode.
const SelectCase kSelections[] = {
    {"Shift+Right rounds to units", kUnit4, {5, Hi}, {kShiftRight}, 4, 11},
    {"second Shift+Right", kUnit4, {5, Hi}, kShiftRight2, 4, 15},
    {"Shift+Left by a unit", kUnit4, {8, Hi}, {{Qt::Key_Left, kShift}}, 4, 11},
    {"Shift+Right in the characters", kOverwrite, {3, Ch}, kShiftRight2, 3, 5},
    {"Ctrl+Shift+End", kOverwrite, {30, Hi}, {{Qt::Key_End, kCtrlShift}}, 30, 31},
    {"Shift+Right in insert mode", kInsert, {2, Hi}, {kShiftRight}, 2, 2},
    {"a plain key ends it, overwrite", kOverwrite, {2, Hi}, {kShiftRight, kF5}, -1, -1},
    {"a plain move ends it, insert", kInsert, {2, Hi}, {kShiftRight, {Qt::Key_Right}}, -1, -1},
    {"a key that is no move keeps it", kInsert, {2, Hi}, {kShiftRight, kF5}, 2, 2},
};

// --- Backspace and Delete ---

struct EraseCase {
    const char* name;
    Setup setup;
    Place from;
    std::vector<Stroke> strokes;
    const char* want;
    Place cursor;
};

const Stroke kCtrlDelete{Qt::Key_Delete, kCtrl};
const Stroke kCtrlShiftDelete{Qt::Key_Delete, kCtrlShift};

const EraseCase kErases[] = {
    {"Delete in overwrite mode", kOverwrite, {3, Hi}, {kDelete}, "00 11 22 33 44", {3, Hi}},
    {"Ctrl+Delete in overwrite mode", kOverwrite, {3, Lo}, {kCtrlDelete}, "00 11 22 44", {3, Lo}},
    {"Ctrl+Shift+Delete", kOverwrite, {3, Hi}, {kCtrlShiftDelete}, "00 11 22 33 44", {3, Hi}},
    {"Delete in insert mode", kInsert, {3, Hi}, {kDelete}, "00 11 22 44", {3, Hi}},
    {"Delete a unit", kInsert2, {3, Hi}, {kDelete}, "00 11 44", {3, Hi}},
    {"Backspace in insert mode", kInsert, {3, Hi}, {kBackspace}, "00 11 33 44", {2, Hi}},
    {"Backspace, selection", kInsert, {2, Hi}, {kShiftRight, kBackspace}, "00 11 33 44", {2, Hi}},
    {"Delete, selection", kInsert, {2, Hi}, {kShiftRight, kDelete}, "00 11 33 44", {2, Hi}},
    {"Ctrl+Delete, read-only view", kReadOnly, {3, Hi}, {kCtrlDelete}, "00 11 22 33 44", {3, Hi}},
};

// --- what a key does to an existing selection before the table runs ---

struct KeepCase {
    const char* name;
    Setup setup;
    Stroke stroke;
    bool kept;
};

// A selection of 2..4 is made through the core before the key. A lone modifier or a key with Ctrl
// keeps it; only a plain key in overwrite mode drops it.
const KeepCase kKeeps[] = {
    {"plain key, overwrite mode", kOverwrite, {Qt::Key_F5}, false},
    {"plain key, insert mode", kInsert, {Qt::Key_F5}, true},
    {"Shift alone", kOverwrite, {Qt::Key_Shift}, true},
    {"Ctrl alone", kOverwrite, {Qt::Key_Control}, true},
    {"Ctrl+F5", kOverwrite, {Qt::Key_F5, kCtrl}, true},
};

} // namespace

class KeyTableTest : public QObject {
    Q_OBJECT

private slots:
    // Each data function adds one row per table entry; the slot fetches the index and reads the
    // case from the same array.
    void typing_data() { Rows(kTyping); }
    void typing() {
        QFETCH(int, row);
        const TypingCase& c = kTyping[row];
        auto e = MakeEditor(c.data, c.setup, c.at);
        QVERIFY(e);
        int wrong = 0;
        // Counts rejected keys; a typing case must raise none.
        QObject::connect(e.get(), &TCustomVIDarOdurir::invalidKey, [&wrong] { ++wrong; });
        Press(*e, c.before);
        Type(*e, QString::fromUtf16(c.typed));
        QCOMPARE(Data(*e), QByteArray(c.want));
        CHECK_CURSOR(*e, c.cursor);
        QCOMPARE(wrong, 0);
        QVERIFY(!e->Core().Selecting());
        QVERIFY(!e->Core().HasSelection());
    }

    void refused_data() { Rows(kRefused); }
    void refused() {
        QFETCH(int, row);
        const RefusedCase& c = kRefused[row];
        auto e = MakeEditor("4142", c.setup, {0, c.field});
        QVERIFY(e);
        // The translation and the extra masked byte are set after MakeEditor, so they affect only
        // the typed characters.
        e->Core().SetTranslation(c.translation);
        if (c.alsoMasked >= 0) {
            vid::TVIDCharSet masked = e->Core().MaskedChars();
            masked.set(static_cast<size_t>(c.alsoMasked));
            e->Core().SetMaskedChars(masked);
        }
        int wrong = 0;
        QObject::connect(e.get(), &TCustomVIDarOdurir::invalidKey, [&wrong] { ++wrong; });
        Type(*e, QString::fromUtf16(c.typed));
        QCOMPARE(wrong, c.wrongKeys);
        QCOMPARE(Data(*e), QByteArray("41 42"));
        CHECK_CURSOR(*e, (Place{0, c.field}));
    }

    void moves_data() { Rows(kMoves); }
    void moves() {
        QFETCH(int, row);
        const MoveCase& c = kMoves[row];
        auto e = MakeEditor(k40, c.setup, c.from);
        QVERIFY(e);
        Press(*e, {c.stroke});
        CHECK_CURSOR(*e, c.to);
        // A cursor key never changes the data, including in insert mode.
        QCOMPARE(e->Core().GetDataSize(), 40);
    }

    void selections_data() { Rows(kSelections); }
    void selections() {
        QFETCH(int, row);
        const SelectCase& c = kSelections[row];
        auto e = MakeEditor(k32, c.setup, c.from);
        QVERIFY(e);
        Press(*e, c.strokes);
        QCOMPARE(e->Core().SelLower(), c.lower);
        QCOMPARE(e->Core().SelUpper(), c.upper);
    }

    void erasing_data() { Rows(kErases); }
    void erasing() {
        QFETCH(int, row);
        const EraseCase& c = kErases[row];
        auto e = MakeEditor(k5, c.setup, c.from);
        QVERIFY(e);
        Press(*e, c.strokes);
        QCOMPARE(Data(*e), QByteArray(c.want));
        CHECK_CURSOR(*e, c.cursor);
    }

    void selectionBeforeTheTable_data() { Rows(kKeeps); }
    void selectionBeforeTheTable() {
        QFETCH(int, row);
        const KeepCase& c = kKeeps[row];
        auto e = MakeEditor(k5, c.setup, {2, Hi});
        QVERIFY(e);
        e->Core().NewSelection(2, 4);
        Press(*e, {c.stroke});
        // Only whether a selection remains is checked, not its bounds.
        QCOMPARE(e->Core().HasSelection(), c.kept);
    }

    // Pressing Shift alone, with or without Ctrl, sets the core's selecting flag; with Alt held it
    // does not.
    void shiftStartsSelecting() {
        auto e = MakeEditor(k5, kOverwrite, {2, Hi});
        QVERIFY(e);
        QTest::keyPress(e.get(), Qt::Key_Shift);
        QVERIFY(e->Core().Selecting());
        // Releasing Shift keeps the flag; the next plain key in overwrite mode ends it.
        QTest::keyRelease(e.get(), Qt::Key_Shift, kShift);
        QVERIFY(e->Core().Selecting());
        Press(*e, {{Qt::Key_F5}});
        QVERIFY(!e->Core().Selecting());
        QTest::keyPress(e.get(), Qt::Key_Shift, kCtrl);
        QVERIFY2(e->Core().Selecting(), "Shift with Ctrl held");
        QTest::keyRelease(e.get(), Qt::Key_Shift, kCtrlShift);
        // This F5 clears the flag left by the Ctrl+Shift press, so the Alt check starts from a
        // cleared flag.
        Press(*e, {{Qt::Key_F5}});
        QTest::keyPress(e.get(), Qt::Key_Shift, Qt::AltModifier);
        QVERIFY2(!e->Core().Selecting(), "Shift with Alt held");
        QTest::keyRelease(e.get(), Qt::Key_Shift, kShift | Qt::AltModifier);
    }

    void paging() {
        // 100 full rows: rows 2 .. 101.
        auto e = MakeEditor(QByteArray(1600, '\x11').toHex().constData(), kOverwrite, {0, Lo});
        QVERIFY(e);
        // The steps below stay away from the end for up to 34 visible rows.
        const int64_t v = e->VisibleRowCount();
        QVERIFY(v > 3 && v <= 34);
        const int64_t rows = e->RowCount();
        QCOMPARE(rows, int64_t{102});
        struct Step {
            Stroke stroke;
            int64_t top, row;
        };
        // Ctrl+PageDown and Ctrl+PageUp keep the top row and move the cursor to the last or first
        // visible row (2v and v + 1 when the top is v + 1). PageUp at the top row 2 stays there.
        const Step steps[] = {
            {{Qt::Key_PageDown}, v + 1, v + 1},
            {{Qt::Key_PageDown}, 2 * v, 2 * v},
            {{Qt::Key_PageUp}, v + 1, v + 1},
            {{Qt::Key_PageDown, kCtrl}, v + 1, 2 * v},
            {{Qt::Key_PageUp, kCtrl}, v + 1, v + 1},
            {{Qt::Key_PageUp}, 2, 2},
            {{Qt::Key_PageUp}, 2, 2},
        };
        for (const Step& s : steps) {
            Press(*e, {s.stroke});
            QCOMPARE(e->TopRow(), s.top);
            QCOMPARE(e->Row(), s.row);
            QCOMPARE(e->Core().Cursor().Row, s.row);
            QCOMPARE(e->Col(), 3); // the column stays
        }
        // At the end the top row stops where the last row is the last visible one.
        e->Core().Seek(1584, 0);
        Press(*e, {{Qt::Key_PageDown}});
        // The top row 102 - v makes row 101 the last visible row.
        QCOMPARE(e->TopRow(), rows - v);
        QCOMPARE(e->Row(), rows - 1);
    }

    void insertTogglesInsertMode() {
        auto e = MakeEditor(k5, kOverwrite, {2, Hi});
        QVERIFY(e);
        // Insert and Shift+Insert each flip the mode, so the second press turns it off again.
        Press(*e, {{Qt::Key_Insert}});
        QVERIFY(e->Core().GetInsertMode());
        Press(*e, {{Qt::Key_Insert, kShift}});
        QVERIFY(!e->Core().GetInsertMode());
        e->Core().ReadOnlyView = true;
        Press(*e, {{Qt::Key_Insert}});
        // InsertModeFlag is checked rather than GetInsertMode, so this shows that the key did not
        // set the stored flag.
        QVERIFY2(!e->Core().InsertModeFlag(), "a read-only view has no insert mode");
    }

    void tabWithoutWantTabs() {
        auto e = MakeEditor(k5, kOverwrite, {2, Hi});
        QVERIFY(e);
        // With WantTabs false the Tab key no longer switches between the digits and the
        // characters, so the cursor stays on the first digit of byte 2.
        e->WantTabs = false;
        Press(*e, {{Qt::Key_Tab}});
        CHECK_CURSOR(*e, (Place{2, Hi}));
    }

    // Ctrl+Shift+digit toggles the bookmark at the cursor, recording the position and whether the
    // cursor is in the characters; Ctrl+digit jumps to it. OnBookmarkChanged fires for both
    // setting and clearing, hence 2.
    void bookmarks() {
        auto e = MakeEditor(k40, kOverwrite, {5, Lo});
        QVERIFY(e);
        int changes = 0;
        e->Core().OnBookmarkChanged = [&changes] { ++changes; };
        Press(*e, {{Qt::Key_3, kCtrlShift}});
        QCOMPARE(e->Core().GetBookmark(3), (vid::TVIDBookmark{5, false}));
        Press(*e, {{Qt::Key_3, kCtrlShift}});
        QCOMPARE(e->Core().GetBookmark(3).Position, -1);
        QCOMPARE(changes, 2);
        // The US layout reports Shift+3 as #.
        Press(*e, {{Qt::Key_Tab}, {Qt::Key_NumberSign, kCtrlShift}});
        QCOMPARE(e->Core().GetBookmark(3), (vid::TVIDBookmark{5, true}));
        // From byte 0's character, Ctrl+3 jumps back to byte 5 in the characters, where the
        // bookmark was set.
        Press(*e, {{Qt::Key_Home, kCtrl}, {Qt::Key_Tab}, {Qt::Key_3, kCtrl}});
        CHECK_CURSOR(*e, (Place{5, Ch}));
        // An unset bookmark goes nowhere.
        Press(*e, {{Qt::Key_Home}, {Qt::Key_7, kCtrl}});
        CHECK_CURSOR(*e, (Place{0, Ch}));
    }

    // The digit comes from the physical key's scan code, not from the layout's key code or text:
    // 11 is digit 2, 12 is digit 3, 19 is 0, and 20 lies past the digit row, so nothing happens.
    void bookmarksOnAnyKeyboardLayout() {
        // Key presses as X11 and Wayland deliver them: the layout's key code
        // and text, and the physical key's code (digit row "1" is 10, "0" is 19).
        struct Case {
            const char* what;
            int key;
            Qt::KeyboardModifiers mods;
            quint32 scanCode;
            QString text;
            int setDigit, gotoDigit; // -1: none
        };
        const Case cases[] = {
            {"German Ctrl+Shift+2 gives \"", Qt::Key_QuoteDbl, kCtrlShift, 11, "\"", 2, -1},
            {"French Ctrl+3 key unshifted gives \"", Qt::Key_QuoteDbl, kCtrl, 12, "\"", -1, 3},
            {"French Ctrl+0 key unshifted gives a grave", Qt::Key_Agrave, kCtrl, 19, "à", -1, 0},
            {"US Ctrl+Shift+3 gives #", Qt::Key_NumberSign, kCtrlShift, 12, "#", 3, -1},
            {"German Ctrl+Shift+sharp s is no digit", Qt::Key_Question, kCtrlShift, 20, "?", -1,
             -1},
        };
        for (const Case& c : cases) {
            auto e = MakeEditor(k40, kOverwrite, {5, Lo});
            QVERIFY(e);
            for (int d = 0; d < 10; ++d) {
                // Every bookmark starts at 20 + d, so a jump to digit d lands on 20 + d and any
                // unintended change is visible.
                e->Core().SetBookmarkVals(d, 20 + d, false);
            }
            if (c.setDigit >= 0) {
                // Setting toggles, so the target slot is cleared first; the key then stores the
                // cursor position 5 instead of clearing an existing bookmark.
                e->Core().SetBookmarkVals(c.setDigit, -1, false);
            }
            const QByteArray before = Data(*e);
            // The arguments are type, key, modifiers, native scan code, native virtual key, native
            // modifiers and text; the event goes straight to the editor, without a click.
            QKeyEvent press(QEvent::KeyPress, c.key, c.mods, c.scanCode, 0, 0, c.text);
            QApplication::sendEvent(e.get(), &press);
            for (int d = 0; d < 10; ++d) {
                const int expected = d == c.setDigit ? 5 : 20 + d;
                QVERIFY2(e->Core().GetBookmark(d).Position == expected, c.what);
            }
            const int at = c.gotoDigit >= 0 ? 20 + c.gotoDigit : 5;
            QVERIFY2(e->Core().GetCursorPos() == at, c.what);
            QVERIFY2(Data(*e) == before, "a command key types nothing");
        }
    }

    void handlersMayChangeKeysAndCharacters() {
        auto e = MakeEditor(k5, kOverwrite, {2, Hi});
        QVERIFY(e);
        // OnKeyDown may rewrite the key before the table runs; F5 becomes End, so the cursor goes
        // to the last byte's second digit.
        e->OnKeyDown = [](int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_F5) {
                key = Qt::Key_End;
            }
        };
        // OnKeyPress may rewrite the typed character; 'x' becomes 'c', which writes C into the
        // first digit of byte 0 after Home.
        e->OnKeyPress = [](char16_t& ch) {
            if (ch == u'x') {
                ch = u'c';
            }
        };
        Press(*e, {{Qt::Key_F5}});
        CHECK_CURSOR(*e, (Place{4, Lo}));
        Press(*e, {{Qt::Key_Home}});
        Type(*e, QStringLiteral("x"));
        QCOMPARE(Data(*e), QByteArray("C0 11 22 33 44"));
    }

    // After typing 5 into "0011", Ctrl+Z brings the data back to 00 11 and Ctrl+Shift+Z restores
    // 50 11. A second press of either changes nothing, and neither does Ctrl+Alt+Z or
    // Ctrl+Shift+A. Ctrl+A selects both bytes, 0..1.
    void chordsAppendedToTheTable() {
        auto e = MakeEditor<TChordEditor>("0011", kOverwrite, {0, Hi});
        QVERIFY(e);
        Type(*e, QStringLiteral("5"));
        QCOMPARE(Data(*e), QByteArray("50 11"));
        struct Step {
            Stroke stroke;
            const char* data;
            int32_t lower, upper;
        };
        const Step steps[] = {
            {{Qt::Key_Z, kCtrl | Qt::AltModifier}, "50 11", -1, -1},
            {{Qt::Key_Z, kCtrl}, "00 11", -1, -1},
            {{Qt::Key_Z, kCtrl}, "00 11", -1, -1},
            {{Qt::Key_Z, kCtrlShift}, "50 11", -1, -1},
            {{Qt::Key_Z, kCtrlShift}, "50 11", -1, -1},
            {{Qt::Key_A, kCtrlShift}, "50 11", -1, -1},
            {{Qt::Key_A, kCtrl}, "50 11", 0, 1},
        };
        for (const Step& s : steps) {
            Press(*e, {s.stroke});
            QCOMPARE(Data(*e), QByteArray(s.data));
            QCOMPARE(e->Core().SelLower(), s.lower);
            QCOMPARE(e->Core().SelUpper(), s.upper);
        }
    }

private:
    // Passing an int index instead of the case struct means the structs need no metatype
    // registration for QTest::addColumn. The case's name becomes the row's name in the test
    // output.
    template <typename T, size_t N> static void Rows(const T (&cases)[N]) {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < N; ++i) {
            QTest::newRow(cases[i].name) << static_cast<int>(i);
        }
    }
};

// QTEST_MAIN creates the QApplication the shown editors need and runs every private slot as a
// test.
QTEST_MAIN(KeyTableTest)
#include "key_table_test.moc"
