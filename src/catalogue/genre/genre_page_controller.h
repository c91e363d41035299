#pragma once

#include "catalogue/query/listing_controller.h"

namespace kivorel::catalogue {

// One genre's films or series: opens over a full reset with the genre alone; the
// category is the post type of every search, whatever the filters say.
// The base by its full name: the QML type registry records it as written.
class GenrePageController : public kivorel::catalogue::ListingController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString genre READ genre WRITE setGenre NOTIFY argumentsChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY argumentsChanged)
    Q_PROPERTY(QString title READ title NOTIFY filtersChanged)
public:
    explicit GenrePageController(QObject *parent = nullptr);

    QString genre() const { return m_genre; }
    void setGenre(const QString &genre);
    QString category() const { return m_category; }
    void setCategory(const QString &category);
    // The genre filter as it stands now.
    QString title() const;

    void open() override;
    // "حذف تمام فیلتر ها": every filter off, the genre too, then page 1.
    Q_INVOKABLE void removeAllFilters();

signals:
    void argumentsChanged();

protected:
    search::SearchQuery query(int page) const override;
    bool showsLoadingOnReload() const override { return false; }

private:
    QString m_genre;
    QString m_category;
    bool m_opened = false;
};

} // namespace kivorel::catalogue
