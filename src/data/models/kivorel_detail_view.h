#pragma once

#include "data/models/kivorel_detail_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The view's properties, from the title record's field list.
#define KIVOREL_VIEW_PROPERTY(S, Q, name, key, rule, ...) Q_PROPERTY(Q name READ name NOTIFY changed)
#define KIVOREL_VIEW_GETTER(S, Q, name, key, rule, ...)                                                                \
    Q name() const { return ::kivorel::record::toQml<Q>(m_record->name); }

namespace kivorel::title {

// The title record as QML sees it: every field under its member name. One view is shared by
// all holders of a title (the title page, the play, seasons and episodes pages); changes go
// through it so that every binding sees them. Values are converted when read, never at
// reading time of the answer.
class KivorelDetailView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made from a fetched title record")
    KIVOREL_TITLE_FIELDS(KIVOREL_VIEW_PROPERTY, KIVOREL_RECORD_NONE)
public:
    explicit KivorelDetailView(KivorelDetailRef record, QObject *parent = nullptr);

    const KivorelDetailModel &record() const { return *m_record; }
    const KivorelDetailRef &shared() const { return m_record; }

    // Changes the record in place and tells every binding.
    void edit(const std::function<void(KivorelDetailModel &)> &change);
    Q_INVOKABLE void setWatchlist(const QString &value);
    // After a like or dislike: the vote, and the new share and count when the answer gave them.
    void applyLike(const std::string &likeStatus, const std::optional<std::string> &percentLike,
                   std::optional<std::int64_t> likeDisCount);

    KIVOREL_TITLE_FIELDS(KIVOREL_VIEW_GETTER, KIVOREL_RECORD_NONE)

signals:
    void changed();

private:
    KivorelDetailRef m_record;
};

using record::toVariant;

} // namespace kivorel::title

namespace kivorel {
using title::KivorelDetailView;
// The title record of an "allData" argument: the record itself or its view; none otherwise.
KivorelDetailRef recordOfVariant(const QVariant &allData);
} // namespace kivorel
