/*
 * Maps the editor's clipboard formats to MIME types and reads them from a QMimeData. MimeTypesOf
 * gives each format a list of types, and MimeOffers and MimeBlock both walk that list in order,
 * comparing names without regard to case. File lists go through MimeFileList, and any image can
 * stand in for a bitmap by being converted to a BMP file.
 */
#include "hexeditor/exchange/vid_mime_formats.h"

#include <QBuffer>
#include <QImage>
#include <QUrl>

namespace korvane {

namespace {

// Formats with no common Linux type travel under the names other toolkits
// give native formats, so that a source that has them can offer them.
QString Native(const char* name) {
    // For example, Native("Locale") yields application/x-qt-windows-mime;value="Locale".
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1String(name));
}

} // namespace

QStringList MimeTypesOf(vid::TVIDClipFormat format) {
    using namespace vid;
    // MimeBlock tries the first type of each list first. A format with no case here gets an empty
    // list, so it is never offered.
    switch (format) {
    case cfPrivate:
        return {kMimePrivate};
    case cfHDrop:
        return {QStringLiteral("text/uri-list")};
    case cfText:
        return {kMimeText, QStringLiteral("text/plain;charset=utf-8")};
    case cfRichText:
        return {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
    case cfUnicodeText:
        return {kMimeUtf16};
    case cfBitmap:
        return {QStringLiteral("image/bmp")};
    case cfPalette:
        return {Native("Palette")};
    case cfMetafilePict:
        return {QStringLiteral("image/x-wmf"), QStringLiteral("image/wmf")};
    case cfTiff:
        return {QStringLiteral("image/tiff")};
    case cfOemText:
        return {QStringLiteral("text/plain;charset=ibm437"), Native("OEMText")};
    case cfDib:
        return {Native("DeviceIndependentBitmap")};
    case cfRiff:
        return {Native("RiffAudio")};
    case cfWave:
        return {QStringLiteral("audio/wav"), QStringLiteral("audio/x-wav")};
    case cfEnhMetafile:
        return {QStringLiteral("image/x-emf"), QStringLiteral("image/emf")};
    case cfLocale:
        return {Native("Locale")};
    case cfRegEditHexData:
        return {kMimeRegEdit};
    case cfFileContents:
        return {kMimeFileContents};
    default:
        return {};
    }
}

bool MimeOffers(const QMimeData& data, vid::TVIDClipFormat format) {
    if (format == vid::cfHDrop) {
        // A URI list holding only remote URLs yields no files, so it does not count as a file
        // list.
        return !MimeFileList(data).empty();
    }
    // Any image counts as a bitmap: it is handed over as a bitmap file.
    if (format == vid::cfBitmap && data.hasImage()) {
        return true;
    }
    const QStringList offered = data.formats();
    for (const QString& type : MimeTypesOf(format)) {
        if (offered.contains(type, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

QByteArray MimeBlock(const QMimeData& data, vid::TVIDClipFormat format) {
    const QStringList offered = data.formats();
    for (const QString& type : MimeTypesOf(format)) {
        // The lookup uses the offered name, not the listed one, because the two may differ in
        // case.
        for (const QString& o : offered) {
            if (o.compare(type, Qt::CaseInsensitive) == 0) {
                return data.data(o);
            }
        }
    }
    // This is reached only when no listed type matched, so a source's own image/bmp bytes win over
    // re-encoding.
    if (format == vid::cfBitmap && data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return file;
    }
    return {};
}

std::vector<std::string> MimeFileList(const QMimeData& data) {
    QList<QUrl> urls = data.urls();
    // The file manager format is read only when there is no URL list at all.
    if (urls.isEmpty() && data.hasFormat(kMimeGnomeCopiedFiles)) {
        // "copy" or "cut" on the first line, then one URL per line.
        const QList<QByteArray> lines = data.data(kMimeGnomeCopiedFiles).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            if (!line.isEmpty()) {
                urls.append(QUrl::fromEncoded(line));
            }
        }
    }
    std::vector<std::string> files;
    for (const QUrl& url : urls) {
        // Remote URLs are dropped, so the result can be empty even though URLs were offered.
        if (url.isLocalFile()) {
            files.push_back(url.toLocalFile().toStdString());
        }
    }
    return files;
}

} // namespace korvane
