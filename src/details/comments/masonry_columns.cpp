#include "details/comments/masonry_columns.h"

#include "core/util/formatting.h"

#include <QPointer>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kivorel::details {

MasonryColumns::MasonryColumns(QQuickItem *parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void MasonryColumns::setPanelColor(const QColor &color)
{
    if (m_panelColor == color)
        return;
    m_panelColor = color;
    emit panelColorChanged();
    update();
}

void MasonryColumns::setPanelRadius(qreal radius)
{
    if (qFuzzyCompare(m_panelRadius, radius))
        return;
    m_panelRadius = radius;
    emit panelRadiusChanged();
    update();
}

void MasonryColumns::setGap(qreal gap)
{
    if (qFuzzyCompare(m_gap, gap))
        return;
    m_gap = gap;
    emit gapChanged();
    emit columnWidthChanged();
    polish();
}

void MasonryColumns::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange) {
        QQuickItem *child = data.item;
        // A cell changes its height as it gains or loses items: what it asks the columns to
        // draw is read again.
        connect(child, &QQuickItem::heightChanged, this, [this, child] {
            m_marks.remove(child);
            polish();
        });
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        // The page hides far cells by their opacity; their panels go with them.
        connect(child, &QQuickItem::opacityChanged, this, &QQuickItem::update);
        polish();
    } else if (change == ItemChildRemovedChange) {
        disconnect(data.item, nullptr, this, nullptr);
        m_marks.remove(data.item);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void MasonryColumns::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width()) {
        emit columnWidthChanged();
        polish();
    }
}

void MasonryColumns::updatePolish()
{
    const qreal right = width() - columnWidth();
    qreal heights[2] = {0, 0};
    for (QQuickItem *child : childItems()) {
        // A repeater is a child too; hidden cells (the loading cell while idle) take no place.
        if (!child->isVisible() || child->inherits("QQuickRepeater"))
            continue;
        const int c = heights[0] <= heights[1] ? 0 : 1;
        child->setPosition(QPointF(c == 0 ? right : 0, heights[c]));
        heights[c] += child->height() + m_gap;
    }
    const qreal content = std::max<qreal>(0, std::max(heights[0], heights[1]) - m_gap);
    if (content != m_contentHeight) {
        m_contentHeight = content;
        emit contentHeightChanged();
    }
    cull();
    update();
}

void MasonryColumns::cull()
{
    const QQuickWindow *win = window();
    if (!win)
        return;
    const qreal reach = win->height() / 4;
    const qreal top = mapToScene(QPointF(0, 0)).y();
    for (QQuickItem *child : childItems()) {
        if (child->inherits("QQuickRepeater"))
            continue;
        const bool far = top + child->y() + child->height() < -reach || top + child->y() > win->height() + reach;
        child->setOpacity(far ? 0 : 1);
    }
}

namespace {

struct Premultiplied {
    uchar r, g, b, a;
};

Premultiplied premultiplied(const QColor &color)
{
    const uchar a = uchar(color.alpha());
    const auto premul = [a](int c) { return uchar(c * a / 255); };
    return {premul(color.red()), premul(color.green()), premul(color.blue()), a};
}

// A point on a rounded rectangle's corner arcs, with its outward direction: the arcs of
// the four corners in turn, so rings at any distance from them follow the same steps.
struct ArcStep {
    float x, y, dx, dy;
};

std::vector<ArcStep> cornerArcs(const QRectF &r, float radius)
{
    const int steps = std::clamp(int(std::ceil(radius * (M_PI / 6))), 3, 18);
    const QPointF corners[4] = {{r.right() - radius, r.top() + radius},
                                {r.right() - radius, r.bottom() - radius},
                                {r.left() + radius, r.bottom() - radius},
                                {r.left() + radius, r.top() + radius}};
    std::vector<ArcStep> arcs;
    arcs.reserve(4 * (steps + 1));
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j <= steps; ++j) {
            const double angle = (k - 1) * M_PI / 2 + j * (M_PI / 2) / steps;
            arcs.push_back(
                {float(corners[k].x()), float(corners[k].y()), float(std::cos(angle)), float(std::sin(angle))});
        }
    }
    return arcs;
}

