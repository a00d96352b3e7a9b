// The data object copy and drag hand out: a snapshot of the selection that
// renders each format only when a reader asks for it (so copying a large
// selection builds no hex text nobody reads), caching what it rendered.
#pragma once

#include "hexeditor/core/exchange/vid_clip_snapshot.h"

#include <QHash>
#include <QMimeData>

#include <memory>
#include <optional>

namespace korvane {

class TVIDMimeData : public QMimeData {
    Q_OBJECT

public:
    explicit TVIDMimeData(std::shared_ptr<const vid::TVIDClipSnapshot> snapshot);

    const vid::TVIDClipSnapshot& Snapshot() const { return *FSnapshot; }
    // The effect a drop target in this process performed with this data.
    std::optional<Qt::DropAction> PerformedEffect;

    // Whether a format has been rendered (asked for) yet.
    bool Rendered(const QString& mimeType) const { return FRendered.contains(mimeType); }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QByteArray Render(const QString& mimeType) const;

    std::shared_ptr<const vid::TVIDClipSnapshot> FSnapshot;
    mutable QHash<QString, QByteArray> FRendered;
};

} // namespace korvane
