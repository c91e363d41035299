/*
 * Shapes one title's download links for QML and carries out the copy, launch and download requests
 * that come back. open() starts watching the links provider; model() then hands the current value
 * to the getters, which build their lists afresh at each read, so contentChanged is enough to
 * refresh the view. Requests name a season and a group by index, and groupLinks() looks them up in
 * the same model. A stored setting, read at each request, decides whether links go to
 * DownloadManager or to launch(). Season panels keep their open state process-wide, groups keep
 * theirs in the controller.
 */
#include "playback/downloads/download_page.h"

#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/ui/snack_mixin.h"
#include "core/util/formatting.h"
#include "core/util/spawn.h"
#include "data/repositories/details/dllinks_provider.h"
#include "playback/downloads/download_manager.h"
#include "playback/downloads/file_names.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>

namespace kivorel {

namespace {

state::ProviderContainer &container() { return state::ProviderContainer::instance(); }

// A missing value and an empty one both come out as an empty QString, so one isEmpty() test covers
// both. The bytes are decoded as UTF-8, which the Persian titles need.
QString qs(const std::optional<std::string> &s) { return s ? QString::fromStdString(*s) : QString(); }

const QString kAdded = QStringLiteral("به لیست دانلود ها اضافه شد");
// The folder dialog itself failed: the download was not added, and the user must know.
const QString kNoFolderDialog = QStringLiteral("پنجره انتخاب پوشه باز نشد؛ دانلود اضافه نشد");

// Season panels keep their open state across boxes, as their storage keys do.
QHash<QString, bool> &seasonStates()
{
    // Lives as long as the process and is handed out by reference, so a write made through one
    // controller is seen by the next.
    static QHash<QString, bool> states;
    return states;
}

// A missing key, an unreadable value and a value of another type all count as off, which sends
// links to launch(). Storage is asked at each call, so a changed setting applies to the next
// click.
bool inAppDownloader()
{
    LocalStorageCore storage;
    const QString key = QString::fromLatin1(LocalStorageCore::kUseInAppDownloader);
    if (!storage.exist(key))
        return false;
    // The type is tested before get<bool>(), so a stored string or number gives false instead of a
    // failed conversion.
    const auto value = storage.read(key);
    return value && value->is_boolean() && value->get<bool>();
}

// A template, so that it takes whatever item type a film list holds, provided it has these fields.
// A missing access flag counts as no access.
template <class Item>
QVariantMap fileCard(const Item &item, const QString &kind)
{
    QVariantMap card;
    card[QStringLiteral("access")] = item.access.value_or(false);
    card[QStringLiteral("link")] = qs(item.linkdl);
    card[QStringLiteral("quality")] = qs(item.quality);
    card[QStringLiteral("size")] = qs(item.size);
    card[QStringLiteral("encoder")] = qs(item.encoder);
    card[QStringLiteral("note")] = DownloadPageController::qualityNote(qs(item.quality));
    const QString type = qs(item.subtitleType);
    // The kind outranks the item's own subtitle type: a "none" card says "No Subtitle" whatever
    // the type holds. Otherwise a type such as "softsub" gives "SoftSub" in any letter case, an
    // empty type gives no badge, and any other text gives "HardSub".
    card[QStringLiteral("badge")] = kind == QLatin1String("none")
                                        ? QStringLiteral("No Subtitle")
                                        : (type.contains(QLatin1String("Soft"), Qt::CaseInsensitive)
                                               ? QStringLiteral("SoftSub")
                                           : type.isEmpty() ? QString()
                                                            : QStringLiteral("HardSub"));
    return card;
}

} // namespace

DownloadPageController::DownloadPageController(QObject *parent) : QObject(parent) { }

// Only stores the id and signals; it does not load. open() reads the id once, so it has to be set
// before that call.
void DownloadPageController::setPostID(const QString &id)
{
    if (m_postID == id)
        return;
    m_postID = id;
    emit postIDChanged();
}

void DownloadPageController::setImageUrl(const QString &url)
{
    if (m_imageUrl == url)
        return;
    m_imageUrl = url;
    emit imageUrlChanged();
}

void DownloadPageController::open()
{
    // One watch per controller: a second call returns here, and neither the links nor the sign-in
    // state are looked up again.
    if (m_opened)
        return;
    m_opened = true;
    m_signedIn = JwtTokenHelper().existJwtToken();
    // The callback holds a QPointer rather than a bare this, so a notification that comes after
    // the controller's destruction finds null and does nothing.
    QPointer<DownloadPageController> self(this);
    m_links = container().watch(getDownloadLinksProvider(m_postID), [self] {
        if (self)
            emit self->contentChanged();
    });
    // Needed besides the callback: signedIn shares this signal and has just been set, and m_links
    // is assigned only once watch() has returned.
    emit contentChanged();
}

// Null before open(), after an error and while no value has come. The pointer leads into the
// watched state, so callers use it within one call and never store it, since a later update may
// replace the value.
const KivorelDlLinksModel *DownloadPageController::model() const
{
    if (!m_links || m_links.state().hasError() || !m_links.state().hasValue())
        return nullptr;
    return &m_links.state().value();
}

int DownloadPageController::state() const
{
    // Loading is reported only while there is nothing to show: a reload that still holds a value
    // goes on to the checks below. Without a watch, before open(), the answer is Loading too.
    if (!m_links || (m_links.state().isLoading() && !m_links.state().hasValue()))
        return Loading;
    const auto *m = model();
    // A failed load ends here as well, because model() gives null for an error. The lists are
    // tested for presence, not for content.
    if (!m || (!m->seriesLinks && !m->moviesLinks))
        return Empty;
    return Ready;
}

bool DownloadPageController::isSeries() const
{
    // A series list that is present but empty does not make the title a series.
    const auto *m = model();
    return m && m->seriesLinks && !m->seriesLinks->empty();
}

// The first match wins, so the order of the tests matters: "1080p 10bit 3D" gets the 10bit note
// and not the 3D one. Matching is case-sensitive, and a quality without a known mark gets an empty
// note.
QString DownloadPageController::qualityNote(const QString &quality)
{
    if (quality.contains(QLatin1String("10bit")))
        return QStringLiteral("نسخه های 10bit دارای عمق رنگ بیشتر و وضوح بهتری میباشند.");
    if (quality.contains(QLatin1String("3D")))
        return QStringLiteral("نسخه سه بعدی دارای دو تصویر می باشد و فقط با عینک مخصوص قابل تماشا می باشد.");
    if (quality.contains(QLatin1String("CAM")) || quality.contains(QLatin1String("HDCAM"))
        || quality.contains(QLatin1String("TS")))
        return QStringLiteral("نسخه دارای کیفیت پایین ضبط شده از پرده سینما می باشد.");
    return {};
}

QString DownloadPageController::joinLinks(const QStringList &links)
{
    QString out;
    for (const auto &link : links)
        out += link + QLatin1Char('\n');
    return out;
}

bool DownloadPageController::groupOpen(const QVariantList &openGroups, int position)
{
    return position >= 0 && position < openGroups.size() && openGroups[position].toBool();
}

// Groups come in a fixed order, subtitled, dubbed, then without subtitles, but an empty list adds
// no group. Positions therefore shift: with no subtitled files the dubbed group is at 0. "kind" is
// what identifies a group.
QVariantList DownloadPageController::movieGroups() const
{
    QVariantList out;
    const auto *m = model();
    if (!m || !m->moviesLinks)
        return out;
    const auto &links = *m->moviesLinks;
    const auto group = [&](const QString &kind, const QString &name, const QString &badge, const QString &color,
                           QVariantList cards) {
        out.append(QVariantMap{{QStringLiteral("kind"), kind},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("badge"), badge},
                               {QStringLiteral("color"), color},
                               {QStringLiteral("cards"), cards}});
    };
    if (!links.stickySubtitle.empty()) {
        QVariantList cards;
        for (const auto &item : links.stickySubtitle)
            cards.append(fileCard(item, QStringLiteral("subtitle")));
        group(QStringLiteral("subtitle"), QStringLiteral("نسخه زیرنویس فارسی چسبیده"), QStringLiteral("زیرنویس"),
              QStringLiteral("#E98308"), cards);
    }
    if (!links.dubled.empty()) {
        QVariantList cards;
        for (const auto &item : links.dubled) {
            QVariantMap card = fileCard(item, QStringLiteral("dubbed"));
            QVariantList sounds;
            // Separate sound tracks need both the item's access flag and a signed-in user.
            // Otherwise "sounds" stays an empty list, which the card still carries.
            const bool mayTake = item.access.value_or(false) && m_signedIn;
            const auto sound = [&](const std::optional<std::string> &link, const std::optional<std::string> &title) {
                // Each of the two tracks is judged alone: one with no link is left out, and one
                // with a link but no title gets the default title.
                if (mayTake && !qs(link).isEmpty())
                    sounds.append(QVariantMap{{QStringLiteral("link"), qs(link)},
                                              {QStringLiteral("title"),
                                               qs(title).isEmpty() ? QStringLiteral("دانلود صوت") : qs(title)}});
            };
            sound(item.dubbedSoundLink1, item.dubbedSoundTitle1);
            sound(item.dubbedSoundLink2, item.dubbedSoundTitle2);
            card[QStringLiteral("sounds")] = sounds;
            cards.append(card);
        }
        group(QStringLiteral("dubbed"), QStringLiteral("نسخه دوبله فارسی"), QStringLiteral("دوبله"),
              QStringLiteral("#25AC2C"), cards);
    }
    if (!links.other.empty()) {
        QVariantList cards;
        for (const auto &item : links.other)
            cards.append(fileCard(item, QStringLiteral("none")));
        group(QStringLiteral("none"), QStringLiteral("نسخه بدون زیرنویس"), QStringLiteral("نسخه بدون زیرنویس"),
              QStringLiteral("#B3FFFFFF"), cards);
    }
    return out;
}

