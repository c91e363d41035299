#pragma once

#include "catalogue/query/listing_controller.h"
#include "data/models/queries_model.h"

#include <QStringList>

namespace kivorel::catalogue {

// The preset of an archive tab (0 to 8); tabs out of range give the first.
QueriesModel determineTypeBasedOnTab(int index);
QStringList archiveTabLabels();

// The archive: nine tabs, each a fixed preset of the global filters over one list.
// The base by its full name: the QML type registry records it as written.
class ArchivePageController : public kivorel::catalogue::ListingController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentTab READ currentTab NOTIFY tabChanged)
    Q_PROPERTY(QStringList tabs READ tabs CONSTANT)
public:
    explicit ArchivePageController(QObject *parent = nullptr);

    int currentTab() const { return m_tab; }
    QStringList tabs() const { return archiveTabLabels(); }

    void open() override;
    // A click in the tab bar: the list empties, page 1, the loading placeholder, then
    // the new tab's preset over a full reset.
    Q_INVOKABLE void selectTab(int index);
    // Reset, the current tab's preset, then page 1.
    void fetchDataForCurrentTab();

signals:
    void tabChanged();

protected:
    search::SearchQuery query(int page) const override;
    // The archive's reload leaves the list where the user left it.
    bool scrollsAfterReload() const override { return false; }

private:
    int m_tab = 0;
    bool m_opened = false;
};

} // namespace kivorel::catalogue
