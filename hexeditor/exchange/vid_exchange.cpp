/*
 * Implements copy, cut and paste through the system clipboard, plus the reading of foreign data
 * that drops also use. Copy builds a TVIDMimeData from a selection snapshot, hands it to the
 * clipboard, and keeps a guarded pointer to it so ownership can be checked later. SupportsOLEData
 * picks a format for each operation and stores it in FChosenFormat. SelectOLEFormat reuses that
 * format or asks for one. InsertOLEData converts the chosen format to bytes, trims them to whole
 * units, then either pastes them or passes them to the drop callback.
 */
#include "hexeditor/exchange/vid_exchange.h"

#include "hexeditor/core/edit/vid_editor_core.h"
#include "hexeditor/core/exchange/vid_clip_editing.h"
#include "hexeditor/core/text/vid_hex_text.h"
#include "hexeditor/exchange/vid_clip_mime_data.h"
#include "hexeditor/exchange/vid_format_sel_dialog.h"
#include "hexeditor/exchange/vid_mime_formats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

namespace korvane {

namespace {

// The wait cursor for the span of one operation.
struct TWaitCursor {
    // The override cursor is restored in the destructor, so it also ends when an exception leaves
    // the scope.
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

size_t Index(vid::TVIDOLEOperation operation) {
    // Turns the operation into an index into FChosenFormat, which has one slot per operation.
    return static_cast<size_t>(operation);
}

} // namespace

void TVIDExchange::ReportError(const std::exception& error) {
    QMessageBox::critical(FHost.Widget(), QStringLiteral("Korvane"),
                          QString::fromStdString(error.what()));
}

bool TVIDExchange::CanCopy() const {
    return vid::CanCopy(FHost.Core());
}

bool TVIDExchange::CanCut() const {
    return vid::CanCut(FHost.Core());
}

bool TVIDExchange::CanPaste() {
    if (!vid::CanPasteInto(FHost.Core())) {
        return false;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Paste has no effect to report; the local value only satisfies SupportsOLEData's signature.
    Qt::DropAction effect = Qt::CopyAction;
    return data != nullptr && SupportsOLEData(*data, effect, vid::TVIDOLEOperation::oleClipboard);
}

TVIDMimeData* TVIDExchange::MakeDataObject() const {
    auto snapshot = std::make_shared<vid::TVIDClipSnapshot>(
        vid::SnapshotSelection(FHost.Core(), Settings.ClipboardAsHexText));
    return new TVIDMimeData(std::move(snapshot));
}

bool TVIDExchange::CBCopy() {
    if (!CanCopy()) {
        return false;
    }
    TWaitCursor wait;
    TVIDMimeData* data = MakeDataObject();
    // The QPointer becomes null when the clipboard deletes the object, and OwnsClipBoard then
    // answers false.
    FClipboardObject = data;
    // The clipboard owns the data from here on.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

bool TVIDExchange::CBCut() {
    // Cut copies first; if the copy fails, nothing is deleted.
    if (!CanCut() || !CBCopy()) {
        return false;
    }
    TWaitCursor wait;
    vid::DeleteCutSelection(FHost.Core());
    return true;
}

bool TVIDExchange::CBPaste() {
    if (!CanPaste()) {
        return false;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr) {
        return false;
    }
    Qt::DropAction effect = Qt::CopyAction;
    return InsertOLEData(*data, effect, vid::TVIDOLEOperation::oleClipboard);
}

bool TVIDExchange::OwnsClipBoard() const {
    // This control owns the clipboard only while the clipboard still holds exactly the object it
    // put there; a later copy from anywhere replaces that object.
    return FClipboardObject != nullptr &&
           QGuiApplication::clipboard()->mimeData() == FClipboardObject.data();
}

void TVIDExchange::ReleaseClipboard(bool flush) {
    if (!OwnsClipBoard()) {
        return;
    }
    if (!flush) {
        QGuiApplication::clipboard()->clear();
    }
    // With flush the data object stays: it holds its own snapshot and renders
    // without the control, for as long as this process serves the clipboard.
}

bool TVIDExchange::SupportsOLEData(const QMimeData& data, Qt::DropAction& effect,
                                   vid::TVIDOLEOperation operation) {
    // A read-only view takes no data, so paste and drop are both refused.
    if (FHost.Core().ReadOnlyView) {
        return false;
    }
    const auto format = vid::OLEHasSupportedFormat(
        [&](vid::TVIDClipFormat f) { return MimeOffers(data, f); }, GetMyOLEFormats());
    if (!format) {
        return false;
    }
    // Remembered so that SelectOLEFormat and ModifyOLEDropEffect work from the same format this
    // check found.
    FChosenFormat[Index(operation)] = format;
    if (*format == vid::cfHDrop && effect == Qt::MoveAction) {
        effect = Qt::LinkAction;
    }
    return true;
}

std::optional<vid::TVIDClipFormat> TVIDExchange::SelectOLEFormat(const QMimeData& data,
                                                                 vid::TVIDOLEOperation operation) {
    std::optional<vid::TVIDClipFormat> f = FChosenFormat[Index(operation)];
    // A remembered private block or file list is reused without asking. For any other format, or
    // none, the offered list is consulted: a single format is taken directly, and several go to
    // ChooseFormat or the dialog.
    if (!f || (*f != vid::cfPrivate && *f != vid::cfHDrop)) {
        const vid::TClipFormats offered = vid::OfferedFormats(
            [&](vid::TVIDClipFormat c) { return MimeOffers(data, c); }, GetMyOLEFormats());
        if (offered.empty()) {
            return std::nullopt;
        }
        if (offered.size() == 1) {
            f = offered.front();
        } else if (ChooseFormat) {
            // The chooser receives the hex-text setting by reference and may change it.
            f = ChooseFormat(offered, Settings.ClipboardAsHexText);
        } else {
            f = TFormatSelDialog::Choose(offered, Settings.ClipboardAsHexText, FHost.Widget());
        }
        if (!f) {
            return std::nullopt;
        }
    }
    FChosenFormat[Index(operation)] = f;
    return f;
}

bool TVIDExchange::InsertOLEData(const QMimeData& data, Qt::DropAction& effect,
                                 vid::TVIDOLEOperation operation, const TPlaceDrop& placeDrop) {
    TWaitCursor wait;
    vid::TVIDEditorCore& core = FHost.Core();
    bool ok = false;
    const std::optional<vid::TVIDClipFormat> f = SelectOLEFormat(data, operation);
    if (f) {
        QByteArray block;
        vid::TVIDClipBytes bytes;
        if (*f == vid::cfHDrop) {
            const std::vector<std::string> files = MimeFileList(data);
            // An empty file list leaves bytes empty, so the count below is zero and nothing is
            // placed.
            if (!files.empty()) {
                bytes =
                    vid::TVIDClipBytes::Own(vid::FileListBytes(files, effect == Qt::LinkAction));
            }
        } else if (const auto* own = qobject_cast<const TVIDMimeData*>(&data);
                   own != nullptr && *f == vid::cfPrivate) {
            // Copied in this process: the snapshot's bytes, without rendering
            // and decoding the private block first.
            bytes = vid::TVIDClipBytes::View(own->Snapshot().Bytes());
        } else {
            // block is declared outside these branches, so it lives until the end of the if, past
            // every use of bytes built from its view.
            block = MimeBlock(data, *f);
            const vid::TBytesView view(reinterpret_cast<const uint8_t*>(block.constData()),
                                       static_cast<size_t>(block.size()));
            bytes = vid::ClipDataToBytes(*f, view, core.UnicodeBigEndian());
            // Hex text is converted to binary only for a text format pasted from the clipboard
            // with the setting on; dropped text is taken literally.
            if (!bytes.empty() && vid::IsTextFormat(*f) &&
                operation == vid::TVIDOLEOperation::oleClipboard && Settings.ClipboardAsHexText) {
                const vid::TBytesView text = bytes.Bytes();
                bytes = vid::TVIDClipBytes::Own(vid::ConvertHexToBin(
                    std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                    core.SwapNibbles));
            }
        }
        // Fewer bytes than one whole unit place nothing, and the call fails.
        const int32_t count = vid::WholeUnits(core, bytes.size());
        if (count >= 1) {
            const auto taken = bytes.Bytes().first(static_cast<size_t>(count));
            if (operation == vid::TVIDOLEOperation::oleClipboard) {
                vid::PasteData(core, taken, vid::kDescPaste);
                ok = true;
            } else if (placeDrop) {
                ok = placeDrop(taken, effect);
            }
        }
    }
    if (!ok) {
        // On failure the caller's effect becomes ignore, so a drop target reports that nothing was
        // done.
        effect = Qt::IgnoreAction;
    }
    return ok;
}

} // namespace korvane