QVariantList DownloadPageController::seasons() const
{
    QVariantList out;
    const auto *m = model();
    if (!m || !m->seriesLinks)
        return out;
    const auto &texts = m->seriesLinksSeasonsText;
    // No season or group is skipped, even an empty one, so the view's indices match those
    // groupLinks() uses on the model.
    for (std::size_t s = 0; s < m->seriesLinks->size(); ++s) {
        const auto &groups = (*m->seriesLinks)[s];
        QVariantList tiles;
        for (const auto &g : groups) {
            QVariantList episodes;
            // The links decide how many episodes there are; titles and dub entries are matched by
            // index and may be fewer. With three links and two titles, the third episode gets the
            // default title with number 3, because i is 2 and counting for the user starts at 1.
            for (std::size_t i = 0; i < g.dllinkpart.size(); ++i) {
                const QString title = i < g.dllinktitle.size() ? QString::fromStdString(g.dllinktitle[i]) : QString();
                episodes.append(
                    QVariantMap{{QStringLiteral("title"),
                                 title.isEmpty() ? QStringLiteral("دانلود قسمت %1").arg(i + 1) : title},
                                {QStringLiteral("link"), QString::fromStdString(g.dllinkpart[i])},
                                {QStringLiteral("dub"),
                                 i < g.dllinkdub.size() ? QString::fromStdString(g.dllinkdub[i]) : QString()}});
            }
            // Both fields are text, so they are compared with the string "2"; a missing field
            // becomes empty and does not match.
            const bool subtitle = qs(g.subtitle) == QLatin1String("2");
            const bool dubbing = qs(g.dubbing) == QLatin1String("2");
            // Subtitles outrank dubbing in the badge and its colour, but copyColor looks at
            // dubbing alone. A group with both set shows the orange subtitle badge with a green
            // copy colour; one with neither has the pale badge and an orange copy colour.
            tiles.append(QVariantMap{{QStringLiteral("quality"), QStringLiteral("کیفیت: ") + qs(g.qulityseason)},
                                     {QStringLiteral("note"), qualityNote(qs(g.qulityseason))},
                                     {QStringLiteral("badge"), subtitle  ? QStringLiteral("زیرنویس")
                                                               : dubbing ? QStringLiteral("دوبله")
                                                                         : QStringLiteral("نسخه بدون زیرنویس")},
                                     {QStringLiteral("badgeColor"), subtitle  ? QStringLiteral("#E98308")
                                                                    : dubbing ? QStringLiteral("#25AC2C")
                                                                              : QStringLiteral("#B3FFFFFF")},
                                     {QStringLiteral("copyColor"),
                                      dubbing ? QStringLiteral("#25AC2C") : QStringLiteral("#E98308")},
                                     {QStringLiteral("count"), QStringLiteral("تعداد قسمت: ") + qs(g.countpartseason)},
                                     {QStringLiteral("size"), qs(g.avgsizeseason)},
                                     {QStringLiteral("episodes"), episodes}});
        }
        // The season's name is taken from its first group. A season without groups has none, and
        // its title is then the bare prefix.
        const QString name = groups.empty() ? QString() : qs(groups.front().nameseason);
        const QString text = texts && s < texts->size() ? QString::fromStdString((*texts)[s]) : QString();
        out.append(QVariantMap{{QStringLiteral("title"), QStringLiteral("فصل ") + name},
                               {QStringLiteral("text"), text},
                               {QStringLiteral("groups"), tiles}});
    }
    return out;
}

