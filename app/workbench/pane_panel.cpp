/*
 * Builds the panel holding the two hex panes, the splitter bar and a caption beneath them, sets up
 * each pane's editor core and colours, and lays them out by hand. Arrange is the one layout
 * routine: it cuts pane 2 off the bottom or right side by FAlign, then a 2-pixel bar if both panes
 * show, and gives pane 1 the rest. Layout commands set FPane2Height or FPane2Width first and then
 * call Arrange. commandStatesChanged is emitted when a checked state shown by the menus may have
 * changed.
 */
#include "app/workbench/pane_panel.h"

#include "app/workbench/compare_pair.h"
#include "app/workbench/pane_splitter.h"

#include <QMouseEvent>

#include <algorithm>

namespace korvane {

void ConfigurePane(TVIDarOdurirEx& pane, int index) {
    vid::TVIDEditorCoreEx& core = pane.CoreEx();
    core.BackupExtension = ".bak";
    core.CreateBackup = true;
    core.SetBytesPerRow(16);
    core.SetTranslation(vid::TVIDTranslationKind::tkAsIs);
    core.SetMaxUndo(1048576);
    // Both panes start read-only.
    core.ReadOnlyView = true;
    core.SetOffsetFormat("-!10:0x|");
    pane.SetCaretKind(TVIDCaretKind::ckFull);
    pane.SetFocusFrame(true);
    pane.SetDrawGridLines(true);
    pane.SetGraySelectionIfNotFocused(true);
    pane.SetShowPositionIfNotFocused(true);
    pane.SetGutterWidth(90);
    pane.ZoomOnWheel = true;
    // "Courier New" at a character height of 15 pixels; fontconfig picks its
    // metric twin where the face itself is missing.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(15);
    pane.setFont(font);
    TVIDColors& c = pane.Colors();
    c.SetBackground(clWindow);
    c.SetActiveFieldBackground(clWindow);
    c.SetChangedText(clMaroon);
    c.SetCursorFrame(clNavy);
    c.SetOffset(clBlack);
    c.SetOddColumn(clBlue);
    c.SetEvenColumn(clNavy);
    c.SetOffsetBackGround(clBtnFace);
    c.SetGrid(clBtnFace);
    c.SetNonFocusCursorFrame(clAqua);
    // The two panes take different changed-byte and current-offset colours.
    if (index == 1) {
        c.SetChangedBackground(clOlive);
        c.SetCurrentOffsetBackground(clLime);
        c.SetCurrentOffset(clMaroon);
        // Pane 1's offsets stand out from pane 2's.
        c.SetOffset(0xCC00EE);
    } else {
        c.SetChangedBackground(0xA8FFFF);
        c.SetCurrentOffsetBackground(clRed);
        c.SetCurrentOffset(clBtnHighlight);
    }
}

TPanePanel::TPanePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel1"));
    // The caption lies under the panes and shows where none covers it.
    FCaption = new QLabel(QStringLiteral("Drag & drop files to this window"), this);
    FCaption->setObjectName(QStringLiteral("Panel1Caption"));
    FCaption->setTextFormat(Qt::PlainText);
    FCaption->setAlignment(Qt::AlignCenter);
    FCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    FPane1 = new TVIDarOdurirEx(this);
    FPane1->setObjectName(QStringLiteral("VIDarOdurirEx1"));
    FSplitter = new TPaneSplitter(*this);
    FPane2 = new TVIDarOdurirEx(this);
    FPane2->setObjectName(QStringLiteral("VIDarOdurirEx2"));
    ConfigurePane(*FPane1, 1);
    ConfigurePane(*FPane2, 2);
    // All three start hidden; loading or a layout command shows them.
    FPane1->hide();
    FPane2->hide();
    FSplitter->hide();
    // The pair is made last, once both panes exist and are configured.
    FPair = std::make_unique<TComparePair>(*this);
}

TPanePanel::~TPanePanel() {
    // Before the panes go: the pair's hooks and callbacks refer to them.
    FPair.reset();
}

QWidget& TPanePanel::Splitter1() {
    return *FSplitter;
}

void TPanePanel::SetPane2Height(int h) {
    // A negative size becomes 0, and an unchanged size skips the layout.
    h = std::max(h, 0);
    if (h != FPane2Height) {
        FPane2Height = h;
        Arrange();
    }
}

void TPanePanel::SetPane2Width(int w) {
    w = std::max(w, 0);
    if (w != FPane2Width) {
        FPane2Width = w;
        Arrange();
    }
}

bool TPanePanel::PaneVisible(int index) const {
    return !(index == 2 ? FPane2 : FPane1)->isHidden();
}

void TPanePanel::SetPaneVisible(int index, bool visible) {
    TVIDarOdurirEx& pane = Pane(index);
    // isHidden equal to visible means the state differs; only then is it changed and laid out.
    if (pane.isHidden() == visible) {
        pane.setVisible(visible);
        Arrange();
    }
}

