// The hex editor's core: a façade over the parts it holds (the document, the
// layout, the offset and ruler texts, the search, the cursor and selection,
// the editing primitives, the undo storage), forwarding its long-standing
// names to them, plus the modes, the undo gate and the bookmarks. The parts
// reach the core back only through narrow interfaces (TVIDDocumentOwner,
// TVIDCursorHost, TVIDEditingHost, TVIDUndoHost) or through what it hands
// them per call.
//
// The editor controls own one of these (they do not derive from it) and attach
// themselves through TVIDViewHooks; everything here runs without a display.
// Each editing operation first records undo (CreateUndo), then changes the
// bytes through an Internal... primitive that records nothing (and that undo
// and redo replay), then updates the change map, cursor and selection, and
// reports the change.
#pragma once

#include "hexeditor/core/bytes/vid_document.h"
#include "hexeditor/core/edit/vid_bookmarks.h"
#include "hexeditor/core/edit/vid_cursor_selection.h"
#include "hexeditor/core/edit/vid_editing.h"
#include "hexeditor/core/edit/vid_editor_find.h"
#include "hexeditor/core/edit/vid_move_intent.h"
#include "hexeditor/core/edit/vid_offset_texts.h"
#include "hexeditor/core/edit/vid_undo_storage.h"
#include "hexeditor/core/layout/vid_geometry.h"
#include "hexeditor/core/text/vid_offset_format.h"
#include "hexeditor/core/text/vid_translation.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vid {

class TVIDEditorCore : private TVIDDocumentOwner, private TVIDCursorHost, private TVIDEditingHost {
    // First, so that the references to their fields below bind to live objects.
    TVIDDocument FDoc;
    TVIDEditorFind FFind{FDoc};

public:
    explicit TVIDEditorCore(TVIDViewHooks* hooks = nullptr);
    ~TVIDEditorCore() override;
    TVIDEditorCore(const TVIDEditorCore&) = delete;
    TVIDEditorCore& operator=(const TVIDEditorCore&) = delete;

    // --- the document (see TVIDDocument) ---
    TVIDDocument& Document() { return FDoc; }
    const TVIDDocument& Document() const { return FDoc; }
    int32_t GetDataSize() const { return FDoc.GetDataSize(); }
    uint8_t GetDataAt(int32_t pos) const { return FDoc.GetDataAt(pos); }
    void SetDataAt(int32_t pos, uint8_t value) { FDoc.SetDataAt(pos, value); }
    void ReadBuffer(void* buffer, int32_t pos, int32_t count) const {
        FDoc.ReadBuffer(buffer, pos, count);
    }
    // Overridable: the extended core marks the document modified.
    virtual void WriteBuffer(const void* buffer, int32_t pos, int32_t count) {
        FDoc.WriteBuffer(buffer, pos, count);
    }
    const uint8_t* GetFastPointer() const { return FDoc.GetFastPointer(); }
    TVIDMemoryStream& Data() { return FDoc.Data(); }
    const TVIDMemoryStream& Data() const { return FDoc.Data(); }
    bool IsFileSizeFixed() const { return FDoc.IsFileSizeFixed(); }
    bool GetModified() const { return FDoc.GetModified(); }
    void SetModified(bool value) { FDoc.SetModified(value); }
    bool RawModified() const { return FDoc.RawModified(); }
    void StoreModified(bool value) { FDoc.StoreModified(value); }
    TVIDChangeMap& ModifiedBytes() { return FDoc.ModifiedBytes(); }
    const TVIDChangeMap& ModifiedBytes() const { return FDoc.ModifiedBytes(); }
    const std::string& FileName() const { return FDoc.FileName(); }
    bool HasFile() const { return FDoc.HasFile(); }
    bool ReadOnlyFile() const { return FDoc.ReadOnlyFile(); }
    void SetReadOnlyFile(bool value) { FDoc.SetReadOnlyFile(value); }
    const std::string& ProcessingFileName() const { return FDoc.ProcessingFileName(); }
    bool FileChangedOnDisk() const { return FDoc.FileChangedOnDisk(); }
    void LoadFromFile(const std::string& fileName) { FDoc.LoadFromFile(fileName); }
    void LoadFromStream(TVIDStream& stream) { FDoc.LoadFromStream(stream); }
    void SaveToFile(const std::string& fileName, bool unModify) {
        FDoc.SaveToFile(fileName, unModify);
    }
    void SaveToStream(TVIDStream& stream) { FDoc.SaveToStream(stream); }
    void SaveRangeToStream(TVIDStream& stream, int32_t pos, int32_t count) {
        FDoc.SaveRangeToStream(stream, pos, count);
    }
    void CreateEmptyFile(const std::string& name) { FDoc.CreateEmptyFile(name); }
    void FreeStorage(bool undo) { FDoc.FreeStorage(undo); }
    // The document's fields, under their old names.
    uint8_t& FillByte;
    bool& NoSizeChange;
    TVIDProgressEvent& OnProgress;
    std::function<void()>& OnChange;
    std::function<bool(const std::string& fileName)>& OnConfirmOverwriteChanged;

