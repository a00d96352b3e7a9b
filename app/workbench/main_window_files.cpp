/*
 * Loads and saves the two hex panes and decides which pane a file goes to, whether it comes from
 * the command line, the open dialog, a forwarded path or a drop. A path that replaces a document
 * through the open command, a forward or a drop first asks through QuerySave whether a modified
 * document should be saved. It then loads through LoadPane, lays the panel out again and calls
 * Pair().Update1Click so the difference list follows the new contents. OpenDialog.Tag set to 1
 * tells OpenFile to skip the dialog and use the names already set, and OpenFile resets it to 0. A
 * forwarded or dropped file that arrives during a search is retried after kBusyRetryMs.
 */
#include "app/workbench/main_window.h"

#include "app/workbench/compare_pair.h"
#include "app/workbench/find_commands.h"
#include "app/workbench/pane_panel.h"
#include "app/workbench/path_text.h"
#include "hexeditor/vid_editor_ex.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>

// How files come and go: the command line, the open and save commands, the
// close query, a file from a second start and a dropped file.
namespace korvane {

namespace {

// A file that arrives while a search reads the documents waits this long.
constexpr int kBusyRetryMs = 100;

} // namespace

void TfmMainKorvane::LoadPane(TVIDarOdurirEx& pane, const QString& path) {
    // The path goes through Local before loading; a failed load throws to the caller, which is why
    // each caller wraps this call.
    pane.Core().LoadFromFile(Local(path));
}

void TfmMainKorvane::CommandLineLoad() {
    if (FArgs.isEmpty()) {
        return;
    }
    // QFileInfo::isFile is false for a missing path and for a directory, so both count as absent.
    auto exists = [](const QString& a) { return !a.isEmpty() && QFileInfo(a).isFile(); };
    // A file that is missing or cannot be read is skipped without a word, and
    // the other one still loads.
    for (int index : {1, 2}) {
        // FArgs.value gives an empty string past the end: with one argument, index 2 reads "" and
        // is skipped.
        const QString arg = FArgs.value(index - 1);
        if (!exists(arg)) {
            continue;
        }
        try {
            LoadPane(index == 1 ? Pane1() : Pane2(), arg);
            FPanel->SetPaneVisible(index, true);
        } catch (const std::exception&) {
        }
    }
    // The layout is redone even when nothing loaded.
    FPanel->Ver1Click();
    Pair().Update1Click();
}

// Returns false only when the save dialog is cancelled; a pane without a file name asks for one
// first.
bool TfmMainKorvane::SavePane(TVIDarOdurirEx& pane) {
    if (pane.Core().HasFile()) {
        pane.Save();
        return true;
    }
    if (!SaveDialog.Run(this)) {
        return false;
    }
    pane.Core().SaveToFile(Local(SaveDialog.FileName), true);
    return true;
}

// True when there is nothing to save, on No, or on Yes with a finished save; false on Cancel or a
// cancelled save dialog, and every caller stops there.
bool TfmMainKorvane::QuerySave(TVIDarOdurirEx& pane, const QString& question) {
    if (!pane.Core().GetModified()) {
        return true;
    }
    const auto answer =
        QMessageBox::question(this, QStringLiteral("Save"), question,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        return SavePane(pane);
    }
    return answer == QMessageBox::No;
}

void TfmMainKorvane::FileOpen1Execute() {
    OpenFile(1);
}

void TfmMainKorvane::FileOpen2Execute() {
    OpenFile(2);
}

void TfmMainKorvane::OpenFile(int index) {
    // Tag 1 means FileName and Files were filled beforehand, by ForwardedFile or by the first half
    // of a two-file open below, so no dialog is shown.
    if (OpenDialog.Tag != 1) {
        OpenDialog.Files.clear();
        if (!OpenDialog.Run(this)) {
            return;
        }
    }
    // Only on that pre-filled call with several files does the pane take its own entry: pane 1 the
    // first, pane 2 the second.
    if (OpenDialog.Files.size() > 1 && OpenDialog.Tag == 1) {
        OpenDialog.FileName = OpenDialog.Files[index == 1 ? 0 : 1];
    }
    // Reset before any return, so a cancelled save question cannot leave the next open skipping
    // the dialog.
    OpenDialog.Tag = 0;
    TVIDarOdurirEx& pane = index == 1 ? Pane1() : Pane2();
    TVIDarOdurirEx& other = index == 1 ? Pane2() : Pane1();
    // The pane becomes current even when the user cancels the question below.
    FCurrentEditor = &pane;
    if (!QuerySave(pane, QStringLiteral("Save changes to file?"))) {
        return;
    }
    // Copied because the nested OpenFile call below reuses OpenDialog.
    const QStringList files = OpenDialog.Files;
    try {
        LoadPane(pane, OpenDialog.FileName);
    } catch (...) {
        // The pane now holds an empty document: a list built for the old one
        // would send the difference commands beyond its end.
        Pair().Update1Click();
        throw;
    }
    // Each index has its own layout call on the panel.
    if (index == 1) {
        FPanel->OpenFile1Layout();
    } else {
        FPanel->OpenFile2Layout();
    }
    FPanel->Ver1Click();
    Pair().Update1Click();
    Enter(pane);
    // With two files chosen, the second goes to the other pane unless that pane already holds it.
    // Example: opening pane 1 with a.bin and b.bin loads b.bin into pane 2, unless pane 2's file
    // name already equals Local("b.bin").
    if (files.size() > 1) {
        const QString next = files[index == 1 ? 1 : 0];
        if (Local(next) != other.Core().FileName()) {
            OpenDialog.Tag = 1;
            OpenFile(index == 1 ? 2 : 1);
        }
    }
    // Only opening into pane 1 copies its read-only and insert modes to pane 2; the nested open of
    // pane 2 has finished by now, so the copy covers it.
    if (index == 1) {
        Pane2().Core().ReadOnlyView = Pane1().Core().ReadOnlyView;
        Pane2().Core().SetInsertMode(Pane1().Core().GetInsertMode());
    }
}

void TfmMainKorvane::FileNew1Execute() {
    if (!QuerySave(*FCurrentEditor, QStringLiteral("Save changes to file?"))) {
        return;
    }
    // The new empty document goes to the current pane, and both panes then become editable, with
    // pane 2 taking pane 1's insert mode.
    FCurrentEditor->Core().CreateEmptyFile(std::string());
    Pane1().Core().ReadOnlyView = false;
    Pane1().Core().SetInsertMode(true);
    Pane2().Core().ReadOnlyView = false;
    Pane2().Core().SetInsertMode(Pane1().Core().GetInsertMode());
    FPanel->NewFileLayout(FCurrentEditor == &Pane1() ? 1 : 2);
    Pair().Update1Click();
    Enter(*FCurrentEditor);
}

void TfmMainKorvane::FileSave1Execute() {
    FCurrentEditor->Save();
}

void TfmMainKorvane::FileSaveAs1Execute() {
    if (SaveDialog.Run(this)) {
        FCurrentEditor->Core().SaveToFile(Local(SaveDialog.FileName), true);
        Enter(*FCurrentEditor);
    }
}

void TfmMainKorvane::Savedifferenttofile1Click() {
    // The report's filter stays for every later use of the save dialog.
    SaveDialog.Filter = QStringLiteral("Text|*.txt|All file|*.*");
    if (!SaveDialog.Run(this)) {
        return;
    }
    QString name = SaveDialog.FileName;
    if (name.isEmpty()) {
        return;
    }
    // Filter 1 forces a .txt name. Examples: "report" gets ".txt" added; "report.bin" loses "bin"
    // and its dot, then gets ".txt"; "report." has an empty suffix, so chop(1) drops the dot and
    // ".txt" follows. All three end as "report.txt".
    if (SaveDialog.FilterIndex == 1) {
        const QFileInfo info(name);
        const QString suffix = info.suffix();
        if (suffix.isEmpty() && !info.fileName().endsWith(QLatin1Char('.'))) {
            name += QStringLiteral(".txt");
        } else {
            name.chop(suffix.size() + 1);
            name += QStringLiteral(".txt");
        }
    }
    Pair().WriteDifferences(Local(name));
}

void TfmMainKorvane::FileExit1Execute() {
    close();
}

bool TfmMainKorvane::CloseQuery() {
    // Each pane becomes current while it is asked about; a cancel on file 1 returns before file 2
    // is asked.
    FCurrentEditor = &Pane1();
    if (!QuerySave(Pane1(), QStringLiteral("Save file 1 changes to file?"))) {
        return false;
    }
    FCurrentEditor = &Pane2();
    return QuerySave(Pane2(), QStringLiteral("Save file 2 changes to file?"));
}

void TfmMainKorvane::closeEvent(QCloseEvent* event) {
    if (FFind->Searching()) {
        // The search reads the documents: end it first, close on the next request.
        FFind->CancelSearch();
        event->ignore();
        return;
    }
    // Starts false, so the close goes ahead only when CloseQuery returns true.
    bool mayClose = false;
    Guarded([&] { mayClose = CloseQuery(); });
    if (mayClose) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TfmMainKorvane::ForwardedFile(const QString& path) {
    // The flag is set only while the question box below is open; a path forwarded during that time
    // is dropped, not queued.
    if (FForwardBusy) {
        return;
    }
    if (FFind->Searching()) {
        QTimer::singleShot(kBusyRetryMs, this, [this, path] { ForwardedFile(path); });
        return;
    }
    // Clears FForwardBusy on every way out of this method, a thrown exception included.
    struct Busy {
        bool& flag;
        ~Busy() { flag = false; }
    } busy{FForwardBusy};
    activateWindow();
    raise();
    // The first pane without a file takes the new one; only when both have files is the user
    // asked.
    int target = 0;
    if (!Pane1().Core().HasFile()) {
        target = 1;
    } else if (!Pane2().Core().HasFile()) {
        target = 2;
    } else {
        FForwardBusy = true;
        QMessageBox box(
            QMessageBox::Question, QStringLiteral("Question"),
            QStringLiteral("Which file do you want to compare current file:\n") + path +
                QStringLiteral(" with?\nFile 1:\n") + FromLocal(Pane1().Core().FileName()) +
                QStringLiteral("\nor File 2:\n") + FromLocal(Pane2().Core().FileName()) +
                QStringLiteral("\n\n\"Yes\" means file 1 and \"No\" means file 2"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        const int answer = box.exec();
        FForwardBusy = false;
        // Yes compares with file 1, so the new file goes to pane 2.
        target = answer == QMessageBox::Yes ? 2 : answer == QMessageBox::No ? 1 : 0;
        activateWindow();
        raise();
    }
    if (target == 0) {
        return;
    }
    // With Files empty and Tag 1, OpenFile uses this FileName and shows no dialog.
    OpenDialog.Files.clear();
    OpenDialog.FileName = path;
    OpenDialog.Tag = 1;
    TVIDarOdurirEx& pane = target == 1 ? Pane1() : Pane2();
    Guarded([&] { OpenFile(target); });
    // Focus is given only where the pane can take it.
    if (pane.CanFocus()) {
        pane.setFocus();
    }
}

void TfmMainKorvane::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    // Only a drag whose first URL is a local file is accepted; further URLs are ignored.
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void TfmMainKorvane::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    const QString path = urls.first().toLocalFile();
    const QPoint pos = event->position().toPoint();
    // The drop's data must be released before a question box runs its own loop.
    QTimer::singleShot(0, this, [this, path, pos] { DroppedFile(path, pos); });
}

void TfmMainKorvane::DroppedFile(const QString& path, QPoint pos) {
    if (FFind->Searching()) {
        QTimer::singleShot(kBusyRetryMs, this, [this, path, pos] { DroppedFile(path, pos); });
        return;
    }
    activateWindow();
    raise();
    // The drop point is in window coordinates; mapFrom makes it relative to pane 2.
    const QPoint inPane2 = Pane2().mapFrom(this, pos);
    int target;
    // The edges count as outside: pane 2 takes the file only strictly inside its area. With pane 2
    // hidden and pane 1 shown, pane 2 takes it so both files show; otherwise pane 1 does, also
    // when both are hidden.
    if (Pane2().isVisible() && inPane2.x() > 0 && inPane2.x() < Pane2().width() &&
        inPane2.y() > 0 && inPane2.y() < Pane2().height()) {
        target = 2;
    } else if (!Pane2().isVisible() && Pane1().isVisible()) {
        target = 2;
    } else {
        target = 1;
    }
    TVIDarOdurirEx& pane = target == 1 ? Pane1() : Pane2();
    Guarded([&] {
        // Replacing a modified document asks first, as opening does.
        FCurrentEditor = &pane;
        if (!QuerySave(pane, QStringLiteral("Save changes to file?"))) {
            // This return leaves only the lambda.
            return;
        }
        SetPanelText(0, QStringLiteral("Loading: ") + QFileInfo(path).fileName());
        // Painted at once, since the load below runs before the event loop regains control.
        FPanels[0]->repaint();
        // Clears the status text on every exit, a failed load included.
        struct Clear {
            TfmMainKorvane* w;
            ~Clear() { w->SetPanelText(0, QString()); }
        } clear{this};
        try {
            LoadPane(pane, path);
        } catch (...) {
            // The list must follow whatever the pane holds now.
            Pair().Update1Click();
            throw;
        }
        FPanel->SetPaneVisible(target, true);
        FPanel->Ver1Click();
        Pair().Update1Click();
        Enter(pane);
    });
}

} // namespace korvane
