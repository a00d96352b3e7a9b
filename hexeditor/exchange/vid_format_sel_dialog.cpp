/*
 * A modal list of offered formats. Choose shows it and returns the picked format, or nothing on
 * cancel; for a text format it also writes back the Hex Text checkbox. The format picked last,
 * kept static across dialogs, is preselected. The checkbox is enabled only while a text format is
 * selected, and resizeEvent places the children by hand.
 */
#include "hexeditor/exchange/vid_format_sel_dialog.h"

#include <QGuiApplication>
#include <QScreen>

namespace korvane {

std::optional<uint32_t> TFormatSelDialog::LastChosenFormat;

TFormatSelDialog::TFormatSelDialog(const vid::TClipFormats& formats, bool hexText, QWidget* owner)
    : QDialog(owner), FFormats(formats), FList(new QListWidget(this)),
      FOk(new QPushButton(tr("OK"), this)), FCancel(new QPushButton(tr("Cancel"), this)),
      FHexText(new QCheckBox(tr("Hex Text"), this)) {
    setWindowTitle(QStringLiteral("Select Data Format"));
    // A fixed border: the size is set once, a quarter of the screen each way.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // Example: a 1920x1080 screen gives 480x270. Without a screen the size is 320x240, and it is
    // never smaller than 240x180.
    const QSize size = screen ? screen->size() / 4 : QSize(320, 240);
    setFixedSize(size.expandedTo(QSize(240, 180)));
    FOk->setDefault(true);
    // OK stays disabled for an empty list, where no row can be chosen.
    FOk->setEnabled(false);
    FHexText->setEnabled(false);
    FHexText->setChecked(hexText);
    for (vid::TVIDClipFormat f : FFormats) {
        FList->addItem(QString::fromStdString(vid::FormatLabel(f)));
    }
    if (!FFormats.empty()) {
        FOk->setEnabled(true);
        int row = 0;
        for (size_t i = 0; i < FFormats.size(); ++i) {
            // The loop keeps the last match; without any match, row 0 is selected.
            if (LastChosenFormat && FFormats[i] == *LastChosenFormat) {
                row = static_cast<int>(i);
            }
        }
        FList->setCurrentRow(row);
    }
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FList, &QListWidget::currentRowChanged, this, [this] { UpdateHexTextBox(); });
    connect(FList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    UpdateHexTextBox();
}

vid::TVIDClipFormat TFormatSelDialog::FormatAt(int row) const {
    return FFormats[static_cast<size_t>(row)];
}

void TFormatSelDialog::UpdateHexTextBox() {
    const int row = FList->currentRow();
    FHexText->setEnabled(row >= 0 && vid::IsTextFormat(FormatAt(row)));
}

void TFormatSelDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    const int buttonH = FOk->sizeHint().height();
    const int boxH = FHexText->sizeHint().height();
    const int buttonW = w / 2 - 32;
    // The list fills the top and leaves room for the buttons, the checkbox and the margins; its
    // height is clamped at zero on a tiny dialog.
    FList->setGeometry(0, 0, w, std::max(0, h - buttonH - boxH - 24));
    FOk->setGeometry(16, h - 8 - buttonH, buttonW, buttonH);
    FCancel->setGeometry(w - 16 - buttonW, h - 8 - buttonH, buttonW, buttonH);
    FHexText->setGeometry(16, h - 8 - buttonH - 8 - boxH, w - 16, boxH);
}

std::optional<vid::TVIDClipFormat> TFormatSelDialog::Choose(const vid::TClipFormats& formats,
                                                            bool& hexText, QWidget* owner) {
    TFormatSelDialog dialog(formats, hexText, owner ? owner->window() : nullptr);
    // Cancel, or no current row, returns nothing and leaves hexText untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.FList->currentRow() < 0) {
        return std::nullopt;
    }
    const vid::TVIDClipFormat picked = dialog.FormatAt(dialog.FList->currentRow());
    if (vid::IsTextFormat(picked)) {
        // hexText changes only for a text format, where the checkbox was enabled.
        hexText = dialog.FHexText->isChecked();
    }
    LastChosenFormat = picked;
    return picked;
}

} // namespace korvane
