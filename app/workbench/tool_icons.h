// Tool bar icons: the desktop theme's when it has them, else small drawings
// of our own, so the tool bar fits the window's design width everywhere.
#pragma once

#include <QIcon>
#include <QString>

namespace korvane {

enum class TToolIcon {
    tiNew,
    tiOpen1,
    tiOpen2,
    tiSave,
    tiUndo,
    tiCut,
    tiCopy,
    tiPaste,
    tiFirst,
    tiPrevious,
    tiNext,
    tiLast,
    tiSearch
};

QIcon ToolIcon(TToolIcon kind);

} // namespace korvane
