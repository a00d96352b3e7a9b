// Wraps one pane's event handling for the pair, as a replaced window
// procedure would: the pane handles the event first, then the pair hears of
// it. Wrapped are wheel turns (over the data or the scroll bar), user actions
// on the vertical scroll bar, mouse releases over the data, and focus-in.
// Scrolling by keys, caret moves or Seek passes by unseen.
#pragma once

#include <QObject>

namespace korvane {

class TComparePair;
class TVIDarOdurirEx;

class TPaneEventHook : public QObject {
    Q_OBJECT

public:
    TPaneEventHook(TComparePair& pair, TVIDarOdurirEx& pane, int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lets the pane handle the event now, with this filter out of the way.
    bool Dispatch(QObject* watched, QEvent* event);

    TComparePair& FPair;
    TVIDarOdurirEx& FPane;
    int FIndex;
    bool FDispatching = false;
    bool FBarActed = false;
};

} // namespace korvane
