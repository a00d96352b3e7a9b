// The clipboard side of an editor control: copy, cut and paste through data
// objects, and the reading of foreign data that paste and drops share. A
// controller of the control: it reaches the editor through TVIDExchangeHost.
#pragma once

#include "hexeditor/core/exchange/vid_clip_formats.h"

#include <QMimeData>
#include <QPointer>
#include <Qt>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>

class QWidget;

namespace vid {
class TVIDEditorCore;
}

namespace korvane {

class TVIDMimeData;

// The exchange settings of a control.
struct TVIDExchangeSettings {
    bool OleDragDrop = false;
    bool ClipboardAsHexText = false;
    bool FlushClipboardAtShutDown = false;
    bool SupportsOtherClipFormats = true;
};

// What the exchange controllers reach of their control.
class TVIDExchangeHost {
public:
    virtual vid::TVIDEditorCore& Core() = 0;
    // The control: the owner of dialogs, message boxes and drags.
    virtual QWidget* Widget() = 0;
    // The widget that receives drags and mouse events (the grid's viewport).
    virtual QWidget* DropWidget() = 0;
    virtual int32_t ShowDragCell(int x, int y) = 0;
    virtual void HideDragCell() = 0;
    virtual int32_t DropPosition() const = 0;
    virtual bool CursorOverSelection(int x, int y) const = 0;
    virtual ~TVIDExchangeHost() = default;
};

class TVIDExchange {
public:
    explicit TVIDExchange(TVIDExchangeHost& host) : FHost(host) {}
    TVIDExchange(const TVIDExchange&) = delete;
    TVIDExchange& operator=(const TVIDExchange&) = delete;

    TVIDExchangeSettings Settings;

    bool CanCopy() const;
    bool CanCut() const;
    bool CanPaste();
    bool CBCopy();
    bool CBCut();
    bool CBPaste();
    bool OwnsClipBoard() const;
    // With flush the data stays on the clipboard after the control is gone;
    // without, the clipboard is emptied. Only while this control owns it.
    void ReleaseClipboard(bool flush);
    // A data object of the selection as copy builds it.
    TVIDMimeData* MakeDataObject() const;

    vid::TClipFormats GetMyOLEFormats() const {
        return vid::GetMyOLEFormats(Settings.SupportsOtherClipFormats);
    }
    // Whether data can be taken (for the operation), remembering the format
    // it would come in; a file list turns a move into a link.
    bool SupportsOLEData(const QMimeData& data, Qt::DropAction& effect,
                         vid::TVIDOLEOperation operation);
    // Reads, converts and places the data; placeDrop places dropped bytes
    // (unused for the clipboard). Failure sets the effect to none.
    using TPlaceDrop = std::function<bool(std::span<const uint8_t> bytes, Qt::DropAction effect)>;
    bool InsertOLEData(const QMimeData& data, Qt::DropAction& effect,
                       vid::TVIDOLEOperation operation, const TPlaceDrop& placeDrop = {});
    // Shows an error that ends an exchange started from the keyboard or the
    // mouse, where no caller could take it.
    void ReportError(const std::exception& error);

    std::optional<vid::TVIDClipFormat> ChosenFormat(vid::TVIDOLEOperation operation) const {
        return FChosenFormat[static_cast<size_t>(operation)];
    }

    // Answers the format chooser instead of showing it (tests, automation).
    std::function<std::optional<vid::TVIDClipFormat>(const vid::TClipFormats& formats,
                                                     bool& hexText)>
        ChooseFormat;

private:
    std::optional<vid::TVIDClipFormat> SelectOLEFormat(const QMimeData& data,
                                                       vid::TVIDOLEOperation operation);

    TVIDExchangeHost& FHost;
    std::array<std::optional<vid::TVIDClipFormat>, 2> FChosenFormat;
    QPointer<TVIDMimeData> FClipboardObject;
};

} // namespace korvane
