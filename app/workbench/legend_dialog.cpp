/*
 * Shows four swatches on a frame and catches mouse releases on them through this dialog's event
 * filter; a release opens the colour choice, and an accepted colour updates FColors, repaints the
 * swatches and emits colorChosen. Swatch i, its caption and its TCompareColors field are paired by
 * index through kCompareColorNames.
 */
#include "app/workbench/legend_dialog.h"

#include "app/workbench/compare_color_store.h"

#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace korvane {

namespace {

// TColor keeps red in bits 0 to 7, green in 8 to 15 and blue in 16 to 23; higher bits are dropped.
// Number is the inverse, e.g. QColor(255, 0, 16) gives 0x1000FF.
QColor Rgb(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

TColor Number(const QColor& c) {
    return static_cast<TColor>(c.red()) | static_cast<TColor>(c.green()) << 8 |
           static_cast<TColor>(c.blue()) << 16;
}

constexpr const char* kCaptions[4] = {"Different data", "Different start", "External data",
                                      "Same data"};

} // namespace

bool TColorDialog::Run(QWidget* parent) {
    // A set Execute replaces the Qt dialog entirely and decides Color and the result itself.
    if (Execute) {
        return Execute(*this);
    }
    const QColor chosen = QColorDialog::getColor(Rgb(Color), parent);
    // getColor returns an invalid colour on Cancel; Color then keeps its old value.
    if (!chosen.isValid()) {
        return false;
    }
    Color = Number(chosen);
    return true;
}

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Legend"));
    setModal(false);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    for (int i = 0; i < 4; ++i) {
        auto* swatch = new QFrame(panel);
        swatch->setObjectName(QString::fromLatin1(kCompareColorNames[i].name));
        swatch->setFixedSize(25, 25);
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->installEventFilter(this);
        grid->addWidget(swatch, i, 0);
        grid->addWidget(new QLabel(QString::fromLatin1(kCaptions[i]), panel), i, 1);
        FSwatches[i] = swatch;
    }
    auto* layout = new QGridLayout(this);
    layout->addWidget(panel, 0, 0);
    setFixedSize(208, 159);
    // Paints the default-constructed colours until the owner calls SetColors.
    SetColors(FColors);
}

void TForm2::SetColors(const TCompareColors& colors) {
    FColors = colors;
    for (int i = 0; i < 4; ++i) {
        QPalette palette = FSwatches[i]->palette();
        palette.setColor(QPalette::Window, Rgb(colors.*kCompareColorNames[i].field));
        FSwatches[i]->setPalette(palette);
    }
}

void TForm2::defcMouseUp(int index) {
    if (!ColorDialog1.Run(this)) {
        return;
    }
    // Edits a copy so SetColors both stores and repaints; the signal then carries the updated
    // FColors.
    TCompareColors colors = FColors;
    colors.*kCompareColorNames[index].field = ColorDialog1.Color;
    SetColors(colors);
    emit colorChosen(kCompareColorNames[index].name, ColorDialog1.Color, FColors);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 4; ++i) {
            if (watched == FSwatches[i]) {
                defcMouseUp(i);
                // Consumes the release so the swatch frame does not handle it as well.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace korvane
