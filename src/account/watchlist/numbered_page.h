#pragma once

#include "core/state/provider.h"
#include "data/repositories/paging/current_page.h"

#include <QtGlobal>

namespace kivorel::account {

// The page number of one numbered list. The paginator bar shows one shared number, so the
// list writes its own into it whenever it loads or comes back on top; of overlapping loads
// only the newest may end the loading view.
class NumberedPage {
public:
    explicit NumberedPage(state::ProviderContainer *&container) : m_container(container) { }

    int page() const { return m_page; }
    // A load: page 1 when reset, else the bar's page; the bar then shows it. Gives its ticket.
    quint64 begin(bool reset)
    {
        auto bar = m_container->read(currentPageProvider);
        m_page = reset ? 1 : bar->state();
        bar->set(m_page);
        return ++m_ticket;
    }
    bool latest(quint64 ticket) const { return ticket == m_ticket; }
    // Back on top of the stack: the bar shows this list's page again.
    void showOnBar() const
    {
        if (m_page > 0)
            m_container->read(currentPageProvider)->set(m_page);
    }

private:
    state::ProviderContainer *&m_container;
    int m_page = 0;
    quint64 m_ticket = 0;
};

} // namespace kivorel::account
