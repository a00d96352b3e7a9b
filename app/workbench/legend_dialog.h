// The Legend dialog: four colour swatches, one per comparison colour, each
// opening the colour dialog when clicked. It edits TCompareColors only; the
// workbench stores a chosen colour and applies it to the panes.
#pragma once

#include "app/workbench/compare_colors.h"

#include <QDialog>

#include <functional>

class QFrame;

namespace korvane {

// The colour-choice dialog as state plus a replaceable step that runs it. It
// opens on the colour last chosen in it, not on the swatch's.
struct TColorDialog {
    TColor Color = clBlack;
    // Shows the dialog; on OK sets Color and returns true.
    std::function<bool(TColorDialog&)> Execute;

    bool Run(QWidget* parent);
};

class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    const TCompareColors& Colors() const { return FColors; }
    // Shows these colours in the swatches.
    void SetColors(const TCompareColors& colors);
    // Swatch 0..3 from the top, named after its stored value ("defc" ...).
    QFrame* Swatch(int index) const { return FSwatches[index]; }

    TColorDialog ColorDialog1;

    // The mouse was released on swatch index: choose its colour.
    void defcMouseUp(int index);

signals:
    // The user chose color for the swatch named name; colors holds all four.
    void colorChosen(const char* name, TColor color, const TCompareColors& colors);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TCompareColors FColors;
    QFrame* FSwatches[4] = {};
};

} // namespace korvane