void TPanePanel::ReshowSplitter() {
    // The bar is placed anew from the current alignment and visibilities.
    FSplitter->hide();
    Arrange();
}

// Example, stacked in an 800×600 panel with FPane2Height 300 and both panes shown: pane 2 gets
// rows 300 to 599, the bar rows 298 to 299, and pane 1 rows 0 to 297, a height of 298.
void TPanePanel::Arrange() {
    QRect rest = rect();
    const bool one = PaneVisible(1);
    const bool two = PaneVisible(2);
    const bool stacked = FAlign == TAlign::alBottom;
    FSplitter->SetHorizontal(stacked);
    if (two) {
        if (stacked) {
            // Capped so pane 2 never reaches past the panel when the stored size exceeds it.
            const int h = std::min(FPane2Height, rest.height());
            FPane2->setGeometry(rest.left(), rest.bottom() + 1 - h, rest.width(), h);
            rest.setBottom(rest.bottom() - h);
        } else {
            const int w = std::min(FPane2Width, rest.width());
            FPane2->setGeometry(rest.right() + 1 - w, rest.top(), w, rest.height());
            rest.setRight(rest.right() - w);
        }
    }
    // The bar stands between two shown panes only.
    const bool bar = one && two;
    if (bar) {
        if (stacked) {
            const int h = std::min(2, rest.height());
            FSplitter->setGeometry(rest.left(), rest.bottom() + 1 - h, rest.width(), h);
            rest.setBottom(rest.bottom() - h);
        } else {
            const int w = std::min(2, rest.width());
            FSplitter->setGeometry(rest.right() + 1 - w, rest.top(), w, rest.height());
            rest.setRight(rest.right() - w);
        }
    }
    // Visibility changes only when it differs from what the bar needs.
    if (FSplitter->isHidden() == bar) {
        FSplitter->setVisible(bar);
    }
    if (one) {
        // When pane 2 and the bar take all the room, rest is invalid and pane 1 gets a zero size
        // at its top-left corner.
        FPane1->setGeometry(rest.isValid() ? rest : QRect(rest.topLeft(), QSize(0, 0)));
    }
    FCaption->setGeometry(rect());
    // Lowered so the caption stays behind the panes and shows only where none covers it.
    FCaption->lower();
}

void TPanePanel::SetChecked(bool& field, bool value) {
    if (field != value) {
        field = value;
        emit commandStatesChanged();
    }
}

void TPanePanel::Ver1Click() {
    const bool was = HorChecked();
    if (FAlign == TAlign::alBottom) {
        // Pane 2 gets half the height or width, or all of it while pane 1 is hidden.
        FPane2Height = PaneVisible(1) ? HalfHeight() : height();
    } else {
        FPane2Width = PaneVisible(1) ? HalfWidth() : width();
    }
    Arrange();
    // The signal is emitted only when HorChecked changed across the relayout.
    if (was != HorChecked()) {
        emit commandStatesChanged();
    }
}

void TPanePanel::HorExecute() {
    // Flips between alBottom and alRight by the current HorChecked state, then lays out again at
    // half size.
    FAlign = HorChecked() ? TAlign::alRight : TAlign::alBottom;
    Ver1Click();
    emit commandStatesChanged();
}

void TPanePanel::File1visible1Click() {
    SetChecked(FFile1Checked, !FFile1Checked);
    FPane1->setVisible(FFile1Checked);
    // The height is set whatever the alignment; side by side, Arrange uses FPane2Width instead.
    FPane2Height = FFile1Checked ? HalfHeight() : height();
    Arrange();
}

void TPanePanel::File2visible1Click() {
    SetChecked(FFile2Checked, !FFile2Checked);
    FPane2->setVisible(FFile2Checked);
    FPane2Height = PaneVisible(1) ? HalfHeight() : height();
    // Pane 2's visibility may change whether the bar shows, so the bar is placed again.
    ReshowSplitter();
}

void TPanePanel::OpenFile1Layout() {
    if (PaneVisible(2)) {
        FPane2Height = HalfHeight();
    }
    FPane1->show();
    Arrange();
}

void TPanePanel::OpenFile2Layout() {
    FPane2Height = PaneVisible(1) ? HalfHeight() : height();
    FPane2->show();
    ReshowSplitter();
}

void TPanePanel::NewFileLayout(int index) {
    Pane(index).show();
    FPane2Height = PaneVisible(1) ? HalfHeight() : height();
    Arrange();
}

void TPanePanel::SplitterMoved(int pane2Size) {
    if (FAlign == TAlign::alBottom) {
        // The bar's new size goes to the dimension the current alignment uses.
        SetPane2Height(pane2Size);
    } else {
        SetPane2Width(pane2Size);
    }
}

void TPanePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Pane 2 keeps half of the height in both layouts; side by side its width stays.
    FPane2Height = HalfHeight();
    Arrange();
}

void TPanePanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only a left double-click emits the signal; every button still reaches the base handler.
    if (event->button() == Qt::LeftButton) {
        emit panelDoubleClicked();
    }
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace korvane
