// The client panel of the comparison window: the two hex panes, the 2-pixel
// splitter between them, and the caption "Drag && drop files to this window"
// that shows wherever no pane covers the panel. Pane 2 sits at the bottom
// (stacked) or at the right (side by side) with its own height or width;
// pane 1 fills the rest. The panel also owns the pair's behaviour
// (TComparePair: difference list, colouring, navigation, synchronisation and
// position status).
//
// For the window:
//  - Pane1(), Pane2(): VIDarOdurirEx1 / VIDarOdurirEx2, configured with the
//    design values (ConfigurePane). Both start hidden.
//  - Ver1Click(), HorExecute(), HorChecked() (HorUpdate), File1visible1Click(),
//    File2visible1Click() and their checks: the View menu's layout commands.
//  - OpenFile1Layout(), OpenFile2Layout(), NewFileLayout(): what Open File 1,
//    Open File 2 and New do to the layout after loading.
//  - commandStatesChanged(): a check mark may have changed; schedule the
//    window's idle update.
#pragma once

#include "hexeditor/vid_editor_ex.h"

#include <QLabel>
#include <QWidget>

#include <memory>

namespace korvane {

class TComparePair;
class TPaneSplitter;

// The design values both panes start with; index is 1 or 2 (the pane-only
// colours differ).
void ConfigurePane(TVIDarOdurirEx& pane, int index);

class TPanePanel : public QWidget {
    Q_OBJECT

public:
    enum class TAlign { alBottom, alRight };

    explicit TPanePanel(QWidget* parent = nullptr);
    ~TPanePanel() override;

    TVIDarOdurirEx& Pane1() { return *FPane1; }
    TVIDarOdurirEx& Pane2() { return *FPane2; }
    TVIDarOdurirEx& Pane(int index) { return index == 2 ? *FPane2 : *FPane1; }
    QWidget& Splitter1();
    QLabel& Caption() { return *FCaption; }
    TComparePair& Pair() { return *FPair; }

    // --- layout state ---
    TAlign Pane2Align() const { return FAlign; }
    // Pane 2's height in the stacked layout and its width side by side.
    int Pane2Height() const { return FPane2Height; }
    int Pane2Width() const { return FPane2Width; }
    void SetPane2Height(int h);
    void SetPane2Width(int w);
    // Half of the panel's height or width, truncated.
    int HalfHeight() const { return height() / 2; }
    int HalfWidth() const { return width() / 2; }
    // Shows or hides a pane (1 or 2) and places the children again.
    void SetPaneVisible(int index, bool visible);
    bool PaneVisible(int index) const;
    // Hides and shows the splitter again, so that it stands between the panes.
    void ReshowSplitter();

    // --- View menu ---
    // Applies the layout the Horizontal check asks for.
    void Ver1Click();
    // Toggles stacked / side by side and applies it.
    void HorExecute();
    // The Horizontal check: pane 2 is bottom-aligned.
    bool HorChecked() const { return FAlign == TAlign::alBottom; }
    void File1visible1Click();
    void File2visible1Click();
    bool File1VisibleChecked() const { return FFile1Checked; }
    bool File2VisibleChecked() const { return FFile2Checked; }

    // --- what the file commands do to the layout after a load ---
    // Pane 2 takes half the height if it is visible; pane 1 is shown.
    void OpenFile1Layout();
    // Pane 2 takes half the height (all of it without pane 1) and is shown;
    // the splitter is placed between the panes again.
    void OpenFile2Layout();
    // After New on pane index: that pane is shown, pane 2 takes half the
    // height (all of it without pane 1).
    void NewFileLayout(int index);

signals:
    // A check mark (Horizontal, File 1 / 2 Visible) may have changed.
    void commandStatesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

signals:
    // A double-click on the panel itself (Open File 1 in the window).
    void panelDoubleClicked();

private:
    friend class TPaneSplitter;
    // Places pane 1, the splitter and pane 2 as their alignment says.
    void Arrange();
    // Pane 2's size the splitter asks for, kept at least one pixel.
    void SplitterMoved(int pane2Size);
    void SetChecked(bool& field, bool value);

    TVIDarOdurirEx* FPane1;
    TPaneSplitter* FSplitter;
    TVIDarOdurirEx* FPane2;
    QLabel* FCaption;
    TAlign FAlign = TAlign::alBottom;
    int FPane2Height = 0;
    int FPane2Width = 0;
    bool FFile1Checked = true;
    bool FFile2Checked = true;
    std::unique_ptr<TComparePair> FPair;
};

} // namespace korvane
