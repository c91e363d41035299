#include "core/ui/overlay_layer.h"

#include <QQmlEngine>

namespace kivorel {

OverlayLayer &OverlayLayer::instance()
{
    static OverlayLayer *layer = new OverlayLayer; // outlives every view tree
    return *layer;
}

OverlayLayer *OverlayLayer::create(QQmlEngine *, QJSEngine *)
{
    auto *layer = &instance();
    QQmlEngine::setObjectOwnership(layer, QQmlEngine::CppOwnership);
    return layer;
}

void OverlayLayer::setItem(QQuickItem *item)
{
    if (m_item == item)
        return;
    m_item = item;
    // A root view torn down (a restart) leaves no dangling layer behind.
    if (item)
        connect(item, &QObject::destroyed, this, &OverlayLayer::itemChanged, Qt::UniqueConnection);
    emit itemChanged();
}

} // namespace kivorel