    // --- layout ---
    const TVIDGeometry& Geometry() const { return FGeo; }
    int32_t BytesPerRow() const { return FGeo.BytesPerRow(); }
    void SetBytesPerRow(int32_t value);
    int32_t BytesPerColumn() const { return FGeo.BytesPerColumn(); }
    void SetBytesPerColumn(int32_t value);
    int32_t BytesPerUnit() const { return FGeo.BytesPerUnit(); }
    void SetBytesPerUnit(int32_t value);
    int32_t RulerBytesPerUnit() const { return FGeo.RulerBytesPerUnit(); }
    void SetRulerBytesPerUnit(int32_t value);
    int32_t BytesPerBlock() const { return FGeo.BytesPerBlock(); }
    void SetBytesPerBlock(int32_t value);
    bool UnicodeChars() const { return FGeo.UnicodeChars(); }
    void SetUnicodeChars(bool value);
    bool UnicodeBigEndian() const { return FGeo.UnicodeBigEndian(); }
    void SetUnicodeBigEndian(bool value);
    TVIDTranslationKind Translation() const { return FTranslation; }
    void SetTranslation(TVIDTranslationKind value);
    // Characters drawn as MaskChar instead of themselves; NUL masks nothing.
    uint8_t MaskChar() const { return FMaskChar; }
    void SetMaskChar(uint8_t value);
    const TVIDCharSet& MaskedChars() const { return FMaskedChars; }
    void SetMaskedChars(const TVIDCharSet& value);
    int64_t RowCount() const { return FRowCount; }
    int32_t ColCount() const { return FGeo.CalcColCount(); }

    // --- offsets and ruler (TVIDOffsetTexts) ---
    const std::string& OffsetFormat() const { return FOffsets.Format().Format; }
    // Parses and applies a format; on error the previous one stays in force.
    void SetOffsetFormat(const std::string& format);
    void GenerateOffsetFormat(const std::string& format) { FOffsets.Generate(format); }
    const TVIDOffsetFormat& OffsetFormatRecord() const { return FOffsets.Format(); }
    virtual std::string GetOffsetString(uint32_t position) {
        return FOffsets.OffsetText(position, OffsetHandler());
    }
    virtual std::string GetAnyOffsetString(uint32_t position) {
        return FOffsets.AnyOffsetText(position, OffsetHandler());
    }
    // Replaces the built-in offset texts when assigned.
    std::function<void(TVIDEditorCore& sender, int64_t number, std::string& offsetText)>
        OnGetOffsetText;
    // True while OnGetOffsetText is asked only to measure column 0.
    bool OffsetWidthQuery() const { return FOffsets.Measuring(); }
    // Recomputes MinWidth (with offCalcWidth) and the length of column 0's text.
    void SetOffsetDisplayWidth() { FOffsets.Measure(FRowCount, OffsetHandler()); }
    void UpdateGetOffsetText();
    // Characters of column 0's text used for its width (the offset text + 1).
    int32_t OffsetDisplayLength() const { return FOffsets.DisplayLength(); }
    bool HexLowerCase() const { return FOffsets.LowerCase(); }
    void SetHexLowerCase(bool value);
    // "0123456789ABCDEF" or its lower case.
    const char* HexDigits() const { return FOffsets.HexDigits(); }
    int32_t RulerNumberBase() const { return FOffsets.RulerBase(); }
    void SetRulerNumberBase(int32_t value);
    bool ShowRuler = false;
    const std::string& HexRulerText() const { return FOffsets.HexRuler(); }
    const std::string& CharRulerText() const { return FOffsets.CharRuler(); }
    void SetRulerString() { FOffsets.BuildRulers(); }

