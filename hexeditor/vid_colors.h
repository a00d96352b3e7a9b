// The editor's colour set with change notification; the colour numbers and
// their resolution through the palette come from the render layer.
#pragma once

#include "hexeditor/core/render/vid_color_set.h"
#include "hexeditor/render/vid_qt_colors.h"

#include <functional>

namespace korvane {

// The editor's thirteen colours. Every setter stores a changed value and
// calls the change notification (the editor repaints).
class TVIDColors {
public:
    std::function<void()> OnChange;

    // The values alone, for the cell looks.
    const vid::TVIDColorSet& Values() const { return F; }

    TColor Background() const { return F.Background; }
    void SetBackground(TColor c) { Set(F.Background, c); }
    TColor ChangedBackground() const { return F.ChangedBackground; }
    void SetChangedBackground(TColor c) { Set(F.ChangedBackground, c); }
    TColor ChangedText() const { return F.ChangedText; }
    void SetChangedText(TColor c) { Set(F.ChangedText, c); }
    TColor CursorFrame() const { return F.CursorFrame; }
    void SetCursorFrame(TColor c) { Set(F.CursorFrame, c); }
    TColor Offset() const { return F.Offset; }
    void SetOffset(TColor c) { Set(F.Offset, c); }
    TColor OddColumn() const { return F.OddColumn; }
    void SetOddColumn(TColor c) { Set(F.OddColumn, c); }
    TColor EvenColumn() const { return F.EvenColumn; }
    void SetEvenColumn(TColor c) { Set(F.EvenColumn, c); }
    TColor CurrentOffsetBackground() const { return F.CurrentOffsetBackground; }
    void SetCurrentOffsetBackground(TColor c) { Set(F.CurrentOffsetBackground, c); }
    TColor OffsetBackGround() const { return F.OffsetBackGround; }
    void SetOffsetBackGround(TColor c) { Set(F.OffsetBackGround, c); }
    TColor CurrentOffset() const { return F.CurrentOffset; }
    void SetCurrentOffset(TColor c) { Set(F.CurrentOffset, c); }
    TColor Grid() const { return F.Grid; }
    void SetGrid(TColor c) { Set(F.Grid, c); }
    TColor NonFocusCursorFrame() const { return F.NonFocusCursorFrame; }
    void SetNonFocusCursorFrame(TColor c) { Set(F.NonFocusCursorFrame, c); }
    TColor ActiveFieldBackground() const { return F.ActiveFieldBackground; }
    void SetActiveFieldBackground(TColor c) { Set(F.ActiveFieldBackground, c); }

    // Copies another set through the setters, in the stored order.
    void Assign(const TVIDColors& other);

private:
    void Set(TColor& field, TColor value) {
        if (field != value) {
            field = value;
            if (OnChange) {
                OnChange();
            }
        }
    }

    vid::TVIDColorSet F;
};

} // namespace korvane
