#include "hexeditor/core/edit/vid_editor_core.h"

#include "hexeditor/core/edit/vid_editor_undo_link.h"

#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/text/vid_hex_text.h"
#include "hexeditor/core/text/vid_unicode_mode.h"

#include <algorithm>
#include <cstring>

namespace vid {

namespace {

constexpr const char* kMsgCannotUndo = "Cannot update undo storage";
constexpr const char* kMsgDataTooLarge = "The data would exceed 2147483647 bytes";

// The bytes read as one big-endian number of 8 bytes, and written back.
inline uint64_t LoadBig(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}

inline void StoreBig(uint8_t* p, uint64_t v) {
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

// d[0..n) shifted right by four bits as one long number: each byte takes its
// predecessor's low half as its high half; the first byte's high half becomes
// 0 and the last byte's low half is dropped. Eight bytes per step, from the
// end, so every read sees bytes not yet rewritten.
void ShiftNibblesRight(uint8_t* d, int32_t n) {
    int32_t i = n;
    while (i - 8 >= 1) {
        i -= 8;
        StoreBig(d + i, (LoadBig(d + i) >> 4) | (uint64_t{d[i - 1]} << 60));
    }
    while (i > 1) {
        --i;
        d[i] = static_cast<uint8_t>((d[i] >> 4) | (d[i - 1] << 4));
    }
    if (n > 0) {
        d[0] = static_cast<uint8_t>(d[0] >> 4);
    }
}

// d[0..n) shifted left by four bits: each byte takes its successor's high half
// as its low half; the last byte's low half becomes 0.
void ShiftNibblesLeft(uint8_t* d, int32_t n) {
    int32_t i = 0;
    while (i + 9 <= n) {
        StoreBig(d + i, (LoadBig(d + i) << 4) | (d[i + 8] >> 4));
        i += 8;
    }
    for (; i + 1 < n; ++i) {
        d[i] = static_cast<uint8_t>((d[i] << 4) | (d[i + 1] >> 4));
    }
    if (n > 0) {
        d[n - 1] = static_cast<uint8_t>(d[n - 1] << 4);
    }
}

} // namespace

TVIDEditorCore::TVIDEditorCore(TVIDViewHooks* hooks)
    : FDoc(hooks, this), FillByte(FDoc.FillByte), NoSizeChange(FDoc.NoSizeChange),
      OnProgress(FDoc.OnProgress), OnChange(FDoc.OnChange),
      OnConfirmOverwriteChanged(FDoc.OnConfirmOverwriteChanged),
      FUndoLink(std::make_unique<TUndoLink>(*this)),
      FUndo(std::make_unique<TVIDUndoStorage>(*FUndoLink)) {
    GenerateOffsetFormat("-!10:0x|");
    SetRulerString();
    SetOffsetDisplayWidth();
}

TVIDEditorCore::~TVIDEditorCore() = default;

// ---------------------------------------------------------------- layout

void TVIDEditorCore::DataSizeChanged() {
    FRowCount = FGeo.RowCount(GetDataSize(), GetInsertMode());
    SetOffsetDisplayWidth();
}

void TVIDEditorCore::SetBytesPerRow(int32_t value) {
    FGeo.CheckBytesPerRow(value);
    if (value == FGeo.BytesPerRow()) {
        return;
    }
    const int32_t anchor = FSelAnchor, start = FSelStart, end = FSelEnd;
    int32_t p = CursorPosition();
    const bool inChar = CaretInCharField();
    const bool second = !inChar && FCur.Col != FGeo.CellAt(p, false).Col;
    FGeo.StoreBytesPerRow(value);
    CalcSizes();
    LayoutChanged();
    if (p >= GetDataSize()) {
        p = GetDataSize() - 1;
    }
    TVIDCell cell = FGeo.CellAt(p, inChar);
    if (second) {
        ++cell.Col;
    }
    SetCursorCell(cell);
    SetSelection(anchor, start, end);
    Hooks().InvalidateAll();
}

void TVIDEditorCore::SetBytesPerColumn(int32_t value) {
    FGeo.CheckBytesPerColumn(value);
    if (value == FGeo.BytesPerColumn()) {
        return;
    }
    FGeo.StoreBytesPerColumn(value);
    LayoutChanged();
    Hooks().SizesChanged();
    Hooks().InvalidateAll();
}

void TVIDEditorCore::SetBytesPerUnit(int32_t value) {
    if (value == FGeo.BytesPerUnit()) {
        return;
    }
    FGeo.CheckBytesPerUnit(value);
    FGeo.StoreBytesPerUnit(value);
    LayoutChanged();
    Hooks().SizesChanged();
    if (GetSelCount() % value != 0) {
        ResetSelection(false);
    }
    Hooks().InvalidateAll();
}

void TVIDEditorCore::SetRulerBytesPerUnit(int32_t value) {
    if (value == FGeo.RulerBytesPerUnit()) {
        return;
    }
    TVIDGeometry::CheckRulerBytesPerUnit(value);
    FGeo.StoreRulerBytesPerUnit(value);
    LayoutChanged();
    Hooks().SizesChanged();
    Hooks().InvalidateAll();
}

void TVIDEditorCore::SetBytesPerBlock(int32_t value) {
    if (value != FGeo.BytesPerBlock()) {
        FGeo.StoreBytesPerBlock(value);
        Hooks().SizesChanged();
    }
}

void TVIDEditorCore::SetUnicodeChars(bool value) {
    if (value == FGeo.UnicodeChars()) {
        return;
    }
    if (value) {
        if (FGeo.BytesPerRow() % 2 != 0) {
            throw EVIDarOdurir(kMsgUnicodeOddBytesPerLine);
        }
        if (FGeo.BytesPerColumn() % 2 != 0) {
            throw EVIDarOdurir(kMsgUnicodeOddBytesPerColumn);
        }
        if (GetDataSize() % 2 != 0) {
            throw EVIDarOdurir(kMsgUnicodeOddFileSize);
        }
        FTranslation = TVIDTranslationKind::tkAsIs;
    }
    FGeo.StoreUnicodeChars(value);
    // The unit follows the mode; stored directly since the check above holds.
    FGeo.StoreBytesPerUnit(value ? 2 : 1);
    LayoutChanged();
    if (GetSelCount() % FGeo.BytesPerUnit() != 0) {
        ResetSelection(false);
    }
    CalcSizes();
    if (FCur.Col > FGeo.GetLastCharCol()) {
        SetCursorCell({FGeo.GetLastCharCol(), FCur.Row});
    }
    Hooks().InvalidateAll();
}

void TVIDEditorCore::SetUnicodeBigEndian(bool value) {
    FGeo.StoreUnicodeBigEndian(value);
    if (FGeo.UnicodeChars()) {
        Hooks().InvalidateAll();
    }
}

void TVIDEditorCore::SetTranslation(TVIDTranslationKind value) {
    if (value == FTranslation) {
        return;
    }
    if (FGeo.UnicodeChars() && value != TVIDTranslationKind::tkAsIs) {
        throw EVIDarOdurir(kMsgTranslationInUnicodeMode);
    }
    FTranslation = value;
    Hooks().InvalidateAll();
}

void TVIDEditorCore::SetMaskChar(uint8_t value) {
    if (value != FMaskChar) {
        FMaskChar = value;
        Hooks().InvalidateAll();
    }
}

void TVIDEditorCore::SetMaskedChars(const TVIDCharSet& value) {
    if (value != FMaskedChars) {
        FMaskedChars = value;
        Hooks().InvalidateAll();
    }
}

void TVIDEditorCore::RestoreSettings(TVIDTranslationKind translation, bool unicode, bool bigEndian,
                                     int32_t bytesPerUnit) {
    const bool layout = unicode != FGeo.UnicodeChars() || bytesPerUnit != FGeo.BytesPerUnit();
    FGeo.StoreUnicodeChars(unicode);
    FGeo.StoreUnicodeBigEndian(bigEndian);
    if (bytesPerUnit == 1 || bytesPerUnit == 2 || bytesPerUnit == 4 || bytesPerUnit == 8) {
        FGeo.StoreBytesPerUnit(bytesPerUnit);
    }
    FTranslation = unicode ? TVIDTranslationKind::tkAsIs : translation;
    if (layout) {
        CalcSizes();
        LayoutChanged();
    }
}

void TVIDEditorCore::LayoutChanged() {
    UpdateOffsetDivisor();
    SetRulerString();
    SetOffsetDisplayWidth();
}

// ---------------------------------------------------------------- mapping

int32_t TVIDEditorCore::GetPosAtCursor(int32_t col, int64_t row) {
    return FGeo.PositionAt(col, row, FFieldFlag);
}

int32_t TVIDEditorCore::GetPositionAtCursor(int32_t col, int64_t row) const {
    bool unused;
    return FGeo.PositionAt(col, row, unused);
}

int32_t TVIDEditorCore::GetOtherFieldCol(int32_t col) {
    FFieldFlag = FGeo.GetIsCharFieldCol(col);
    return FGeo.OtherFieldCol(col);
}

bool TVIDEditorCore::GetInCharField() {
    if (GetDataSize() <= 0) {
        return false;
    }
    GetPosAtCursor(FCur.Col, FCur.Row);
    return FFieldFlag;
}

int32_t TVIDEditorCore::CursorPosition() const {
    return GetPositionAtCursor(FCur.Col, FCur.Row);
}

int32_t TVIDEditorCore::LastCursorPosition() const {
    return GetInsertMode() ? GetDataSize() : GetDataSize() - 1;
}

// ---------------------------------------------------------------- cursor

void TVIDEditorCore::InvalidateCursorCells(TVIDCell cell) {
    Hooks().InvalidateCell(cell.Col, cell.Row);
    if (FGeo.GetIsCharFieldCol(cell.Col)) {
        const int32_t first = FGeo.OtherFieldCol(cell.Col);
        Hooks().InvalidateCell(first, cell.Row);
        Hooks().InvalidateCell(first + 1, cell.Row);
    } else if (cell.Col >= 2) {
        const int32_t first = FGeo.FirstDigitCol(cell.Col);
        Hooks().InvalidateCell(first, cell.Row);
        Hooks().InvalidateCell(first + 1, cell.Row);
        Hooks().InvalidateCell(FGeo.OtherFieldCol(cell.Col), cell.Row);
    }
}

void TVIDEditorCore::SetCursorCell(TVIDCell cell) {
    if (!(cell == FCur)) {
        InvalidateCursorCells(FCur);
        FCur = cell;
        InvalidateCursorCells(FCur);
    }
    Hooks().CursorMoved(FCur.Col, FCur.Row);
}

bool TVIDEditorCore::CheckSelectCell(int32_t col, int64_t row, TVIDMoveIntent intent) {
    // The grid itself refuses the fixed cells and cells beyond its counts.
    bool result = col >= 2 && row >= 2 && col < ColCount() && row < FRowCount;
    if (FInAdmission) {
        return result;
    }
    FInAdmission = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{FInAdmission};

    const int32_t size = GetDataSize();
    if (size <= 0) {
        return result && row == 2 && (col == 2 || col == FGeo.FirstCharCol());
    }
    if (result && !(intent.Extend || intent.Drag)) {
        ResetSelection(true);
    }
    const int32_t p = GetPosAtCursor(col, row);
    const bool insert = GetInsertMode();
    const bool inside =
        p < size || (insert && p == size && (FGeo.GetIsCharFieldCol(col) || (col - 2) % 2 == 0));
    if (inside) {
        if (col == FGeo.SeparatorCol()) {
            result = false;
            if (intent.Drag) {
                MoveCursor(std::max(kFirstDataCol, col - 1), row, intent);
            }
        }
        return result;
    }
    MoveCursor(FGeo.CellAt(LastCursorPosition(), CaretInCharField()), intent);
    return false;
}

void TVIDEditorCore::ExtendSelection(TVIDCell target) {
    if (!FSelecting) {
        ResetSelection(true);
        return;
    }
    int32_t p = GetPositionAtCursor(target.Col, target.Row);
    const int32_t c = CursorPosition();
    if (FExtendAnchor == -1) {
        FExtendAnchor = c;
    }
    const int32_t unit = FGeo.BytesPerUnit();
    auto restart = [&] {
        ResetSelection(true);
        FSelecting = true;
        FExtendAnchor = p;
    };
    if (GetInsertMode()) {
        // The cursor stands between bytes here.
        if (p < FExtendAnchor) {
            CheckUnit(p);
            CheckUnit(FExtendAnchor);
            if (p == FExtendAnchor) {
                restart();
            } else {
                NewSelection(FExtendAnchor - unit, p);
            }
        } else if (p == FExtendAnchor) {
            restart();
        } else {
            CheckUnit(p);
            CheckUnit(FExtendAnchor);
            if (p == FExtendAnchor) {
                restart();
            } else {
                NewSelection(FExtendAnchor, p - unit);
            }
        }
    } else {
        CheckSelectUnit(FExtendAnchor, p);
        NewSelection(FExtendAnchor, p);
    }
}

void TVIDEditorCore::MoveCursor(int32_t col, int64_t row, TVIDMoveIntent intent) {
    if (!CheckSelectCell(col, row, intent)) {
        return;
    }
    if (GetDataSize() > 0) {
        ExtendSelection({col, row});
    }
    SetCursorCell({col, row});
    Hooks().SelectionChanged();
}

void TVIDEditorCore::ResetCursor() {
    FSelecting = false;
    ResetSelection(false);
    SetCursorCell({2, 2});
}

// ---------------------------------------------------------------- modes

void TVIDEditorCore::SetInsertMode(bool value) {
    if (value == FInsertMode || !IsInsertModePossible()) {
        return;
    }
    FInsertMode = value;
    const int32_t size = GetDataSize();
    if (size >= 1) {
        CalcSizes(); // one row more or less when the size fills whole rows
        if (!value && size % FGeo.BytesPerRow() == 0 && CursorPosition() >= size) {
            SetSelStart(size - 1);
        }
        ModifiedBytes().Clear();
        Hooks().InvalidateAll();
    }
}

void TVIDEditorCore::SetAllowInsertMode(bool value) {
    if (!value) {
        SetInsertMode(false);
    }
    FAllowInsertMode = value;
    CalcSizes();
}

void TVIDEditorCore::SetFixedFileSize(bool value) {
    if (value == NoSizeChange) {
        return;
    }
    if (value) {
        SetInsertMode(false);
    }
    NoSizeChange = value;
    CalcSizes();
}

// ---------------------------------------------------------------- selection

void TVIDEditorCore::SetSelection(int32_t anchor, int32_t start, int32_t end) {
    const int32_t last = GetDataSize() - 1;
    FSelAnchor = std::clamp(anchor, -1, std::max(-1, last));
    FSelStart = std::clamp(start, -1, std::max(-1, last));
    FSelEnd = std::clamp(end, -1, std::max(-1, last));
}

int32_t TVIDEditorCore::GetSelStart() {
    return FSelAnchor == -1 ? CursorPosition() : FSelAnchor;
}

int32_t TVIDEditorCore::GetSelEnd() {
    if (FSelAnchor == -1) {
        return CursorPosition();
    }
    return FSelAnchor == FSelEnd ? FSelStart : FSelEnd;
}

void TVIDEditorCore::SetSelStart(int32_t pos) {
    if (pos < 0 || pos >= GetDataSize()) {
        throw EVIDarOdurir("Invalid selection start");
    }
    ResetSelection(true);
    MoveCursor(FGeo.CellAt(pos, CaretInCharField()));
}

void TVIDEditorCore::SetSelEnd(int32_t pos) {
    if (pos < -1 || pos >= GetDataSize()) {
        throw EVIDarOdurir("Invalid selection end");
    }
    ResetSelection(true);
    if (pos >= 0) {
        const TVIDCell to = FGeo.CellAt(pos, CaretInCharField());
        Select(FCur.Col, FCur.Row, to.Col, to.Row);
        Hooks().SelectionChanged();
    }
}

void TVIDEditorCore::Select(int32_t fromCol, int64_t fromRow, int32_t toCol, int64_t toRow) {
    const int32_t end = GetPositionAtCursor(toCol, toRow);
    const int32_t anchor = FSelAnchor != -1 ? FSelAnchor : GetPositionAtCursor(fromCol, fromRow);
    NewSelection(anchor, end);
}

void TVIDEditorCore::NewSelection(int32_t anchor, int32_t otherEnd) {
    CheckSelectUnit(anchor, otherEnd);
    const bool had = FSelAnchor != -1;
    const int32_t oldStart = FSelStart, oldEnd = FSelEnd;
    SetSelection(anchor, std::min(anchor, otherEnd), std::max(anchor, otherEnd));
    auto rows = [this](int32_t a, int32_t b) {
        Hooks().InvalidateRows(FGeo.GetRow(std::max(0, std::min(a, b))),
                               FGeo.GetRow(std::max(0, std::max(a, b))));
    };
    if (!had) {
        rows(FSelStart, FSelEnd);
    } else {
        rows(oldStart, FSelStart);
        rows(oldEnd, FSelEnd);
    }
    Hooks().SelectionChanged();
}

void TVIDEditorCore::ResetSelection(bool repaint) {
    FSelecting = false;
    const bool had = FSelAnchor != -1;
    const int32_t start = FSelStart, end = FSelEnd;
    FSelAnchor = FSelStart = FSelEnd = -1;
    FExtendAnchor = -1;
    if (repaint && had) {
        Hooks().InvalidateRows(FGeo.GetRow(std::max(0, start)), FGeo.GetRow(std::max(0, end)));
    }
}

void TVIDEditorCore::SelectAll() {
    const int32_t size = GetDataSize();
    if (size < 1) {
        return;
    }
    MoveCursor(FGeo.CellAt(LastCursorPosition(), CaretInCharField()));
    NewSelection(0, size - 1);
}

void TVIDEditorCore::RedrawPos(int32_t from, int32_t to) {
    Hooks().InvalidateRows(FGeo.GetRow(std::max(0, from)), FGeo.GetRow(std::max(0, to)));
}

TVIDEditorCore::TCurSel TVIDEditorCore::InternalGetCurSel() {
    TCurSel s;
    if (FSelAnchor == -1) {
        s.Start = CursorPosition();
        s.End = s.Start + 1;
        s.Col = FCur.Col;
        s.Row = FCur.Row;
    } else {
        s.Start = FSelStart;
        s.End = FSelEnd + 1;
        const TVIDCell cell = FGeo.CellAt(s.Start, CaretInCharField());
        s.Col = cell.Col;
        s.Row = cell.Row;
    }
    return s;
}

void TVIDEditorCore::CheckUnit(int32_t& pos) const {
    const int32_t unit = FGeo.BytesPerUnit();
    pos = pos / unit * unit;
}

void TVIDEditorCore::CheckSelectUnit(int32_t& a, int32_t& b) const {
    const int32_t unit = FGeo.BytesPerUnit();
    const int32_t last = GetDataSize() - 1;
    int32_t& low = a <= b ? a : b;
    int32_t& high = a <= b ? b : a;
    low = low / unit * unit;
    high = std::min(high / unit * unit + unit - 1, last);
}

int32_t TVIDEditorCore::GetCursorPos() const {
    return std::clamp(CursorPosition(), 0, std::max(0, GetDataSize() - 1));
}

int TVIDEditorCore::GetCurrentValue() const {
    const int32_t p = CursorPosition();
    return p < 0 || p >= GetDataSize() ? -1 : GetDataAt(p);
}

void TVIDEditorCore::SetInCharField(bool value) {
    if (GetDataSize() > 0 && value != CaretInCharField()) {
        MoveCursor(FGeo.OtherFieldCol(FCur.Col), FCur.Row);
    }
}

int32_t TVIDEditorCore::Seek(int32_t offset, int origin) {
    const int32_t size = GetDataSize();
    if (size <= 0) {
        return -1;
    }
    int64_t target;
    switch (origin) {
    case 0:
        target = offset;
        break;
    case 1:
        target = int64_t{CursorPosition()} + offset;
        break;
    case 2:
        target = int64_t{size} - 1 + offset;
        break;
    default:
        target = CursorPosition();
        break;
    }
    const auto pos = static_cast<int32_t>(std::clamp<int64_t>(target, 0, size - 1));
    SetSelStart(pos);
    return pos;
}

void TVIDEditorCore::SeekToEOF() {
    MoveCursor(FGeo.CellAt(LastCursorPosition(), CaretInCharField()));
}

// ---------------------------------------------------------------- change map

bool TVIDEditorCore::HasChanged(int32_t pos) const {
    return !GetInsertMode() && ModifiedBytes().Get(pos);
}

void TVIDEditorCore::SetChanged(int32_t pos, bool value) {
    if (GetInsertMode()) {
        ModifiedBytes().Clear();
    }
    if (value || pos < ModifiedBytes().Size()) {
        ModifiedBytes().Set(pos, value);
    }
}

// ---------------------------------------------------------------- undo gate

bool TVIDEditorCore::CanCreateUndo(TVIDUndoFlag kind, int32_t count, int32_t replCount) {
    bool allowed = GetDataSize() > 0 || kind == ufKindInsertBuffer || kind == ufKindAppendBuffer ||
                   kind == ufKindAllData;
    if (allowed && IsFileSizeFixed()) {
        switch (kind) {
        case ufKindByteRemoved:
        case ufKindInsertBuffer:
        case ufKindAppendBuffer:
        case ufKindNibbleInsert:
        case ufKindNibbleDelete:
            allowed = false;
            break;
        case ufKindReplace:
            allowed = count == replCount;
            break;
        default:
            break;
        }
    }
    if (!allowed && kind == ufKindCombined) {
        allowed = count <= FUndo->Count();
    }
    return allowed;
}

void TVIDEditorCore::CreateUndo(TVIDUndoFlag kind, int32_t pos, int32_t count, int32_t replCount,
                                std::string_view desc) {
    if (!CanCreateUndo(kind, count, replCount)) {
        throw EVIDarOdurir(kMsgCannotUndo);
    }
    if (FUndo->UpdateCount() == 0) {
        FUndo->CreateUndo(kind, pos, count, replCount, desc);
    }
    StoreModified(true);
}

std::string TVIDEditorCore::GetUndoDescription() const {
    return FUndo->CanUndo() ? FUndo->Description() : std::string(kNoUndo);
}

void TVIDEditorCore::CombineUndo(int32_t count, std::string_view desc) {
    CreateUndo(ufKindCombined, 0, count, 0, desc);
}

void TVIDEditorCore::AddSelectionUndo(int32_t pos, int32_t count) {
    CreateUndo(ufKindSelection, pos, count, 0, {});
}

void TVIDEditorCore::CheckGrowth(int64_t added) const {
    // Positions are signed 32-bit: a larger document would wrap them.
    if (added > 0 && int64_t{GetDataSize()} + added > kMaxDataSize) {
        throw EVIDarOdurir(kMsgDataTooLarge);
    }
}

// ---------------------------------------------------------------- primitives

void TVIDEditorCore::IntChangeByte(uint8_t oldValue, uint8_t newValue, int32_t pos, int32_t /*col*/,
                                   int64_t row, std::string_view desc) {
    if (oldValue == newValue) {
        return;
    }
    CreateUndo(ufKindBytesChanged, pos, 1, 0, desc);
    SetDataAt(pos, newValue);
    if (!GetInsertMode()) {
        ModifiedBytes().Set(pos, true);
    }
    const TVIDCell hex = FGeo.CellAt(pos, false);
    Hooks().InvalidateCell(hex.Col, row);
    Hooks().InvalidateCell(hex.Col + 1, row);
    Hooks().InvalidateCell(FGeo.CellAt(pos, true).Col, row);
    Changed();
}

void TVIDEditorCore::IntChangeWideChar(uint16_t oldValue, uint16_t newValue, int32_t pos,
                                       int32_t /*col*/, int64_t row, std::string_view desc) {
    if (oldValue == newValue) {
        return;
    }
    CreateUndo(ufKindBytesChanged, pos, 2, 0, desc);
    const uint8_t bytes[2] = {static_cast<uint8_t>(newValue & 0xFF),
                              static_cast<uint8_t>(newValue >> 8)};
    WriteBuffer(bytes, pos, 2);
    if (!GetInsertMode()) {
        ModifiedBytes().Set(pos, (oldValue & 0xFF) != (newValue & 0xFF));
        ModifiedBytes().Set(pos + 1, (oldValue >> 8) != (newValue >> 8));
    }
    const TVIDCell hex = FGeo.CellAt(pos, false);
    for (int32_t i = 0; i < 4; ++i) {
        Hooks().InvalidateCell(hex.Col + i, row);
    }
    Hooks().InvalidateCell(FGeo.CellAt(pos, true).Col, row);
    Changed();
}

void TVIDEditorCore::InternalInsertBuffer(const uint8_t* buffer, int32_t size, int32_t pos) {
    if (size <= 0) {
        return;
    }
    if (GetDataSize() == 0) {
        Data().SetPosition(0);
        ModifiedBytes().Clear();
    }
    const int32_t old = GetDataSize();
    Data().SetSize(int64_t{old} + size);
    if (pos < old) {
        Data().Move(pos, pos + size, old - pos);
    }
    std::memcpy(Data().Memory() + pos, buffer, static_cast<size_t>(size));
    ModifiedBytes().Insert(pos, size);
    CalcSizes();
}

void TVIDEditorCore::InsertBuffer(const uint8_t* buffer, int32_t size, int32_t pos,
                                  std::string_view desc, bool moveCursor) {
    if (pos < 0 || pos > GetDataSize() || size < 0) {
        throw EVIDarOdurir(kMsgOutOfBounds);
    }
    CheckGrowth(size);
    CreateUndo(ufKindInsertBuffer, pos, size, 0, desc);
    InternalInsertBuffer(buffer, size, pos);
    if (Hooks().Enabled() && size > 0) {
        const bool inChar = CaretInCharField();
        NewSelection(pos, pos + size - 1);
        if (moveCursor) {
            MoveCursor(FGeo.CellAt(pos + size - 1, inChar));
            SetSelection(pos, pos, pos + size - 1);
        }
        Hooks().InvalidateAll();
    }
    Changed();
}

void TVIDEditorCore::InternalAppendBuffer(const uint8_t* buffer, int32_t size) {
    InternalInsertBuffer(buffer, size, GetDataSize());
}

void TVIDEditorCore::AppendBuffer(const uint8_t* buffer, int32_t size, std::string_view desc,
                                  bool moveCursor) {
    if (buffer == nullptr || size <= 0) {
        return;
    }
    CheckGrowth(size);
    const int32_t old = GetDataSize();
    CreateUndo(ufKindAppendBuffer, old, size, 0, desc);
    InternalAppendBuffer(buffer, size);
    if (moveCursor) {
        MoveCursor(FGeo.CellAt(old, CaretInCharField()));
    }
    NewSelection(old, old + size - 1);
    Hooks().InvalidateAll();
    Changed();
}

void TVIDEditorCore::InternalDelete(int32_t start, int32_t end, int32_t col, int64_t row) {
    const int32_t size = GetDataSize();
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    if (end <= size - 1) {
        Data().Move(end, start, size - end);
    }
    Data().SetSize(size - (end - start));
    ModifiedBytes().Remove(start, end - start);
    const int32_t newSize = GetDataSize();
    const bool inChar = CaretInCharField();
    CalcSizes();
    const int32_t p = col >= 0 ? GetPositionAtCursor(col, row) : CursorPosition();
    if (newSize > 0 && p >= newSize) {
        SetCursorCell(FGeo.CellAt(LastCursorPosition(), inChar));
    } else if (col >= 0) {
        SetCursorCell({col, row});
    }
    if (newSize == 0) {
        SetCursorCell({inChar ? FGeo.FirstCharCol() : 2, 2});
    }
    ResetSelection(false);
    Hooks().InvalidateAll();
}

void TVIDEditorCore::DeleteSelection(std::string_view desc) {
    if (GetDataSize() <= 0) {
        throw EVIDarOdurir(kMsgCannotUndo);
    }
    TCurSel s = InternalGetCurSel();
    s.End = std::min(s.End, GetDataSize());
    if (s.Start >= s.End) {
        return;
    }
    CreateUndo(ufKindByteRemoved, s.Start, s.End - s.Start, 0, desc);
    InternalDelete(s.Start, s.End, s.Col, s.Row);
    Changed();
}

void TVIDEditorCore::InternalErase(bool keyWasBackspace, std::string_view desc) {
    const int32_t unit = FGeo.BytesPerUnit();
    const int32_t size = GetDataSize();
    int32_t p = CursorPosition() / unit * unit;
    const int32_t p0 = p;
    if (keyWasBackspace) {
        int32_t n = unit;
        if (GetInsertMode() && FSelAnchor == -1) {
            p = CursorPosition();
            if (p == size && size % unit != 0) {
                n = 1; // an incomplete last unit shrinks one byte at a time
            } else {
                p = p / unit * unit;
            }
        }
        if (p == 0) {
            return;
        }
        n = std::min(n, p);
        const TVIDCell cur = FCur;
        CreateUndo(ufKindByteRemoved, p - n, n, 0, desc);
        InternalDelete(p - n, p, cur.Col, cur.Row);
        if (p == p0) {
            Seek(p - n, 0);
        } else if (FGeo.GetLastCharCol() >= FCur.Col + 1) {
            MoveCursor(FCur.Col + 1, FCur.Row);
        }
        Changed();
    } else {
        if (p >= size) {
            return;
        }
        int32_t n = unit;
        while (p + n > size) {
            --n;
        }
        CreateUndo(ufKindByteRemoved, p, n, 0, desc);
        InternalDelete(p, p + n, FCur.Col, FCur.Row);
        Changed();
    }
}

int32_t TVIDEditorCore::Replace(const uint8_t* buffer, int32_t pos, int32_t oldCount,
                                int32_t newCount, std::string_view desc, bool moveCursor) {
    const int32_t size = GetDataSize();
    if (pos < 0 || pos > size || oldCount < 0 || newCount < 0) {
        throw EVIDarOdurir(kMsgOutOfBounds);
    }
    if (oldCount > size - pos) {
        if (oldCount == newCount) {
            newCount = size - pos;
        }
        oldCount = size - pos;
    }
    if (IsFileSizeFixed()) {
        oldCount = newCount = std::min(oldCount, newCount);
    }
    CheckGrowth(int64_t{newCount} - oldCount);
    const bool inChar = CaretInCharField();
    CreateUndo(ufKindReplace, pos, newCount, oldCount, desc);
    if (!moveCursor) {
        FUndo->AddSelection(pos, oldCount);
    }
    if (oldCount == newCount) {
        WriteBuffer(buffer, pos, newCount);
        ModifiedBytes().ClearRange(pos, newCount);
    } else {
        if (oldCount > 0) {
            InternalDelete(pos, pos + oldCount, FCur.Col, FCur.Row);
        }
        if (newCount > 0) {
            InternalInsertBuffer(buffer, newCount, pos);
        }
    }
    if (moveCursor) {
        MoveCursor(FGeo.CellAt(pos, inChar));
    }
    Hooks().InvalidateAll();
    Changed();
    return newCount;
}

void TVIDEditorCore::ReplaceSelection(const uint8_t* buffer, int32_t size, std::string_view desc,
                                      bool moveCursor) {
    const bool inChar = CaretInCharField();
    if (FSelAnchor == -1) {
        InsertBuffer(buffer, size, GetSelStart(), desc, moveCursor);
        return;
    }
    const int32_t length = GetSelCount();
    if (IsFileSizeFixed()) {
        if (size > length) {
            size = length;
        } else if (size < length) {
            const int32_t start = std::min(GetSelStart(), GetSelEnd());
            SetSelection(start, start, start + size - 1);
        }
    }
    CheckGrowth(int64_t{size} - GetSelCount());
    CreateUndo(ufKindReplace, FSelStart, size, GetSelCount(), desc);
    const TCurSel s = InternalGetCurSel();
    InternalDelete(s.Start, s.End, s.Col, s.Row);
    InternalInsertBuffer(buffer, size, s.Start);
    if (moveCursor && size > 0) {
        MoveCursor(FGeo.CellAt(s.Start + size - 1, inChar));
        NewSelection(s.Start + size - 1, s.Start);
    }
    Hooks().InvalidateAll();
    Changed();
}

bool TVIDEditorCore::InternalInsertNibble(int32_t pos, bool highNibble) {
    const int32_t n = GetDataSize();
    if (n == 0 || pos < 0 || pos >= n) {
        return false;
    }
    CheckGrowth(1);
    TVIDBusyGuard busy(Hooks());
    const uint8_t b = Data().Memory()[pos];
    Data().SetSize(int64_t{n} + 1);
    uint8_t* d = Data().Memory();
    // Every half byte from pos on moves one place towards the end.
    d[n] = static_cast<uint8_t>(d[n - 1] << 4);
    ShiftNibblesRight(d + pos, n - pos);
    d[pos] = highNibble ? static_cast<uint8_t>(b >> 4) : static_cast<uint8_t>(b & 0xF0);
    return true;
}

bool TVIDEditorCore::InternalDeleteNibble(int32_t pos, bool highNibble) {
    const int32_t n = GetDataSize();
    if (n == 0 || pos < 0 || pos >= n) {
        return false;
    }
    TVIDBusyGuard busy(Hooks());
    uint8_t* d = Data().Memory();
    const uint8_t b = d[pos];
    // Every half byte after pos moves one place towards the start.
    ShiftNibblesLeft(d + pos, n - pos);
    if (!highNibble) {
        d[pos] = static_cast<uint8_t>((d[pos] & 0x0F) | (b & 0xF0));
    }
    return true;
}

bool TVIDEditorCore::InsertNibble(int32_t pos, bool highNibble, std::string_view desc) {
    if (GetDataSize() == 0) {
        ResetSelection(false);
        const uint8_t zero = 0;
        AppendBuffer(&zero, 1, {}, true);
        return true;
    }
    if (pos < 0 || pos >= GetDataSize()) {
        return false;
    }
    CheckGrowth(1);
    CreateUndo(ufKindNibbleInsert, pos, 0, 0, desc);
    ResetSelection(false);
    if (InternalInsertNibble(pos, highNibble)) {
        ModifiedBytes().CutAt(pos);
    }
    CalcSizes();
    Hooks().InvalidateAll();
    Changed();
    return true;
}

bool TVIDEditorCore::DeleteNibble(int32_t pos, bool highNibble, std::string_view desc) {
    if (pos < 0 || pos >= GetDataSize()) {
        return false;
    }
    CreateUndo(ufKindNibbleDelete, pos, 0, 0, desc);
    ResetSelection(false);
    if (InternalDeleteNibble(pos, highNibble)) {
        ModifiedBytes().CutAt(pos);
    }
    CalcSizes();
    Hooks().InvalidateAll();
    Changed();
    return true;
}

void TVIDEditorCore::InternalConvertRange(int32_t from, int32_t to, TVIDTranslationKind transFrom,
                                          TVIDTranslationKind transTo) {
    TVIDBusyGuard busy(Hooks());
    const int32_t count = to - from + 1;
    uint8_t* p = Data().Memory() + from;
    TranslateBufferToAnsi(transFrom, p, p, count);
    TranslateBufferFromAnsi(transTo, p, p, count);
}

void TVIDEditorCore::ConvertRange(int32_t from, int32_t to, TVIDTranslationKind transFrom,
                                  TVIDTranslationKind transTo, std::string_view desc) {
    if (to < from || transFrom == transTo || to >= GetDataSize() || from < 0) {
        return;
    }
    CreateUndo(ufKindConvert, from, to - from + 1, 0, desc);
    InternalConvertRange(from, to, transFrom, transTo);
    Hooks().InvalidateAll();
    Changed();
}

void TVIDEditorCore::SetDataSize(int32_t newSize) {
    const int32_t old = GetDataSize();
    if (newSize == old) {
        return;
    }
    FDoc.CheckNewDataSize(newSize);
    const int32_t cursor = CursorPosition();
    {
        // The gate sees a resizable document while this runs.
        const bool fixed = NoSizeChange;
        NoSizeChange = false;
        struct Restore {
            bool& flag;
            bool value;
            ~Restore() { flag = value; }
        } restore{NoSizeChange, fixed};
        if (newSize < old) {
            CreateUndo(ufKindByteRemoved, newSize, old - newSize, 0, {});
        } else {
            CreateUndo(ufKindAppendBuffer, old, newSize - old, 0, {});
        }
        FDoc.SetDataSize(newSize);
    }
    CalcSizes();
    if (GetDataSize() < cursor) {
        ResetSelection(false);
        if (GetDataSize() == 0 && !GetInsertMode()) {
            SetCursorCell({CaretInCharField() ? FGeo.FirstCharCol() : 2, 2});
        } else {
            SetCursorCell(FGeo.CellAt(LastCursorPosition(), CaretInCharField()));
        }
    }
}

std::vector<uint8_t> TVIDEditorCore::BufferFromFile(int32_t pos, int32_t& count) const {
    const int32_t size = GetDataSize();
    if (pos < 0 || pos >= size) {
        throw EVIDarOdurir("Invalid buffer from file argument");
    }
    if (count < 0 || int64_t{pos} + count > size) {
        count = size - pos;
    }
    std::vector<uint8_t> out(static_cast<size_t>(count));
    try {
        Data().ReadBufferAt(out.data(), pos, count);
    } catch (const EVIDarOdurir&) {
        count = 0;
        return {};
    }
    return out;
}

// ---------------------------------------------------------------- text forms

std::string TVIDEditorCore::GetAsText() const {
    return std::string(reinterpret_cast<const char*>(GetFastPointer()),
                       static_cast<size_t>(GetDataSize()));
}

void TVIDEditorCore::SetAsText(std::string_view text) {
    if (GetDataSize() > 0) {
        NewSelection(0, GetDataSize() - 1);
    }
    std::vector<uint8_t> copy(text.begin(), text.end());
    TranslateBufferFromAnsi(FTranslation, copy.data(), copy.data(),
                            static_cast<int32_t>(copy.size()));
    ReplaceSelection(copy.data(), static_cast<int32_t>(copy.size()), {}, true);
}

std::string TVIDEditorCore::GetAsHex() const {
    return ConvertBinToHex(GetFastPointer(), GetDataSize(), SwapNibbles);
}

void TVIDEditorCore::SetAsHex(std::string_view hex) {
    if (GetDataSize() > 0) {
        NewSelection(0, GetDataSize() - 1);
    }
    const std::vector<uint8_t> bytes = ConvertHexToBin(hex, SwapNibbles);
    ReplaceSelection(bytes.data(), static_cast<int32_t>(bytes.size()), {}, true);
}

std::string TVIDEditorCore::GetSelectionAsText() const {
    if (GetDataSize() <= 0 || GetSelCount() < 1) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(GetFastPointer() + FSelStart),
                       static_cast<size_t>(GetSelCount()));
}

void TVIDEditorCore::SetSelectionAsText(std::string_view text) {
    if (text.empty()) {
        return;
    }
    ReplaceSelection(reinterpret_cast<const uint8_t*>(text.data()),
                     static_cast<int32_t>(text.size()), {}, true);
}

std::string TVIDEditorCore::GetSelectionAsHex() const {
    if (GetDataSize() <= 0 || GetSelCount() < 1) {
        return {};
    }
    return ConvertBinToHex(GetFastPointer() + FSelStart, GetSelCount(), SwapNibbles);
}

void TVIDEditorCore::SetSelectionAsHex(std::string_view hex) {
    if (hex.empty()) {
        return;
    }
    const std::vector<uint8_t> bytes = ConvertHexToBin(hex, SwapNibbles);
    SetSelectionAsText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// ---------------------------------------------------------------- bookmarks

TVIDBookmark TVIDEditorCore::GetBookmark(int32_t index) const {
    CheckBookmarkIndex(index);
    return FBookmarks[static_cast<size_t>(index)];
}

void TVIDEditorCore::SetBookmarkVals(int32_t index, int32_t position, bool inCharField) {
    CheckBookmarkIndex(index);
    ToggleBookmark(FBookmarks[static_cast<size_t>(index)], position, inCharField);
    Hooks().InvalidateAll();
    BookmarkChanged();
}

bool TVIDEditorCore::GotoBookmark(int32_t index) {
    CheckBookmarkIndex(index);
    const TVIDBookmark b = FBookmarks[static_cast<size_t>(index)];
    if (b.Position < 0) {
        return false;
    }
    ResetSelection(true);
    const int32_t size = GetDataSize();
    if (b.Position >= size && !(b.Position == size && GetInsertMode())) {
        SetBookmarkVals(index, -1, false);
        return false;
    }
    MoveCursor(FGeo.CellAt(b.Position, b.InCharField));
    return true;
}

void TVIDEditorCore::AdjustBookmarks(int32_t from, int32_t offset) {
    if (AdjustBookmarkPositions(FBookmarks, from, offset, GetDataSize())) {
        BookmarkChanged();
    }
}

void TVIDEditorCore::BookmarkChanged() {
    if (OnBookmarkChanged) {
        OnBookmarkChanged();
    }
}

} // namespace vid

namespace vid {

// ---------------------------------------------------------------- undo link

TVIDEditState TVIDEditorCore::TUndoLink::State() const {
    const TVIDEditorCore& e = FCore;
    TVIDEditState s;
    s.CursorPos = e.GetCursorPos();
    s.InCharField = e.CaretInCharField();
    s.SecondDigit = e.FCur.Col != e.FGeo.CellAt(s.CursorPos, false).Col;
    s.InsertMode = e.FInsertMode;
    s.Unicode = e.UnicodeChars();
    s.BigEndian = e.UnicodeBigEndian();
    s.Modified = e.RawModified();
    s.Translation = e.FTranslation;
    s.BytesPerUnit = e.BytesPerUnit();
    return s;
}

void TVIDEditorCore::TUndoLink::RestoreState(const TVIDEditState& s) {
    TVIDEditorCore& e = FCore;
    e.RestoreSettings(s.Translation, s.Unicode, s.BigEndian, s.BytesPerUnit);
    e.SetInsertMode(s.InsertMode);
    TVIDCell cell = e.GetCursorAtPos(s.CursorPos, s.InCharField);
    if (!s.InCharField && e.GetDataSize() > 0 && s.SecondDigit) {
        ++cell.Col;
    }
    e.MoveCursor(cell);
    e.StoreModified(s.Modified);
}

void TVIDEditorCore::TUndoLink::ResizeData(int32_t size) {
    FCore.Data().SetSize(size);
    FCore.CalcSizes();
}

void TVIDEditorCore::TUndoLink::ReplaceData(const uint8_t* bytes, int32_t size) {
    FCore.Data().SetSize(size);
    if (size > 0) {
        std::memcpy(FCore.Data().Memory(), bytes, static_cast<size_t>(size));
    }
    FCore.CalcSizes();
}

} // namespace vid