    // --- find (TVIDEditorFind) ---
    using TVIDFindEvent = std::function<void(
        TVIDEditorCore& sender, const uint8_t* pattern, int32_t patLength, int32_t searchFrom,
        int32_t searchUntil, bool ignoreCase, char wildcard, int32_t& foundPos)>;
    // Replace the built-in search when assigned.
    TVIDFindEvent OnFind;
    TVIDFindEvent OnWildcardFind;
    bool& FindProgress;
    void SetFindProgress(bool value) { FindProgress = value; }
    // The byte pattern of a search text in the current character mode; rebuilds
    // the exact and case tables.
    std::string PrepareFindReplaceData(std::string_view text, bool ignoreCase, bool isText) {
        return FFind.Prepare(text, ignoreCase, isText, FTranslation, UnicodeChars(),
                             UnicodeBigEndian());
    }
    int32_t Find(const uint8_t* pattern, int32_t patLength, int32_t searchFrom, int32_t searchUntil,
                 bool ignoreCase);
    int32_t FindWithWildcard(const uint8_t* pattern, int32_t patLength, int32_t searchFrom,
                             int32_t searchUntil, bool ignoreCase, char wildcard);

    // --- cell mapping (TVIDCursorSelection) ---
    // Position of a cell; remembers the cell's field for GetInCharField.
    int32_t GetPosAtCursor(int32_t col, int64_t row) { return FCursor.GetPosAtCursor(col, row); }
    int32_t GetPositionAtCursor(int32_t col, int64_t row) const {
        return FCursor.GetPositionAtCursor(col, row);
    }
    TVIDCell GetCursorAtPos(int32_t pos, bool inCharField) const {
        return FGeo.CellAt(pos, inCharField);
    }
    int64_t GetRow(int32_t pos) const { return FGeo.GetRow(pos); }
    int32_t GetOtherFieldCol(int32_t col) { return FCursor.GetOtherFieldCol(col); }
    int32_t GetOtherFieldColCheck(int32_t col) const { return FGeo.OtherFieldCol(col); }
    bool GetIsCharFieldCol(int32_t col) const { return FGeo.GetIsCharFieldCol(col); }
    bool GetInCharField() { return FCursor.GetInCharField(); }

    // --- cursor (TVIDCursorSelection) ---
    TVIDCell Cursor() const { return FCursor.Cursor(); }
    bool CaretInCharField() const { return FCursor.CaretInCharField(); }
    // The grid's move of the current cell: admission, then selection
    // extension. A plain move (no intent) ends a selection in progress.
    void MoveCursor(int32_t col, int64_t row, TVIDMoveIntent intent = {}) {
        FCursor.MoveCursor(col, row, intent);
    }
    void MoveCursor(TVIDCell cell, TVIDMoveIntent intent = {}) { FCursor.MoveCursor(cell, intent); }
    // Whether a cell may become current; may move the cursor elsewhere instead.
    bool CheckSelectCell(int32_t col, int64_t row, TVIDMoveIntent intent = {}) {
        return FCursor.CheckSelectCell(col, row, intent);
    }
    bool Selecting() const { return FCursor.Selecting(); }
    void SetSelecting(bool value) { FCursor.SetSelecting(value); }

    // --- modes ---
    bool InsertModeFlag() const { return FInsertMode; }
    bool GetInsertMode() const { return FInsertMode && IsInsertModePossible(); }
    void SetInsertMode(bool value);
    bool AllowInsertMode() const { return FAllowInsertMode; }
    void SetAllowInsertMode(bool value);
    bool ReadOnlyView = false;
    bool IsInsertModePossible() const {
        return !IsFileSizeFixed() && FAllowInsertMode && !ReadOnlyView;
    }
    void SetFixedFileSize(bool value);
    bool SwapNibbles = false;

