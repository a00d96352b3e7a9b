/*
 * Serves a selection snapshot to Qt readers in three formats, rendering each one only on its first
 * request and caching the rendered bytes by lower-cased format name. The snapshot is shared and
 * read-only, so a cached block stays valid for the life of the object.
 */
#include "hexeditor/exchange/vid_clip_mime_data.h"

#include "hexeditor/core/exchange/vid_large_block.h"
#include "hexeditor/exchange/vid_mime_formats.h"

namespace korvane {

TVIDMimeData::TVIDMimeData(std::shared_ptr<const vid::TVIDClipSnapshot> snapshot)
    : FSnapshot(std::move(snapshot)) {}

QStringList TVIDMimeData::formats() const {
    // The private format, the text, and the virtual file's contents.
    return {kMimePrivate, kMimeText, kMimeFileContents};
}

bool TVIDMimeData::hasFormat(const QString& mimeType) const {
    return formats().contains(mimeType, Qt::CaseInsensitive);
}

QVariant TVIDMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
    // Lower-cased so that one cache entry serves every spelling of a format name that hasFormat
    // accepts.
    const QString key = mimeType.toLower();
    if (!hasFormat(key)) {
        return {};
    }
    auto it = FRendered.find(key);
    if (it == FRendered.end()) {
        // Render runs once per format; every later request, whatever type it asks for, is answered
        // from the cache.
        it = FRendered.insert(key, Render(key));
    }
    if (type.id() == QMetaType::QString && key == kMimeText) {
        // Text readers in this process get the bytes as Latin-1 characters:
        // one character per byte, nothing lost or replaced.
        return QString::fromLatin1(*it);
    }
    return *it;
}

QByteArray TVIDMimeData::Render(const QString& mimeType) const {
    const vid::TVIDClipSnapshot& s = *FSnapshot;
    QByteArray block;
    if (mimeType == kMimePrivate) {
        block.resize(static_cast<qsizetype>(s.PrivateSize()));
        vid::AdviseHugePages(block.data(), static_cast<size_t>(block.size()));
        s.WritePrivate(reinterpret_cast<uint8_t*>(block.data()));
    } else if (mimeType == kMimeText) {
        block.resize(static_cast<qsizetype>(s.TextSize()));
        vid::AdviseHugePages(block.data(), static_cast<size_t>(block.size()));
        s.WriteText(block.data());
    } else if (mimeType == kMimeFileContents) {
        // The virtual file's contents are the selected bytes copied unchanged, with no rendering
        // step.
        block = QByteArray(reinterpret_cast<const char*>(s.Bytes().data()), s.Count());
    }
    return block;
}

} // namespace korvane
