#include "app/workbench/cspin_edit.h"

#include <QSignalBlocker>

#include <algorithm>

namespace korvane {

TCSpinEdit::TCSpinEdit(QWidget* parent) : QSpinBox(parent) {
    setRange(1, 1);
    connect(this, &QSpinBox::valueChanged, this, &TCSpinEdit::Change);
}

void TCSpinEdit::SetBounds(int32_t minValue, int32_t maxValue) {
    if (minValue == FMinValue && maxValue == FMaxValue) {
        return;
    }
    FMinValue = minValue;
    FMaxValue = maxValue;
    // Qt's box needs an ordered range; an empty list gives 1 above 0. New
    // bounds are no user's choice: the value they clamp fires no change.
    const QSignalBlocker quiet(this);
    setRange(std::min(minValue, maxValue), std::max(minValue, maxValue));
}

} // namespace korvane
