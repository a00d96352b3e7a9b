#include "app/workbench/main_window.h"

#include "app/workbench/bytes_dialog.h"
#include "app/workbench/compare_color_store.h"
#include "app/workbench/compare_pair.h"
#include "app/workbench/find_commands.h"
#include "app/workbench/legend_dialog.h"
#include "app/workbench/pane_panel.h"
#include "hexeditor/vid_editor_ex.h"
#include "platform/vid_settings_store.h"

#include <QMessageBox>

// The window's small dialogs (Find, Legend, Bytes to show) and the Edit
// menu's mode and editing commands.
namespace korvane {

void TfmMainKorvane::CreateDialogs() {
    FFind = new TFindCommands(*this, [this]() -> TVIDarOdurirEx& { return *FCurrentEditor; });
    Form2 = new TForm2(this);
    Form2->SetColors(LoadCompareColors(TSettingsStore()));
    Pair().SetColors(Form2->Colors());
    connect(Form2, &TForm2::colorChosen, this, &TfmMainKorvane::LegendColorChosen);
    Form4 = new TForm4(this);
}

TFindfrm& TfmMainKorvane::Findfrm() {
    return FFind->Findfrm();
}

void TfmMainKorvane::ReadonlyExecute() {
    // Each pane toggles its own value: panes that differ keep differing.
    for (TVIDarOdurirEx* pane : {&Pane1(), &Pane2()}) {
        pane->Core().ReadOnlyView = !pane->Core().ReadOnlyView;
        pane->InvalidateAll();
    }
}

void TfmMainKorvane::InsertMode1Execute() {
    for (TVIDarOdurirEx* pane : {&Pane1(), &Pane2()}) {
        pane->Core().SetInsertMode(!pane->Core().GetInsertMode());
    }
}

void TfmMainKorvane::EditUndo1Execute() {
    FCurrentEditor->Core().Undo();
    Pair().Update1Click();
}

void TfmMainKorvane::EditRedo1Execute() {
    FCurrentEditor->Core().Redo();
    Pair().Update1Click();
}

void TfmMainKorvane::EditCut1Execute() {
    FCurrentEditor->CBCut();
    Pair().Update1Click();
}

void TfmMainKorvane::EditCopy1Execute() {
    FCurrentEditor->CBCopy();
}

void TfmMainKorvane::EditPaste1Execute() {
    FCurrentEditor->CBPaste();
    Pair().Update1Click();
}

void TfmMainKorvane::Leng1Click() {
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

void TfmMainKorvane::LegendColorChosen(const char* name, TColor color,
                                       const TCompareColors& colors) {
    TSettingsStore store;
    const bool stored = StoreCompareColor(store, name, color);
    Pair().SetColors(colors);
    Pane1().InvalidateAll();
    Pane2().InvalidateAll();
    if (!stored) {
        // The colour is in use for this run; the user should know it will not last.
        QMessageBox::critical(
            this, QStringLiteral("Korvane"),
            QStringLiteral("Cannot store the colour in %1.").arg(store.FileName()));
    }
}

void TfmMainKorvane::Bytesperrow1Click() {
    Form4->SetValues(ReadBytesToShow(Pane1().Core()));
    if (Form4->exec() != QDialog::Accepted) {
        return;
    }
    const TBytesToShow value = Form4->Values();
    // A value pane 1 refuses stops here, before pane 2 is touched.
    ApplyBytesToShow(Pane1().Core(), value);
    ApplyBytesToShow(Pane2().Core(), value);
}

} // namespace korvane
