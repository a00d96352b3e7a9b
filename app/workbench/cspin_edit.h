// The numeric spin edit of the tool bar: a spin box that keeps its bounds as
// given (MaxValue may fall below MinValue, as an empty difference list makes
// it) and reports every value change.
#pragma once

#include <QSpinBox>

#include <cstdint>

namespace korvane {

class TCSpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit TCSpinEdit(QWidget* parent = nullptr);

    int32_t MinValue() const { return FMinValue; }
    int32_t MaxValue() const { return FMaxValue; }
    // The box accepts values between the lower and the higher of the two
    // bounds; a value they clamp changes silently.
    void SetBounds(int32_t minValue, int32_t maxValue);
    int32_t Value() const { return value(); }
    // Fires Change when the shown value changes.
    void SetValue(int32_t v) { setValue(v); }

signals:
    // The shown value changed, by the user or by SetValue.
    void Change(int value);

private:
    int32_t FMinValue = 1;
    int32_t FMaxValue = 1;
};

} // namespace korvane