QVariantList DownloadPageController::openGroups() const { return m_open; }

void DownloadPageController::toggleGroup(int position)
{
    if (position < 0)
        return;
    // The list grows only as far as the position asked for, with closed groups in the gap:
    // toggling 2 on an empty list gives false, false, true.
    while (m_open.size() <= position)
        m_open.append(false);
    m_open[position] = !m_open[position].toBool();
    emit openGroupsChanged();
}

bool DownloadPageController::seasonOpen(int season) const
{
    return seasonStates().value(QStringLiteral("Season%1").arg(season), false);
}

// Emits nothing, so a panel on screen has to change its own look; the stored value serves the next
// seasonOpen() call.
void DownloadPageController::setSeasonOpen(int season, bool open)
{
    seasonStates()[QStringLiteral("Season%1").arg(season)] = open;
}

void DownloadPageController::copyUrl(const QString &text)
{
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    SnackMixin::instance().showSuccess(QStringLiteral("لینک دانلود کپی شد"));
}

// The indices arrive through invokable methods, so both are checked against the model as it is
// now. Anything out of range gives an empty list rather than an access past the end.
QStringList DownloadPageController::groupLinks(int season, int position) const
{
    QStringList out;
    const auto *m = model();
    if (!m || !m->seriesLinks || season < 0 || std::size_t(season) >= m->seriesLinks->size())
        return out;
    const auto &groups = (*m->seriesLinks)[std::size_t(season)];
    if (position < 0 || std::size_t(position) >= groups.size())
        return out;
    for (const auto &link : groups[std::size_t(position)].dllinkpart)
        out << QString::fromStdString(link);
    return out;
}