// One rounded rectangle: a fan from its centre to a ring half a pixel inside its edge, and
// a one-pixel fringe out to a clear ring half a pixel outside, so its edge is smoothed as
// a rectangle item's is.
void appendPanel(std::vector<QSGGeometry::ColoredPoint2D> &vertices, std::vector<quint32> &indices, const QRectF &r,
                 float radius, const QColor &color)
{
    radius = std::min<float>(radius, std::min(r.width(), r.height()) / 2);
    const float inner = std::max(0.f, radius - 0.5f);
    const float outer = radius + 0.5f;
    const Premultiplied c = premultiplied(color);

    const quint32 centre = quint32(vertices.size());
    vertices.push_back({float(r.center().x()), float(r.center().y()), c.r, c.g, c.b, c.a});
    const std::vector<ArcStep> arcs = cornerArcs(r, radius);
    for (const ArcStep &s : arcs) {
        vertices.push_back({s.x + s.dx * inner, s.y + s.dy * inner, c.r, c.g, c.b, c.a});
        vertices.push_back({s.x + s.dx * outer, s.y + s.dy * outer, 0, 0, 0, 0});
    }
    const quint32 ring = quint32(arcs.size());
    for (quint32 i = 0; i < ring; ++i) {
        const quint32 in0 = centre + 1 + 2 * i, out0 = in0 + 1;
        const quint32 in1 = centre + 1 + 2 * ((i + 1) % ring), out1 = in1 + 1;
        indices.insert(indices.end(), {centre, in0, in1, in0, out0, in1, in1, out0, out1});
    }
}

// A one-pixel rounded outline inside the edge of r: a ring at full colour half a pixel in,
// fading to clear a pixel to either side, so it reads as a one-pixel smoothed border.
void appendOutline(std::vector<QSGGeometry::ColoredPoint2D> &vertices, std::vector<quint32> &indices, const QRectF &r,
                   float radius, const QColor &color)
{
    radius = std::min<float>(radius, std::min(r.width(), r.height()) / 2);
    const float offsets[3] = {radius + 0.5f, radius - 0.5f, std::max(0.f, radius - 1.5f)};
    const Premultiplied c = premultiplied(color);

    const quint32 first = quint32(vertices.size());
    const std::vector<ArcStep> arcs = cornerArcs(r, radius);
    for (const ArcStep &s : arcs) {
        vertices.push_back({s.x + s.dx * offsets[0], s.y + s.dy * offsets[0], 0, 0, 0, 0});
        vertices.push_back({s.x + s.dx * offsets[1], s.y + s.dy * offsets[1], c.r, c.g, c.b, c.a});
        vertices.push_back({s.x + s.dx * offsets[2], s.y + s.dy * offsets[2], 0, 0, 0, 0});
    }
    const quint32 ring = quint32(arcs.size());
    for (quint32 i = 0; i < ring; ++i) {
        const quint32 a0 = first + 3 * i, a1 = first + 3 * ((i + 1) % ring);
        for (quint32 band = 0; band < 2; ++band)
            indices.insert(indices.end(),
                           {a0 + band, a0 + band + 1, a1 + band, a1 + band, a0 + band + 1, a1 + band + 1});
    }
}

