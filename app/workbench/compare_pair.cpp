/*
 * Joins the two hex panes of a TPanePanel into a comparison. It installs draw-cell, double-click
 * and data-change callbacks plus an event hook on each pane, and keeps a TDiffList built from the
 * bytes both panes hold. Rebuilds, first/previous/next/last, spinner changes and position jumps
 * move the list's current run, seek both carets, repaint, and report through statusTextChanged,
 * commandStatesChanged and diffsChanged. With live mode on, DataChanged updates the list on each
 * edit; otherwise only Update1Click rebuilds it.
 */
#include "app/workbench/compare_pair.h"

#include "app/compare/diff_report.h"
#include "app/workbench/cspin_edit.h"
#include "app/workbench/pane_event_hook.h"
#include "app/workbench/pane_panel.h"
#include "hexeditor/vid_editor_ex.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSignalBlocker>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <span>
#include <system_error>

namespace korvane {

namespace {

std::span<const uint8_t> Bytes(const TCustomVIDarOdurir& pane) {
    const vid::TVIDEditorCore& core = pane.Core();
    const int32_t size = core.GetDataSize();
    // An empty or negative size gives an empty span, so no pointer is paired with a length.
    if (size <= 0) {
        return {};
    }
    return {core.GetFastPointer(), static_cast<size_t>(size)};
}

// Eight upper-case hexadecimal digits.
QString Hex8(int32_t v) {
    // The unsigned cast prints negative values in two's complement: 255 gives "000000FF", and -1
    // gives "FFFFFFFF".
    return QString::number(static_cast<uint32_t>(v), 16).toUpper().rightJustified(8, u'0');
}

// Closes a descriptor on every way out.
struct TFd {
    // -1 means there is nothing to close; WriteDifferences sets it after closing the descriptor
    // itself, so the destructor never closes it a second time.
    int fd;
    ~TFd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

} // namespace

TComparePair::TComparePair(TPanePanel& panel)
    : FPanel(panel), FPane1(panel.Pane1()), FPane2(panel.Pane2()), FPair(FPane1, FPane2) {
    FDiffs.Clear();
    for (int index : {1, 2}) {
        TVIDarOdurirEx& pane = Pane(index);
        pane.OnDrawCell = [this](TCustomVIDarOdurir& sender, TVIDCellCanvas& canvas, int32_t col,
                                 int64_t row, std::u16string&, const QRect&,
                                 bool&) { DrawCell(sender, canvas, col, row); };
        pane.OnDblClick = [this, index] { PaneDblClick(index); };
        // The pair owns the hooks and deletes them in its destructor.
        FHooks[index - 1] = new TPaneEventHook(*this, pane, index);
        // samec becomes the background, so cells that DigitCellColor leaves alone (equal bytes)
        // show it.
        pane.Colors().SetBackground(FColors.samec);
        pane.Colors().SetActiveFieldBackground(FColors.samec);
        // Every edit of either document reaches DataChanged, which returns at once unless live
        // mode is on.
        pane.Core().Document().OnDataChange = [this](const vid::TVIDDataChange& change) {
            DataChanged(change);
        };
    }
    connect(&panel, &TPanePanel::commandStatesChanged, this, &TComparePair::commandStatesChanged);
}

TComparePair::~TComparePair() {
    // The panes may outlive the pair by a moment: they must not call back.
    for (int index : {1, 2}) {
        Pane(index).OnDrawCell = nullptr;
        Pane(index).OnDblClick = nullptr;
        Pane(index).Core().Document().OnDataChange = nullptr;
        // The callbacks are cleared before the hook is deleted, so nothing in the pane still
        // refers to this pair.
        delete FHooks[index - 1];
    }
}

// ---------------------------------------------------------------- colours

void TComparePair::SetColors(const TCompareColors& colors) {
    // Uses the defaulted member-wise comparison, so an unchanged set skips the repaint and the
    // signal.
    if (colors == FColors) {
        return;
    }
    FColors = colors;
    for (int index : {1, 2}) {
        TVIDarOdurirEx& pane = Pane(index);
        pane.Colors().SetBackground(colors.samec);
        pane.Colors().SetActiveFieldBackground(colors.samec);
        pane.InvalidateAll();
    }
    // Views drawn from the list use the same colours.
    emit diffsChanged();
}

void TComparePair::DrawCell(TCustomVIDarOdurir& sender, TVIDCellCanvas& canvas, int32_t col,
                            int64_t row) {
    // The current run's start, stale entries included, as the list holds it.
    const int32_t current = FDiffs.DiffStart(FDiffs.DiffIndex());
    TColor color;
    // Each pane passes its own row length, so panes with different layouts still colour by byte
    // offset.
    if (DigitCellColor(FColors, col, row, sender.Core().BytesPerRow(), Bytes(FPane1), Bytes(FPane2),
                       current, color)) {
        canvas.SetBrushColor(color);
    }
}

// ---------------------------------------------------------------- difference list

void TComparePair::Update1Click() {
    FDiffs.Build(Bytes(FPane1), Bytes(FPane2));
    // The spinner's bounds must follow the rebuilt list before any later command sets its value.
    SyncSpinnerBounds();
    FPane1.InvalidateAll();
    FPane2.InvalidateAll();
    emit commandStatesChanged();
    emit diffsChanged();
}

// ---------------------------------------------------------------- live differences

void TComparePair::SetLiveDifferences(bool on) {
    if (on == FLive) {
        return;
    }
    FLive = on;
    if (on) {
        // Edits made while live mode was off were not followed, so the list is rebuilt from
        // scratch.
        Update1Click();
    }
    emit commandStatesChanged();
}

void TComparePair::DataChanged(const vid::TVIDDataChange& change) {
    if (!FLive) {
        return;
    }
    const int32_t oldStart = FDiffs.DiffStart(FDiffs.DiffIndex());
    try {
        // An overwrite recomputes only the changed range; any other change kind recomputes from
        // change.Pos onwards.
        if (change.Kind == vid::TVIDDataChangeKind::dcOverwrite) {
            FDiffs.UpdateOverwrite(Bytes(FPane1), Bytes(FPane2), change.Pos, change.Count);
        } else {
            FDiffs.UpdateFrom(Bytes(FPane1), Bytes(FPane2), change.Pos);
        }
    } catch (const std::exception& e) {
        // This runs inside the editor's own edit, which must not be cut
        // short: the list goes back to waiting for rebuilds instead.
        FLive = false;
        FDiffs.Clear();
        SyncSpinnerBounds();
        emit commandStatesChanged();
        emit diffsChanged();
        emit errorRaised(QString::fromUtf8(e.what()));
        return;
    }
    SyncSpinnerBounds();
    const int32_t i = FDiffs.DiffIndex();
    // The value is set only when it differs. The blocker keeps CSpinEdit1Change from seeking the
    // panes away from the edit.
    if (FSpin && FDiffs.DiffCount() > 0 && FSpin->Value() != i + 1) {
        // Only the number follows: the carets stay where the user is typing.
        const QSignalBlocker quiet(FSpin);
        FSpin->SetValue(i + 1);
    }
    if (FDiffs.DiffStart(i) != oldStart) {
        // The different-start colour moves with the current run.
        FPane1.InvalidateAll();
        FPane2.InvalidateAll();
    }
    // Live mode rewrites status panel 0 on every change, with "No differences" when the list is
    // empty.
    SetStatus(FDiffs.DiffCount() > 0 ? DiffStatusText(i) : QStringLiteral("No differences"));
    emit commandStatesChanged();
    emit diffsChanged();
}

int32_t TComparePair::LongerSize() const {
    return std::max(FPane1.Core().GetDataSize(), FPane2.Core().GetDataSize());
}

void TComparePair::ShowPosition(int32_t pos) {
    const int32_t count = FDiffs.DiffCount();
    if (count > 0) {
        // The run holding pos, else the nearer of its neighbours.
        int32_t lo = 0;
        int32_t hi = count;
        // Finds the first run whose end, start + length, lies past pos. With runs at 10 (length 4)
        // and 20 (length 2) and pos 15, lo becomes 1.
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (int64_t{FDiffs.DiffStart(mid)} + FDiffs.DiffLength(mid) <= pos) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        int32_t best = std::min(lo, count - 1);
        // pos lies in a gap. In the example, before = 15 - 13 = 2 and after = 20 - 15 = 5, so run
        // 0 wins; a tie goes to the earlier run.
        if (lo > 0 && (lo == count || FDiffs.DiffStart(lo) > pos)) {
            const int64_t before =
                int64_t{pos} - (int64_t{FDiffs.DiffStart(lo - 1)} + FDiffs.DiffLength(lo - 1) - 1);
            // Past the last run there is no following run, so the preceding run always wins.
            const int64_t after = lo < count ? int64_t{FDiffs.DiffStart(lo)} - pos : INT64_MAX;
            best = before <= after ? lo - 1 : lo;
        }
        FDiffs.SpinTo(best + 1);
    }
    for (TVIDarOdurirEx* pane : {&FPane1, &FPane2}) {
        const int32_t size = pane->Core().GetDataSize();
        if (size > 0) {
            // Each caret is clamped into its own document: pos 100 in a 50-byte document seeks 49.
            // An empty document is not seeked.
            pane->Core().Seek(std::clamp(pos, 0, size - 1), 0);
        }
    }
    FPane2.InvalidateAll();
    FPane1.InvalidateAll();
    if (count > 0) {
        const int32_t i = FDiffs.DiffIndex();
        SetStatus(DiffStatusText(i));
        if (FSpin) {
            // Blocked, so the spinner's handler does not move the carets from pos to the run's
            // start.
            const QSignalBlocker quiet(FSpin);
            FSpin->SetValue(i + 1);
        }
    }
    emit commandStatesChanged();
    emit diffsChanged();
}

void TComparePair::SyncSpinnerBounds() {
    if (FSpin) {
        // FSpin is a QPointer, so a spinner that has been destroyed reads as null and is skipped.
        FSpin->SetBounds(FDiffs.SpinMin(), FDiffs.SpinMax());
        if (FSpin->isEnabled() != FDiffs.SpinEnabled()) {
            FSpin->setEnabled(FDiffs.SpinEnabled());
        }
    }
}

QString TComparePair::DiffStatusText(int32_t i) const {
    QString text = QString::fromStdString(FDiffs.StatusText(i));
    if (FDiffs.Overflowed()) {
        static_assert(TDiffList::Capacity == 999999, "the note names the capacity");
        // Fixed digits grouping: the note reads the same in every locale.
        text += QStringLiteral(" (list full: first 999,999 runs)");
    }
    return text;
}

void TComparePair::SetStatus(const QString& text) {
    FStatusText = text;
    emit statusTextChanged(text);
}

void TComparePair::ShowRun(int32_t i) {
    const int32_t start = FDiffs.DiffStart(i);
    // Both panes' carets go to the run's first byte; its colour moves with it.
    FPane1.Core().Seek(start, 0);
    FPane2.Core().Seek(start, 0);
    FPane2.InvalidateAll();
    FPane1.InvalidateAll();
    SetStatus(DiffStatusText(i));
    emit diffsChanged();
}

void TComparePair::ShowCurrentAndSpin() {
    const int32_t i = FDiffs.DiffIndex();
    ShowRun(i);
    emit commandStatesChanged();
    // The spinner's change shows the same run once more, as its handler does.
    if (FSpin) {
        FSpin->SetValue(i + 1);
    }
}

void TComparePair::firstdefExecute() {
    FDiffs.First();
    ShowCurrentAndSpin();
}

void TComparePair::prevdefExecute() {
    FDiffs.Previous();
    ShowCurrentAndSpin();
}

void TComparePair::nextdefExecute() {
    FDiffs.Next();
    ShowCurrentAndSpin();
}

void TComparePair::lastdefExecute() {
    FDiffs.Last();
    ShowCurrentAndSpin();
}

void TComparePair::SetSpinner(TCSpinEdit* spin) {
    if (FSpin == spin) {
        return;
    }
    if (FSpin) {
        // Drops every connection from the old spinner to this pair before the new one is
        // connected.
        disconnect(FSpin, nullptr, this, nullptr);
    }
    FSpin = spin;
    if (spin) {
        SyncSpinnerBounds();
        connect(spin, &TCSpinEdit::Change, this, &TComparePair::CSpinEdit1Change);
    }
}

void TComparePair::CSpinEdit1Change(int v) {
    if (!FDiffs.SpinTo(v)) {
        return;
    }
    ShowRun(FDiffs.DiffIndex());
    emit commandStatesChanged();
}

// ---------------------------------------------------------------- report

void TComparePair::WriteDifferences(const std::string& fileName) const {
    // O_TRUNC replaces an existing report, mode 0666 is reduced by the process umask, and
    // O_CLOEXEC keeps the descriptor out of child processes.
    TFd file{::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
    if (file.fd < 0) {
        throw EDiffReportError("Error open or create file:+\n" + fileName);
    }
    try {
        TReportOutput out(file.fd);
        WriteDiffReport(out, FDiffs, FPane1.Core().FileName(), FPane2.Core().FileName(),
                        Bytes(FPane1), Bytes(FPane2));
        // Flushing inside the try makes a failure of the final write raise the same writing error.
        out.Flush();
    } catch (const std::system_error& e) {
        // A full disk must not pass for a written report.
        throw EDiffReportError("Error writing file:\n" + fileName + "\n(" + e.what() + ")");
    }
    // close can report a delayed write error. fd is reset before throwing, so the guard does not
    // close it again.
    if (::close(file.fd) != 0) {
        const int err = errno;
        file.fd = -1;
        throw EDiffReportError("Error writing file:\n" + fileName + "\n(" + std::strerror(err) +
                               ")");
    }
    // On success the guard is disarmed, because the descriptor is already closed.
    file.fd = -1;
}

// ---------------------------------------------------------------- synchronisation

void TComparePair::scrollsynExecute() {
    FScrollSyn = !FScrollSyn;
    if (FScrollSyn) {
        // The pane clicked last is the source, and the other pane is brought to its top row.
        FPair.SyncTopRowFrom(FLastClickedPane == 2 ? static_cast<TCustomVIDarOdurir&>(FPane2)
                                                   : static_cast<TCustomVIDarOdurir&>(FPane1));
    }
    emit commandStatesChanged();
}

void TComparePair::PaneScrolled(int index) {
    if (FScrollSyn) {
        // While synchronisation is on, every scroll of either pane pulls the other one along.
        FPair.SyncTopRowFrom(Pane(index));
    }
}

// ---------------------------------------------------------------- clicks

void TComparePair::PaneMouseUp(int index, Qt::KeyboardModifiers modifiers) {
    TVIDarOdurirEx& pane = Pane(index);
    vid::TVIDEditorCore& core = pane.Core();
    const int k = index - 1;
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    try {
        FClickPos[k] = core.GetCursorPos();
        if (shift) {
            // Selecting from the anchor must not scroll the view.
            const int64_t top = pane.TopRow();
            // The anchor starts at -1, so a shift-release before any plain release asks the core
            // for an invalid selection start.
            core.SetSelStart(FSelAnchor[k]);
            core.SetSelEnd(FClickPos[k]);
            pane.SetTopRow(top);
        }
    } catch (const std::exception& e) {
        // The release ends here, as a refused operation ends its handler:
        // the anchor stays until a plain click sets one.
        emit errorRaised(QString::fromStdString(e.what()));
        return;
    }
    const int32_t pos = FClickPos[k];
    if (index == 1) {
        // Only pane 1 reports a selection. For bytes 0x10 to 0x1F with a count of 16, it reads
        // "Select 16(0x10) Bytes (0x00000010 ~ 0x0000001F)".
        const int32_t selStart = core.GetSelStart();
        const int32_t selEnd = core.GetSelEnd();
        if (selStart == selEnd) {
            SetStatus(QStringLiteral("Position:   0x%1 Decimal(%2)").arg(Hex8(pos)).arg(pos));
        } else {
            const int32_t count = core.GetSelCount();
            SetStatus(QStringLiteral("Select %1(0x%2) Bytes (0x%3 ~ 0x%4)")
                          .arg(count)
                          .arg(QString::number(count, 16).toUpper(), Hex8(selStart), Hex8(selEnd)));
        }
        FLastClickedPane = 1;
        // Pane 1 anchors at its selection start, while pane 2 anchors at the caret position.
        FSelAnchor[0] = core.GetSelStart();
    } else {
        if (!shift) {
            // Pane 2 writes a capital X.
            SetStatus(QStringLiteral("Position:   0X%1 Decimal(%2)").arg(Hex8(pos)).arg(pos));
        }
        FLastClickedPane = 2;
        FSelAnchor[1] = pos;
    }
}

void TComparePair::PaneDblClick(int index) {
    const int k = index - 1;
    FClickPos[k] = Pane(index).Core().GetCursorPos();
    TVIDarOdurirEx& other = Other(index);
    try {
        // The other pane's caret goes to the same offset; a refused seek is reported, but focus
        // still moves.
        other.Core().Seek(FClickPos[k], 0);
    } catch (const std::exception& e) {
        emit errorRaised(QString::fromStdString(e.what()));
    }
    // Focus moves only to a pane that can take it, so the next keys go to the pane just
    // positioned.
    if (other.CanFocus()) {
        other.setFocus(Qt::MouseFocusReason);
    }
}

} // namespace korvane
