#include "data/paging/paginator.h"

#include "data/models/record_list_assign.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace kivorel {

std::vector<PaginatorSlot> paginatorSlots(int c, int t)
{
    std::vector<PaginatorSlot> out;
    out.reserve(11); // two arrows, two ends, two ellipses and five pages at most
    if (c > 1)
        out.push_back({PaginatorSlot::Previous, c - 1});
    int s = std::max(1, c - 2);
    int e = std::min(t, c + 2);
    if (c <= 3)
        e = std::min(5, t);
    if (c >= t - 2)
        s = std::max(1, t - 4);
    if (s > 2) {
        out.push_back({PaginatorSlot::Page, 1, c == 1});
        out.push_back({PaginatorSlot::Ellipsis});
    } else if (s == 2) {
        out.push_back({PaginatorSlot::Page, 1, c == 1});
    }
    for (int p = s; p <= e; ++p)
        out.push_back({PaginatorSlot::Page, p, p == c});
    if (e < t - 1) {
        out.push_back({PaginatorSlot::Ellipsis});
        out.push_back({PaginatorSlot::Page, t, t == c});
    } else if (e == t - 1) {
        out.push_back({PaginatorSlot::Page, t, t == c});
    }
    if (c < t)
        out.push_back({PaginatorSlot::Next, c + 1});
    return out;
}

PaginatorState::PaginatorState(QObject *parent) : QObject(parent), m_buttons(this)
{
    setContainer(state::ProviderContainer::instance());
}

void PaginatorState::setContainer(state::ProviderContainer &container)
{
    m_container = &container;
    m_watch = container.watch(currentPageProvider, [this] {
        if (!m_clicked)
            rebuild();
    });
    rebuild();
}

void PaginatorState::setTotalPages(int total)
{
    if (total == m_total)
        return;
    m_total = total;
    rebuild();
}

int PaginatorState::currentPage() const { return m_watch ? m_watch.state()->state() : 1; }

QVariantList PaginatorState::places() const
{
    QVariantList out;
    for (const auto &p : m_buttons.rows())
        out.push_back(QVariantMap{{QStringLiteral("kind"), p.kind},
                                  {QStringLiteral("page"), p.page},
                                  {QStringLiteral("current"), p.current}});
    return out;
}

void PaginatorState::rebuild()
{
    qDebug().noquote() << "totalPage " + QString::number(m_total);
    static const QString kinds[] = {QStringLiteral("previous"), QStringLiteral("page"), QStringLiteral("ellipsis"),
                                    QStringLiteral("next")};
    std::vector<PaginatorPlace> places;
    for (const auto &s : paginatorSlots(currentPage(), m_total))
        places.push_back({kinds[s.kind], s.page, s.current});
    assignRows(m_buttons, std::move(places));
    emit changed();
}

void PaginatorState::navigateToPage(int page)
{
    // Stored first: the owner's reload reads the provider. The bar is redrawn once the
    // owner has started it, so its request does not wait for the buttons (all of them
    // move when the previous arrow comes or goes); both show in the same frame.
    m_clicked = true;
    m_container->read(currentPageProvider)->set(page);
    m_clicked = false;
    const QPointer<PaginatorState> self(this);
    emit pageChanged(page);
    if (self)
        rebuild();
}

} // namespace kivorel