// A dashed line down the item: dashes of one pixel's width, "dashHeight" tall, spread
// evenly from its top to its bottom, as plain quads like a rectangle item's.
void appendDashes(std::vector<QSGGeometry::ColoredPoint2D> &vertices, std::vector<quint32> &indices, const QRectF &r,
                  float dashHeight, const QColor &color)
{
    const int dashes = Formatting::dashCount(r.height(), dashHeight);
    // Rounded as a rectangle item rounds its colour.
    float red, green, blue, alpha;
    color.getRgbF(&red, &green, &blue, &alpha);
    const auto channel = [alpha](float c) { return uchar(qRound(c * alpha * 255)); };
    const uchar cr = channel(red), cg = channel(green), cb = channel(blue), ca = uchar(qRound(alpha * 255));
    for (int i = 0; i < dashes; ++i) {
        const float top = float(r.top()) + (dashes > 1 ? float(i * (r.height() - dashHeight) / (dashes - 1)) : 0.f);
        const float left = float(r.left()), right = left + 1, bottom = top + dashHeight;
        const quint32 first = quint32(vertices.size());
        vertices.push_back({left, top, cr, cg, cb, ca});
        vertices.push_back({right, top, cr, cg, cb, ca});
        vertices.push_back({left, bottom, cr, cg, cb, ca});
        vertices.push_back({right, bottom, cr, cg, cb, ca});
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
    }
}

// The items inside a cell that ask for an outline ("outlineColor") or a dashed line
// ("dashColor").
void findOutlined(QQuickItem *item, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->property("outlineColor").isValid() || child->property("dashColor").isValid())
            found.append(child);
        findOutlined(child, found);
    }
}

// Whether the item and every item up to the cell is shown.
bool shownIn(const QQuickItem *item, const QQuickItem *cell)
{
    for (; item && item != cell; item = item->parentItem()) {
        if (!item->isVisible() || item->opacity() <= 0)
            return false;
    }
    return item == cell;
}

} // namespace

const MasonryColumns::CellMarks &MasonryColumns::marksOf(QQuickItem *cell)
{
    auto found = m_marks.find(cell);
    if (found != m_marks.end())
        return *found;
    CellMarks marks;
    marks.panel = cell->property("panel").toBool();
    if (marks.panel) {
        QList<QQuickItem *> items;
        findOutlined(cell, items);
        for (QQuickItem *item : std::as_const(items)) {
            const QVariant dash = item->property("dashColor");
            marks.marks.append(dash.isValid()
                                   ? Mark{item, dash.value<QColor>(), item->property("dashHeight").toFloat(), true}
                                   : Mark{item, item->property("outlineColor").value<QColor>(),
                                          item->property("outlineRadius").toFloat(), false});
        }
    }
    return *m_marks.insert(cell, std::move(marks));
}

QSGNode *MasonryColumns::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    std::vector<QSGGeometry::ColoredPoint2D> vertices;
    std::vector<quint32> indices;
    std::vector<QQuickItem *> cells;
    for (QQuickItem *child : childItems()) {
        if (child->isVisible() && child->opacity() > 0 && marksOf(child).panel)
            cells.push_back(child);
    }
    if (m_panelColor.alpha() > 0) {
        for (QQuickItem *cell : cells)
            appendPanel(vertices, indices, QRectF(cell->position(), cell->size()), float(m_panelRadius), m_panelColor);
    }
    // Drawn here, beneath the cells, the outlines and dashed lines keep the texts of
    // different cells mergeable, as the panels do.
    for (QQuickItem *cell : cells) {
        for (const Mark &mark : marksOf(cell).marks) {
            if (!mark.item || !shownIn(mark.item, cell) || mark.color.alpha() == 0)
                continue;
            const QRectF rect = mark.item->mapRectToItem(this, QRectF(0, 0, mark.item->width(), mark.item->height()));
            if (mark.dash)
                appendDashes(vertices, indices, rect, mark.size, mark.color);
            else
                appendOutline(vertices, indices, rect, mark.size, mark.color);
        }
    }
    if (indices.empty()) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGGeometryNode *>(old);
    if (!node) {
        node = new QSGGeometryNode;
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0,
                                         QSGGeometry::UnsignedIntType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    QSGGeometry *geometry = node->geometry();
    geometry->allocate(int(vertices.size()), int(indices.size()));
    std::copy(vertices.begin(), vertices.end(), geometry->vertexDataAsColoredPoint2D());
    std::copy(indices.begin(), indices.end(), geometry->indexDataAsUInt());
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

} // namespace kivorel::details
