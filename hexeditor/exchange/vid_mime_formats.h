// The exchange formats as MIME types: which of them a QMimeData offers and the
// block it carries for each.
#pragma once

#include "hexeditor/core/exchange/vid_clip_formats.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace korvane {

inline const QString kMimePrivate = QStringLiteral("application/x-tvidarodurirex-clipboard-format");
inline const QString kMimeText = QStringLiteral("text/plain");
inline const QString kMimeUtf16 = QStringLiteral("text/plain;charset=utf-16");
inline const QString kMimeFileContents = QStringLiteral("application/octet-stream");
inline const QString kMimeRegEdit = QStringLiteral("application/x-regedit-hexdata");
// Files copied in some file managers.
inline const QString kMimeGnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");

// The MIME types that carry a format, most specific first; empty when the
// format has none here.
QStringList MimeTypesOf(vid::TVIDClipFormat format);

// Whether the data offers the format (a file list: at least one local file).
bool MimeOffers(const QMimeData& data, vid::TVIDClipFormat format);

// The block of a format as the source gives it (an image that is not a
// bitmap file already is converted to one).
QByteArray MimeBlock(const QMimeData& data, vid::TVIDClipFormat format);

// The local files of a file list (a URI list, or files copied in a file
// manager), in order.
std::vector<std::string> MimeFileList(const QMimeData& data);

} // namespace korvane
