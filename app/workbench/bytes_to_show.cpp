/*
 * Copies a pane's four grouping values into a TBytesToShow through the core's getters, and writes
 * them back through its setters.
 */
#include "app/workbench/bytes_to_show.h"

namespace korvane {

TBytesToShow ReadBytesToShow(const vid::TVIDEditorCore& pane) {
    return {pane.BytesPerRow(), pane.BytesPerColumn(), pane.BytesPerBlock(), pane.BytesPerUnit()};
}

void ApplyBytesToShow(vid::TVIDEditorCore& pane, const TBytesToShow& value) {
    pane.SetBytesPerRow(value.BytesPerRow);
    pane.SetBytesPerColumn(value.BytesPerColumn);
    pane.SetBytesPerBlock(value.BytesPerBlock);
    pane.SetBytesPerUnit(value.BytesPerUnit);
}

} // namespace korvane