    // --- selection (TVIDCursorSelection) ---
    int32_t SelAnchor() const { return FCursor.SelAnchor(); }
    int32_t SelLower() const { return FCursor.SelLower(); }
    int32_t SelUpper() const { return FCursor.SelUpper(); }
    bool HasSelection() const { return FCursor.HasSelection(); }
    void SetSelection(int32_t anchor, int32_t start, int32_t end) {
        FCursor.SetSelection(anchor, start, end);
    }
    int32_t GetSelStart() { return FCursor.GetSelStart(); }
    int32_t GetSelEnd() { return FCursor.GetSelEnd(); }
    int32_t GetSelCount() const { return FCursor.GetSelCount(); }
    void SetSelStart(int32_t pos) { FCursor.SetSelStart(pos); }
    void SetSelEnd(int32_t pos) { FCursor.SetSelEnd(pos); }
    void Select(int32_t fromCol, int64_t fromRow, int32_t toCol, int64_t toRow) {
        FCursor.Select(fromCol, fromRow, toCol, toRow);
    }
    void NewSelection(int32_t anchor, int32_t otherEnd) { FCursor.NewSelection(anchor, otherEnd); }
    void ResetSelection(bool repaint) { FCursor.ResetSelection(repaint); }
    void SelectAll() { FCursor.SelectAll(); }
    void RedrawPos(int32_t from, int32_t to) { FCursor.RedrawPos(from, to); }
    using TCurSel = TVIDCurSel;
    TCurSel InternalGetCurSel() { return FCursor.InternalGetCurSel(); }
    void CheckUnit(int32_t& pos) const { FCursor.CheckUnit(pos); }
    void CheckSelectUnit(int32_t& a, int32_t& b) const { FCursor.CheckSelectUnit(a, b); }
    int32_t GetCursorPos() const { return FCursor.GetCursorPos(); }
    int GetCurrentValue() const;
    void SetInCharField(bool value) { FCursor.SetInCharField(value); }
    int32_t Seek(int32_t offset, int origin) { return FCursor.Seek(offset, origin); }
    void SeekToEOF() { FCursor.SeekToEOF(); }
    // The last position the cursor may take: size in insert mode, else size - 1.
    int32_t LastCursorPosition() const { return FCursor.LastCursorPosition(); }

    // --- change map (TVIDEditing) ---
    bool HasChanged(int32_t pos) const { return FEditing.HasChanged(pos); }
    void SetChanged(int32_t pos, bool value) { FEditing.SetChanged(pos, value); }

    // --- editing primitives (TVIDEditing); col is not used ---
    void IntChangeByte(uint8_t oldValue, uint8_t newValue, int32_t pos, int32_t /*col*/,
                       int64_t row, std::string_view desc = {}) {
        FEditing.IntChangeByte(oldValue, newValue, pos, row, desc);
    }
    void IntChangeWideChar(uint16_t oldValue, uint16_t newValue, int32_t pos, int32_t /*col*/,
                           int64_t row, std::string_view desc = {}) {
        FEditing.IntChangeWideChar(oldValue, newValue, pos, row, desc);
    }
    void InsertBuffer(const uint8_t* buffer, int32_t size, int32_t pos, std::string_view desc = {},
                      bool moveCursor = true) {
        FEditing.InsertBuffer(buffer, size, pos, desc, moveCursor);
    }
    void AppendBuffer(const uint8_t* buffer, int32_t size, std::string_view desc = {},
                      bool moveCursor = true) {
        FEditing.AppendBuffer(buffer, size, desc, moveCursor);
    }
    void ReplaceSelection(const uint8_t* buffer, int32_t size, std::string_view desc = {},
                          bool moveCursor = true) {
        FEditing.ReplaceSelection(buffer, size, desc, moveCursor);
    }
    int32_t Replace(const uint8_t* buffer, int32_t pos, int32_t oldCount, int32_t newCount,
                    std::string_view desc = {}, bool moveCursor = true) {
        return FEditing.Replace(buffer, pos, oldCount, newCount, desc, moveCursor);
    }
    void DeleteSelection(std::string_view desc = {}) { FEditing.DeleteSelection(desc); }
    void InternalErase(bool keyWasBackspace, std::string_view desc = {}) {
        FEditing.InternalErase(keyWasBackspace, desc);
    }
    bool InsertNibble(int32_t pos, bool highNibble, std::string_view desc = {}) {
        return FEditing.InsertNibble(pos, highNibble, desc);
    }
    bool DeleteNibble(int32_t pos, bool highNibble, std::string_view desc = {}) {
        return FEditing.DeleteNibble(pos, highNibble, desc);
    }
    void ConvertRange(int32_t from, int32_t to, TVIDTranslationKind transFrom,
                      TVIDTranslationKind transTo, std::string_view desc = {}) {
        FEditing.ConvertRange(from, to, transFrom, transTo, desc);
    }
    // Resizing records undo; new bytes take FillByte.
    void SetDataSize(int32_t newSize) { FEditing.SetDataSize(newSize); }
    // A copy of up to count bytes from pos; count receives what was copied.
    std::vector<uint8_t> BufferFromFile(int32_t pos, int32_t& count) const {
        return FEditing.BufferFromFile(pos, count);
    }

