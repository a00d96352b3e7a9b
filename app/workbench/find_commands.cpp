/*
 * Runs the window's find and go-to commands on whichever pane the supplied callback returns. A
 * find runs synchronously in the pane's core. TProgress swaps in a handler that turns find
 * progress events into a delayed progress box and event-loop turns, and Cancel throws an exception
 * out through the core back to Button1Click. Because events are processed mid-search, FSearching
 * keeps a second Find Next from starting inside the first.
 */
#include "app/workbench/find_commands.h"

#include "app/find/integer_text.h"
#include "app/workbench/find_dialog.h"
#include "hexeditor/vid_editor_ex.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include <memory>

namespace korvane {

namespace {

// Thrown from the progress event to end a search; the core passes it through.
struct TFindCancelled {};

} // namespace

// The pane's find progress for the length of one search: the progress box,
// the event loop turns, and the way out on Cancel. Restores the pane's own
// progress setting and handler afterwards.
class TFindCommands::TProgress {
public:
    // Saves the core's flag and handler first so the destructor can put them back; progress of
    // other kinds still reaches the saved handler.
    TProgress(TFindCommands& owner, TVIDarOdurirEx& pane)
        : FOwner(owner), FCore(pane.Core()), FOldFlag(FCore.FindProgress),
          FOldHandler(FCore.OnProgress), FName(pane.objectName()) {
        FClock.start();
        FCore.SetFindProgress(true);
        FCore.OnProgress = [this](vid::TVIDProgressKind kind, const std::string& name,
                                  uint8_t percent, bool& cancel) {
            if (kind == vid::TVIDProgressKind::pkFind) {
                Step(percent);
            } else if (FOldHandler) {
                FOldHandler(kind, name, percent, cancel);
            }
        };
    }
    ~TProgress() {
        FCore.OnProgress = FOldHandler;
        FCore.SetFindProgress(FOldFlag);
    }
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;

private:
    void Step(uint8_t percent) {
        if (FOwner.FCancelRequested) {
            throw TFindCancelled{};
        }
        if (!FBox) {
            // Until ProgressDelayMs has passed since the search began, events are neither shown
            // nor processed, so a quick search shows no box.
            if (FClock.elapsed() < FOwner.ProgressDelayMs) {
                return;
            }
            FBox = std::make_unique<QProgressDialog>(QStringLiteral("Searching %1...").arg(FName),
                                                     QStringLiteral("Cancel"), 0, 100,
                                                     &FOwner.FWindow);
            FBox->setWindowTitle(QStringLiteral("Find"));
            // Nothing else may change the documents while the search reads them.
            FBox->setWindowModality(Qt::ApplicationModal);
            FBox->setMinimumDuration(0);
            FBox->setAutoClose(false);
            FBox->setAutoReset(false);
            // The new box falls through to the code below, which also starts FSinceEvents before
            // the else branch ever reads it.
            FBox->setValue(percent);
            FBox->show();
        } else if (FSinceEvents.elapsed() < FOwner.EventIntervalMs) {
            return;
        }
        FBox->setValue(percent);
        // Processing events lets Cancel be clicked and the box repaint; the application-modal box
        // keeps other input away meanwhile.
        QCoreApplication::processEvents();
        FSinceEvents.start();
        if (FBox->wasCanceled() || FOwner.FCancelRequested) {
            throw TFindCancelled{};
        }
    }

    TFindCommands& FOwner;
    vid::TVIDEditorCore& FCore;
    bool FOldFlag;
    vid::TVIDProgressEvent FOldHandler;
    QString FName;
    QElapsedTimer FClock;
    QElapsedTimer FSinceEvents;
    std::unique_ptr<QProgressDialog> FBox;
};

TFindCommands::TFindCommands(QWidget& window, std::function<TVIDarOdurirEx&()> currentEditor)
    : QObject(&window), FWindow(window), FCurrentEditor(std::move(currentEditor)) {
    FFindfrm = new TFindfrm(&window);
    ShowMessage = [this](const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Korvane"), text, QMessageBox::Ok,
                        &FWindow);
        box.exec();
    };
    connect(FFindfrm, &TFindfrm::searchChanged, this, [this] { FState.Tag = 0; });
    connect(FFindfrm, &TFindfrm::curPosClicked, this, &TFindCommands::cbCurPosClick);
    connect(FFindfrm, &TFindfrm::findNextClicked, this, &TFindCommands::Button1Click);
}

TFindCommands::~TFindCommands() = default;

void TFindCommands::SearchExecute() {
    FFindfrm->show();
    FFindfrm->raise();
    FFindfrm->activateWindow();
    FState.Tag = 0;
}

void TFindCommands::cbCurPosClick(bool checked) {
    // When checked, later searches start at the current pane's cursor; when unchecked, at offset
    // 0.
    FState.FindPos = checked ? FCurrentEditor().Core().GetCursorPos() : 0;
}

void TFindCommands::Button1Click() {
    if (FSearching) {
        return;
    }
    TVIDarOdurirEx& pane = FCurrentEditor();
    TFindResult result;
    {
        FSearching = true;
        FCancelRequested = false;
        // TDone is declared before progress, so the progress handler is restored first and
        // FSearching clears on every way out, the cancel return included.
        struct TDone {
            bool& flag;
            ~TDone() { flag = false; }
        } done{FSearching};
        TProgress progress(*this, pane);
        try {
            result = FindNext(FState, pane.Core(), FFindfrm->Options());
        } catch (const TFindCancelled&) {
            // A cancelled search moves no cursor and shows no message.
            return;
        }
    }
    if (result.Outcome == TFindOutcome::foNothingToFind) {
        ShowMessage(FState.Mode == TFindMode::fmHex
                        ? QStringLiteral("The search text holds no hexadecimal digits.")
                        : QStringLiteral("The search text is empty."));
        return;
    }
    // The seek also runs for a not-found result, before its message.
    pane.Core().Seek(result.Position, 0);
    FFindfrm->setWindowTitle(pane.objectName());
    pane.window()->activateWindow();
    pane.setFocus();
    if (result.Outcome == TFindOutcome::foNotFound) {
        ShowMessage(QStringLiteral("Not found"));
    }
}

void TFindCommands::Jumptooffset1Click() {
    bool ok = false;
    const QString text = QInputDialog::getText(&FWindow, QStringLiteral("Go to following postion"),
                                               QStringLiteral("Please an integer:"),
                                               QLineEdit::Normal, QStringLiteral("0"), &ok);
    if (ok) {
        // Cancelling the input box moves nothing; otherwise the text is read as an integer, with 0
        // given as the fallback, and that offset is sought.
        FCurrentEditor().Core().Seek(IntegerOr(text.toStdString(), 0), 0);
    }
}

} // namespace korvane
