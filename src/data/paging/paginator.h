#pragma once

#include "core/state/provider.h"
#include "data/models/record_list_model.h"
#include "data/repositories/paging/current_page.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace kivorel {

// One place of the paginator bar, in reading order (right to left on screen).
struct PaginatorSlot {
    enum Kind { Previous, Page, Ellipsis, Next };
    Kind kind;
    int page = 0; // the page a click goes to (none for an ellipsis)
    bool current = false; // a page button showing the current page
    friend bool operator==(const PaginatorSlot &, const PaginatorSlot &) = default;
};

// The bar for the current page and the total: the previous arrow, page 1, an ellipsis
// where pages are skipped, a window of five pages around the current one, the last
// page and the next arrow.
std::vector<PaginatorSlot> paginatorSlots(int current, int total);

// One place as the bar's buttons read it.
struct PaginatorPlace {
    Q_GADGET
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(int page MEMBER page)
    Q_PROPERTY(bool current MEMBER current)
public:
    QString kind; // "previous" | "page" | "ellipsis" | "next"
    int page = 0;
    bool current = false;
    friend bool operator==(const PaginatorPlace &, const PaginatorPlace &) = default;
};

// The bar's state: watches currentPageProvider; a click stores the page first, then
// tells the owner.
class PaginatorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int totalPages READ totalPages WRITE setTotalPages NOTIFY changed)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    // [{kind: "previous" | "page" | "ellipsis" | "next", page, current}]
    Q_PROPERTY(QVariantList places READ places NOTIFY changed)
    // The same places as rows changed in place, so a new page keeps the bar's buttons.
    Q_PROPERTY(QAbstractItemModel *buttons READ buttons CONSTANT)
public:
    explicit PaginatorState(QObject *parent = nullptr);
    // Tests point it at their own container.
    void setContainer(state::ProviderContainer &container);

    int totalPages() const { return m_total; }
    void setTotalPages(int total);
    int currentPage() const;
    QVariantList places() const;
    QAbstractItemModel *buttons() { return &m_buttons; }

    Q_INVOKABLE void navigateToPage(int page);

signals:
    void changed();
    void pageChanged(int page);

private:
    void rebuild();

    state::ProviderContainer *m_container;
    state::Watch<std::shared_ptr<state::ValueNotifier<int>>> m_watch;
    int m_total = 0;
    bool m_clicked = false; // a click is storing its page; the bar is redrawn after the owner
    RecordListModel<PaginatorPlace> m_buttons;
};

} // namespace kivorel