    // --- whole document and selection as text ---
    std::string GetAsText() const;
    void SetAsText(std::string_view text);
    std::string GetAsHex() const;
    void SetAsHex(std::string_view hex);
    std::string GetSelectionAsText() const;
    void SetSelectionAsText(std::string_view text);
    std::string GetSelectionAsHex() const;
    void SetSelectionAsHex(std::string_view hex);

    // --- internal byte changes, replayed by undo and redo (TVIDEditing) ---
    void InternalInsertBuffer(const uint8_t* buffer, int32_t size, int32_t pos) {
        FEditing.InternalInsertBuffer(buffer, size, pos);
    }
    void InternalAppendBuffer(const uint8_t* buffer, int32_t size) {
        FEditing.InternalAppendBuffer(buffer, size);
    }
    void InternalDelete(int32_t start, int32_t end, int32_t col, int64_t row) {
        FEditing.InternalDelete(start, end, col, row);
    }
    bool InternalInsertNibble(int32_t pos, bool highNibble) {
        return FEditing.InternalInsertNibble(pos, highNibble);
    }
    bool InternalDeleteNibble(int32_t pos, bool highNibble) {
        return FEditing.InternalDeleteNibble(pos, highNibble);
    }
    void InternalConvertRange(int32_t from, int32_t to, TVIDTranslationKind transFrom,
                              TVIDTranslationKind transTo) {
        FEditing.InternalConvertRange(from, to, transFrom, transTo);
    }
    void MoveFileMem(int32_t from, int32_t to, int32_t count) {
        Data().Move(from, to, count);
        FDoc.NoteDataChange(TVIDDataChangeKind::dcOverwrite, to, count);
    }

    // --- undo ---
    TVIDUndoStorage& UndoStorage() { return *FUndo; }
    const TVIDUndoStorage& UndoStorage() const { return *FUndo; }
    int32_t MaxUndo() const { return FUndo->MaxUndo; }
    void SetMaxUndo(int32_t value) { FUndo->MaxUndo = value; }
    void Undo() { FUndo->Undo(); }
    bool Redo() { return FUndo->Redo(); }
    bool GetCanUndo() const { return FUndo->CanUndo(); }
    bool GetCanRedo() const { return FUndo->CanRedo(); }
    virtual int32_t UndoBeginUpdate() { return FUndo->BeginUpdate(); }
    virtual int32_t UndoEndUpdate() { return FUndo->EndUpdate(); }
    std::string GetUndoDescription() const;
    void ResetUndo() { FUndo->Reset(true); }
    void CombineUndo(int32_t count, std::string_view desc);
    void AddSelectionUndo(int32_t pos, int32_t count);
    // The undo gate: whether an edit of this kind may be recorded.
    virtual bool CanCreateUndo(TVIDUndoFlag kind, int32_t count, int32_t replCount);
    // Gate and record; raises "Cannot update undo storage" when refused.
    void CreateUndo(TVIDUndoFlag kind, int32_t pos, int32_t count, int32_t replCount,
                    std::string_view desc);

