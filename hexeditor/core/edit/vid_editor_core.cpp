/*
 * Holds the document, layout, offsets, find, bookmarks and undo storage behind one editor, and
 * keeps them consistent. Each layout setter validates, stores into the geometry, calls
 * LayoutChanged, then asks the view for new sizes and a full repaint; SetBytesPerRow also restores
 * the cursor cell and selection afterwards. Mode setters keep insert mode out of fixed-size
 * documents. Every undo record passes CanCreateUndo inside CreateUndo, which raises when refused
 * and marks the document modified. Find and offset text defer to user handlers when set.
 */
#include "hexeditor/core/edit/vid_editor_core.h"

#include "hexeditor/core/bytes/vid_errors.h"
#include "hexeditor/core/edit/vid_editor_undo_link.h"
#include "hexeditor/core/text/vid_unicode_mode.h"

#include <algorithm>

namespace vid {

namespace {

constexpr const char* kMsgCannotUndo = "Cannot update undo storage";

} // namespace

TVIDEditorCore::TVIDEditorCore(TVIDViewHooks* hooks)
    : FDoc(hooks, this), FillByte(FDoc.FillByte), NoSizeChange(FDoc.NoSizeChange),
      OnProgress(FDoc.OnProgress), OnChange(FDoc.OnChange),
      OnConfirmOverwriteChanged(FDoc.OnConfirmOverwriteChanged), FindProgress(FFind.Progress),
      FUndoLink(std::make_unique<TUndoLink>(*this)),
      FUndo(std::make_unique<TVIDUndoStorage>(*FUndoLink)) {
    // Offsets are measured by formatting a position through GetOffsetString.
    FOffsets.SetMeasuredText([this](uint32_t position) { return GetOffsetString(position); });
    SetOffsetDisplayWidth();
}

TVIDEditorCore::~TVIDEditorCore() = default;

// ---------------------------------------------------------------- layout

void TVIDEditorCore::DataSizeChanged() {
    // The row count depends on the mode too: insert mode can add a row when the size fills whole
    // rows.
    FRowCount = FGeo.RowCount(GetDataSize(), GetInsertMode());
    SetOffsetDisplayWidth();
}

void TVIDEditorCore::SetBytesPerRow(int32_t value) {
    FGeo.CheckBytesPerRow(value);
    if (value == FGeo.BytesPerRow()) {
        return;
    }
    // Saved before the layout changes, since positions map to new cells afterwards.
    const int32_t anchor = SelAnchor(), start = SelLower(), end = SelUpper();
    int32_t p = CursorPosition();
    const bool inChar = CaretInCharField();
    // True when the cursor sits on the byte's second hex cell, so the same digit is restored after
    // the re-layout.
    const bool second = !inChar && Cursor().Col != FGeo.CellAt(p, false).Col;
    FGeo.StoreBytesPerRow(value);
    CalcSizes();
    LayoutChanged();
    if (p >= GetDataSize()) {
        // A cursor at the end (insert mode) is pulled back to the last byte.
        p = GetDataSize() - 1;
    }
    TVIDCell cell = FGeo.CellAt(p, inChar);
    if (second) {
        ++cell.Col;
    }
    SetCursorCell(cell);
    // The stored selection is put back through SetSelection, which clamps it.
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
    // A selection that no longer fills whole units is dropped: 6 bytes selected with unit 4.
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
    // No check and no LayoutChanged; only a size notice.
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
        // Unicode characters take two bytes, so rows, columns and the data size must all be even;
        // the translation is forced to as-is.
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
    // The character field narrows, so a cursor past its last cell is pulled back onto it.
    if (Cursor().Col > FGeo.GetLastCharCol()) {
        SetCursorCell({FGeo.GetLastCharCol(), Cursor().Row});
    }
    Hooks().InvalidateAll();
}

void TVIDEditorCore::SetUnicodeBigEndian(bool value) {
    // Stored in any mode; repaint only matters when Unicode characters are shown.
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
    // Stores without the setters' checks or repaints; a unit other than 1, 2, 4 or 8 keeps the
    // current one, and the layout is recomputed only when the mode or unit differs.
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

// ---------------------------------------------------------------- offsets and ruler

TVIDOffsetTexts::TTextFn TVIDEditorCore::OffsetHandler() {
    // With no handler an empty function is passed on.
    if (!OnGetOffsetText) {
        return {};
    }
    return [this](int64_t number, std::string& text) { OnGetOffsetText(*this, number, text); };
}

void TVIDEditorCore::SetOffsetFormat(const std::string& format) {
    // Repaints only when SetFormat reports true.
    if (FOffsets.SetFormat(format, FRowCount, OffsetHandler())) {
        Hooks().SizesChanged();
        Hooks().InvalidateAll();
    }
}

void TVIDEditorCore::UpdateGetOffsetText() {
    SetOffsetDisplayWidth();
    Hooks().SizesChanged();
    Hooks().InvalidateAll();
}

void TVIDEditorCore::SetHexLowerCase(bool value) {
    if (FOffsets.SetLowerCase(value)) {
        Hooks().InvalidateAll();
    }
}

void TVIDEditorCore::SetRulerNumberBase(int32_t value) {
    // The ruler is repainted only when shown.
    if (FOffsets.SetRulerBase(value) && ShowRuler) {
        Hooks().InvalidateAll();
    }
}

// ---------------------------------------------------------------- find

int32_t TVIDEditorCore::Find(const uint8_t* pattern, int32_t patLength, int32_t searchFrom,
                             int32_t searchUntil, bool ignoreCase) {
    if (OnFind) {
        // Starts at -1, so a handler that leaves it alone reports not found; the handler replaces
        // the built-in search entirely.
        int32_t found = -1;
        OnFind(*this, pattern, patLength, searchFrom, searchUntil, ignoreCase, '\0', found);
        return found;
    }
    return FFind.Search(pattern, patLength, searchFrom, searchUntil, ignoreCase, std::nullopt);
}

int32_t TVIDEditorCore::FindWithWildcard(const uint8_t* pattern, int32_t patLength,
                                         int32_t searchFrom, int32_t searchUntil, bool ignoreCase,
                                         char wildcard) {
    if (OnWildcardFind) {
        int32_t found = -1;
        OnWildcardFind(*this, pattern, patLength, searchFrom, searchUntil, ignoreCase, wildcard,
                       found);
        return found;
    }
    return FFind.Search(pattern, patLength, searchFrom, searchUntil, ignoreCase,
                        static_cast<uint8_t>(wildcard));
}

// ---------------------------------------------------------------- modes

void TVIDEditorCore::SetInsertMode(bool value) {
    // A request while insert mode is not possible is ignored without error.
    if (value == FInsertMode || !IsInsertModePossible()) {
        return;
    }
    FInsertMode = value;
    const int32_t size = GetDataSize();
    if (size >= 1) {
        CalcSizes(); // one row more or less when the size fills whole rows
        // Leaving insert mode with the cursor at the end and the size filling whole rows: 16 per
        // row, size 32, cursor 32 moves the selection start to 31. The change map is cleared on
        // every switch.
        if (!value && size % FGeo.BytesPerRow() == 0 && CursorPosition() >= size) {
            SetSelStart(size - 1);
        }
        ModifiedBytes().Clear();
        Hooks().InvalidateAll();
    }
}

void TVIDEditorCore::SetAllowInsertMode(bool value) {
    // Insert mode is left before it is forbidden.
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
    // A fixed size rules out insert mode, so it is left first.
    if (value) {
        SetInsertMode(false);
    }
    NoSizeChange = value;
    CalcSizes();
}

int TVIDEditorCore::GetCurrentValue() const {
    const int32_t p = CursorPosition();
    // -1 when the cursor is off the data, as at the end in insert mode.
    return p < 0 || p >= GetDataSize() ? -1 : GetDataAt(p);
}

// ---------------------------------------------------------------- undo gate

bool TVIDEditorCore::CanCreateUndo(TVIDUndoFlag kind, int32_t count, int32_t replCount) {
    // Empty data allows only inserts, appends and whole-data records.
    bool allowed = GetDataSize() > 0 || kind == ufKindInsertBuffer || kind == ufKindAppendBuffer ||
                   kind == ufKindAllData;
    // A fixed size refuses every kind that changes the size; a replacement passes only with equal
    // counts, which Replace arranges by trimming.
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
    // A combined record refused above still passes when it joins no more records than the storage
    // holds.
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
    // The record is made only when the update count is zero, but the document is marked modified
    // either way.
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
    // A negative position means unset.
    if (b.Position < 0) {
        return false;
    }
    // The selection is dropped even if the bookmark proves stale.
    ResetSelection(true);
    const int32_t size = GetDataSize();
    // A bookmark at the size is valid only in insert mode; past the data it is cleared: bookmark
    // 100 after cutting to 80.
    if (b.Position >= size && !(b.Position == size && GetInsertMode())) {
        SetBookmarkVals(index, -1, false);
        return false;
    }
    MoveCursor(FGeo.CellAt(b.Position, b.InCharField));
    return true;
}

void TVIDEditorCore::AdjustBookmarks(int32_t from, int32_t offset) {
    // Notifies only when a position actually moved.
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
