/*
 * Copies every colour of another set through the setters, so OnChange fires once for each colour
 * that differs and not at all when the sets already match.
 */
#include "hexeditor/vid_colors.h"

namespace korvane {

void TVIDColors::Assign(const TVIDColors& other) {
    SetBackground(other.Background());
    SetChangedText(other.ChangedText());
    SetCursorFrame(other.CursorFrame());
    SetNonFocusCursorFrame(other.NonFocusCursorFrame());
    SetOffset(other.Offset());
    SetOddColumn(other.OddColumn());
    SetEvenColumn(other.EvenColumn());
    SetChangedBackground(other.ChangedBackground());
    SetCurrentOffsetBackground(other.CurrentOffsetBackground());
    SetCurrentOffset(other.CurrentOffset());
    SetOffsetBackGround(other.OffsetBackGround());
    SetActiveFieldBackground(other.ActiveFieldBackground());
    SetGrid(other.Grid());
}

} // namespace korvane