    // --- bookmarks ---
    TVIDBookmark GetBookmark(int32_t index) const;
    void SetBookmark(int32_t index, const TVIDBookmark& bookmark) {
        SetBookmarkVals(index, bookmark.Position, bookmark.InCharField);
    }
    void SetBookmarkVals(int32_t index, int32_t position, bool inCharField);
    bool GotoBookmark(int32_t index);
    void AdjustBookmarks(int32_t from, int32_t offset);
    const TVIDBookmarks& Bookmarks() const { return FBookmarks; }
    void SetAllBookmarks(const TVIDBookmarks& bookmarks) { FBookmarks = bookmarks; }
    std::function<void()> OnBookmarkChanged;
    virtual void BookmarkChanged();

protected:
    // Recounts rows and the offset column, then the document tells the view.
    void CalcSizes() { FDoc.CalcSizes(); }
    void Changed() { FDoc.Changed(); }
    TVIDViewHooks& Hooks() { return FDoc.Hooks(); }
    // Saving over the current file, after the document refused a read-only one.
    void PrepareOverwriteDiskFile() override {}
    std::string MakeBackup(const std::string& /*target*/) override { return {}; }

private:
    // The document's calls back.
    void DataSizeChanged() override;
    void ResetCursor() override { FCursor.ResetCursor(); }
    void ResetUndoStorage() override { FUndo->Reset(true); }
    int32_t UndoUpdateCount() const override { return FUndo->UpdateCount(); }

    // The core as the undo storage sees it.
    class TUndoLink;

    // Stores the settings an undo record carries, without the checks of the
    // setters: they held together when the record was made.
    void RestoreSettings(TVIDTranslationKind translation, bool unicode, bool bigEndian,
                         int32_t bytesPerUnit);
    // Layout changes reach the offset divisor and the ruler texts.
    void LayoutChanged() { FOffsets.LayoutChanged(FRowCount, OffsetHandler()); }
    // OnGetOffsetText with this core as its sender; empty while unassigned.
    TVIDOffsetTexts::TTextFn OffsetHandler();
    void SetCursorCell(TVIDCell cell) { FCursor.SetCursorCell(cell); }
    int32_t CursorPosition() const { return FCursor.CursorPosition(); } // unclamped

    // The core as its cursor and selection see it.
    int32_t DataSize() const override { return GetDataSize(); }
    bool InsertMode() const override { return GetInsertMode(); }
    int64_t GridRows() const override { return FRowCount; }
    TVIDViewHooks& View() override { return Hooks(); }

    // The core as its editing primitives see it (InsertMode above serves both).
    void OverwriteBytes(const void* buffer, int32_t pos, int32_t count) override {
        WriteBuffer(buffer, pos, count);
    }
    void RecordUndo(TVIDUndoFlag kind, int32_t pos, int32_t count, int32_t replCount,
                    std::string_view desc) override {
        CreateUndo(kind, pos, count, replCount, desc);
    }
    void RecordSelection(int32_t pos, int32_t count) override { FUndo->AddSelection(pos, count); }

    TVIDGeometry FGeo;
    TVIDOffsetTexts FOffsets{FGeo};
    TVIDTranslationKind FTranslation = TVIDTranslationKind::tkAsIs;
    uint8_t FMaskChar = kDefaultMaskChar;
    TVIDCharSet FMaskedChars = kDefaultMaskedChars;
    int64_t FRowCount = 3;
    bool FInsertMode = false;
    bool FAllowInsertMode = true;
    TVIDCursorSelection FCursor{FGeo, *this};
    TVIDEditing FEditing{FDoc, FGeo, FCursor, *this};
    TVIDBookmarks FBookmarks;
    std::unique_ptr<TUndoLink> FUndoLink;
    std::unique_ptr<TVIDUndoStorage> FUndo;
};

} // namespace vid
