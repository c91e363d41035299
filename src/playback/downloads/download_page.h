/*
 * Gives QML a title's download links as plain lists and maps, and takes clicks back as addresses
 * or as season and group indices. The view sets postID and imageUrl, then calls open();
 * contentChanged tells it to read the state and the lists again. Group toggles have a signal of
 * their own, so opening a group does not cause the link lists to be rebuilt.
 */
#pragma once

#include "core/state/provider_container.h"
#include "data/models/kivorel_dllinks_model.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace kivorel {

// The title page's download-links box: the title's links by film version or by
// season and group, copied, opened outside or handed to the in-app downloader.
class DownloadPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postID READ postID WRITE setPostID NOTIFY postIDChanged)
    Q_PROPERTY(QString imageUrl READ imageUrl WRITE setImageUrl NOTIFY imageUrlChanged)
    Q_PROPERTY(int state READ state NOTIFY contentChanged)
    Q_PROPERTY(bool isSeries READ isSeries NOTIFY contentChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY contentChanged)
    Q_PROPERTY(QVariantList movieGroups READ movieGroups NOTIFY contentChanged)
    Q_PROPERTY(QVariantList seasons READ seasons NOTIFY contentChanged)
    Q_PROPERTY(QVariantList openGroups READ openGroups NOTIFY openGroupsChanged)

public:
    // Empty covers a failed load as well as a title without links, so the view cannot tell the two
    // apart by this value.
    enum State { Loading, Empty, Ready };
    Q_ENUM(State)

    explicit DownloadPageController(QObject *parent = nullptr);

    QString postID() const { return m_postID; }
    void setPostID(const QString &id);
    QString imageUrl() const { return m_imageUrl; }
    void setImageUrl(const QString &url);
    int state() const;
    bool isSeries() const;
    bool signedIn() const { return m_signedIn; }
    QVariantList movieGroups() const;
    QVariantList seasons() const;
    QVariantList openGroups() const;

    // The page's first load (its own timer).
    Q_INVOKABLE void open();
    Q_INVOKABLE void toggleGroup(int position);
    Q_INVOKABLE bool seasonOpen(int season) const;
    Q_INVOKABLE void setSeasonOpen(int season, bool open);
    Q_INVOKABLE void launchUrl(const QString &url, bool announce, bool isMovie);
    Q_INVOKABLE void copyUrl(const QString &text);
    Q_INVOKABLE void copyAll(int season, int position);
    Q_INVOKABLE void downloadAll(int season, int position);

    static QString qualityNote(const QString &quality);
    // Each address followed by a line feed.
    static QString joinLinks(const QStringList &links);
    // A position outside the list counts as closed, since toggleGroup() lengthens the list only
    // when needed.
    static bool groupOpen(const QVariantList &openGroups, int position);

signals:
    void postIDChanged();
    void imageUrlChanged();
    void contentChanged();
    void openGroupsChanged();

private:
    const KivorelDlLinksModel *model() const;
    QStringList groupLinks(int season, int position) const;

    QString m_postID;
    QString m_imageUrl;
    // Set by the first open() and never reset.
    bool m_opened = false;
    // A snapshot taken in open(); a later sign-in does not change it.
    bool m_signedIn = false;
    QVariantList m_open; // by a group's position in its season
    // Unset until open(), which state() reports as Loading.
    state::Watch<state::AsyncValue<KivorelDlLinksModel>> m_links;
};

} // namespace kivorel
