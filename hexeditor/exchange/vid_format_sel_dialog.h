// "Select Data Format": the chooser shown when pasted or dropped data offers
// several foreign formats. Lists them in the accepted order, remembers the
// last choice for the whole process, and for text formats offers "Hex Text".
#pragma once

#include "hexeditor/core/exchange/vid_clip_formats.h"

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <optional>

namespace korvane {

class TFormatSelDialog : public QDialog {
    Q_OBJECT

public:
    TFormatSelDialog(const vid::TClipFormats& formats, bool hexText, QWidget* owner);

    // The format picked last in any chooser of this process (none at first).
    static std::optional<uint32_t> LastChosenFormat;

    // Shows the chooser modally; no value when cancelled. On a pick of a text
    // format, hexText takes the check box's state.
    static std::optional<vid::TVIDClipFormat> Choose(const vid::TClipFormats& formats,
                                                     bool& hexText, QWidget* owner);

    QListWidget* List() const { return FList; }
    QCheckBox* HexTextBox() const { return FHexText; }
    QPushButton* OkButton() const { return FOk; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateHexTextBox();
    vid::TVIDClipFormat FormatAt(int row) const;

    vid::TClipFormats FFormats;
    QListWidget* FList;
    QPushButton* FOk;
    QPushButton* FCancel;
    QCheckBox* FHexText;
};

} // namespace korvane