void DownloadPageController::copyAll(int season, int position) { copyUrl(joinLinks(groupLinks(season, position))); }

void DownloadPageController::launchUrl(const QString &url, bool announce, bool isMovie)
{
    if (inAppDownloader()) {
        spawn(
            [](QString url, QString name, bool isMovie, QString image, bool announce) -> QCoro::Task<void> {
                // The lambda captures nothing and takes everything as parameters, because a
                // coroutine copies its parameters into its frame while captures would die with the
                // temporary lambda. It also works without the controller, which may be gone before
                // the folder dialog is answered.
                try {
                    co_await DownloadManager::instance().enqueueDownload(url, name, isMovie, image);
                } catch (const FolderChooserUnavailable &e) {
                    qWarning().noquote() << "The folder dialog could not be shown: " + QString::fromUtf8(e.what());
                    SnackMixin::instance().showError(kNoFolderDialog);
                    co_return;
                }
                // Reached only when enqueueDownload() returned without throwing. The flag matters
                // on this in-app path alone.
                if (announce)
                    SnackMixin::instance().showSuccess(kAdded);
            }(url, downloads::fileNameFromAddress(url), isMovie, m_imageUrl, announce),
            QStringLiteral("an in-app download"));
        return;
    }
    launch(url); // http and https only; a refusal is logged
}

void DownloadPageController::downloadAll(int season, int position)
{
    const QStringList links = groupLinks(season, position);
    if (inAppDownloader()) {
        // One folder for the whole group; confirmed only when tasks were made.
        spawn(
            [](QStringList links, QString image) -> QCoro::Task<void> {
                QList<QPair<QString, QString>> files;
                // Address first, file name second. Both are QString, so a swapped pair would still
                // compile.
                for (const auto &link : links)
                    files.append({link, downloads::fileNameFromAddress(link)});
                int made = 0;
                try {
                    // The film flag is fixed at false because groupLinks() reads series links
                    // only.
                    made = co_await DownloadManager::instance().enqueueMany(files, false, image);
                } catch (const FolderChooserUnavailable &e) {
                    qWarning().noquote() << "The folder dialog could not be shown: " + QString::fromUtf8(e.what());
                    SnackMixin::instance().showError(kNoFolderDialog);
                    co_return;
                }
                // An empty group, or one for which no task was made, passes without a message.
                if (made > 0)
                    SnackMixin::instance().showSuccess(kAdded);
            }(links, m_imageUrl),
            QStringLiteral("in-app downloads of a group"));
        return;
    }
    for (const auto &link : links)
        launch(link);
    SnackMixin::instance().showSuccess(kAdded);
}

} // namespace kivorel
