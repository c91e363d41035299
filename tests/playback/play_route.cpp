/*
 * Prepares what tests of the play route need: a folder with a longer clip, the route arguments for
 * a film of the demo service, and a window with the real route stack. Requests run one after
 * another on a local event loop, so fetchDemoFilm looks synchronous to its caller. Failures come
 * back as an empty result with a reason and do not escape as exceptions. RouteWindow works on the
 * shared Navigator, which it resets when it is built and again when it is destroyed.
 */
#include "play_route.h"

#include "catalogue/catalogue.h"
#include "data/models/kivorel_detail_model.h"
#include "data/models/online_play_model.h"
#include "data/repositories/details/online_play_fetch.h"
#include "shell/routes/navigator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QTimer>

namespace kivorel::test {

namespace {

// One request on a local loop; the body, or an empty array with *error set.
QByteArray fetch(QNetworkAccessManager &net, const QNetworkRequest &request, const QByteArray *post, QString *error)
{
    QNetworkReply *reply = post ? net.post(request, *post) : net.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Quits the same loop as finished does, so a silent service holds the test for at most 15
    // seconds.
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    QByteArray body;
    // After a timeout the reply is unfinished but may carry no error yet, so both are checked.
    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError)
        *error = request.url().path() + QStringLiteral(": ") + reply->errorString();
    else
        body = reply->readAll();
    // Stops a request that timed out; on a finished reply it has no effect.
    reply->abort();
    reply->deleteLater();
    return body;
}

} // namespace

QString longClipFolder()
{
    // The static runs the script once per process and keeps the result, a failure included, so
    // later callers get the same answer without another wait of up to two minutes.
    static const QString folder = [] {
        const QString out = QStringLiteral(KIVOREL_BINARY_DIR "/media");
        QProcess make;
        make.start(QStringLiteral("bash"), {QStringLiteral(KIVOREL_CLIP_SCRIPT), out});
        if (!make.waitForFinished(120000) || make.exitCode() != 0)
            return QString();
        const QString longer = out + QStringLiteral("/long");
        // The size of a missing file is 0, so one check covers a clip that is absent and one that
        // is empty.
        return QFileInfo(longer + QStringLiteral("/clip_480.mp4")).size() > 0 ? longer : QString();
    }();
    return folder;
}

std::optional<DemoFilm> fetchDemoFilm(DemoServiceProcess &demo, QString *error, int place)
{
    const demo::catalogue::Title *film = nullptr;
    const auto &titles = demo::catalogue::titles();
    // A place past the end of the catalogue falls through to the search, just like a negative one.
    // The sign is tested first, because the cast would turn -1 into a huge number.
    if (place >= 0 && std::size_t(place) < titles.size())
        film = &titles[std::size_t(place)];
    else
        for (const auto &t : titles)
            if (t.isMovie() && t.online && t.subtitle) {
                film = &t;
                break;
            }
    if (!film) {
        *error = QStringLiteral("the demo catalogue has no film that plays online");
        return std::nullopt;
    }
    const QString token = QStringLiteral("play-route-token");
    const QString userId = QStringLiteral("42");
    // Has to come before the requests, since both send this token and user id.
    if (!demo.addSession(token, userId.toLongLong())) {
        *error = QStringLiteral("the demo service took no session");
        return std::nullopt;
    }
    const QString postId = QString::number(film->postId);
    const QString base = demo.baseUrl();
    QNetworkAccessManager net;
    try {
        QNetworkRequest single(
            QUrl(base + QStringLiteral("single?post_id=%1&token=%2&user_id=%3").arg(postId, token, userId)));
        const QByteArray titleBody = fetch(net, single, nullptr, error);
        if (titleBody.isEmpty())
            return std::nullopt;
        // Shared because the record travels on in "allData" and must outlive this function.
        auto record = std::make_shared<KivorelDetailModel>(
            KivorelDetailModel::fromJson(nlohmann::json::parse(titleBody.toStdString())));

        QNetworkRequest play(QUrl(base + QStringLiteral("getonlineplay")));
        play.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        const QByteArray request = QByteArray::fromStdString(nlohmann::json{{"post_id", postId.toStdString()},
                                                                            {"token", token.toStdString()},
                                                                            {"user_id", userId.toStdString()}}
                                                                 .dump());
        const QByteArray playBody = fetch(net, play, &request, error);
        if (playBody.isEmpty())
            return std::nullopt;
        const OnlinePlayModel streaming = OnlinePlayModel::fromJson(nlohmann::json::parse(playBody.toStdString()));
        // Checked on the streaming answer, before it is copied, so a film chosen by its place that
        // cannot be streamed ends here with a reason.
        if (streaming.moviesOnlinePlay.empty() || !streaming.access.movieplayonline) {
            *error = QStringLiteral("film %1 has nothing to stream").arg(postId);
            return std::nullopt;
        }
        // Must come before the list below is built, because "data" is read from the record and not
        // from the streaming answer.
        applyOnlinePlayToTitle(streaming, *record);

        DemoFilm out;
        out.postId = postId;
        out.title = QString::fromStdString(record->title.value_or(std::string()));
        QVariantList data;
        for (const auto &item : record->moviesOnlinePlay)
            data.push_back(QVariant::fromValue(item));
        // "startIndex" stays unset, which marks a film rather than an episode. "startFrom" is
        // text, and "0" when the record has no saved time.
        out.player = {{QStringLiteral("data"), data},
                      {QStringLiteral("startIndex"), QVariant()},
                      {QStringLiteral("movieName"), out.title},
                      {QStringLiteral("forceURL"), QVariant()},
                      {QStringLiteral("startFrom"), QString::number(record->movieOnlinePlayCurrentTime.value_or(0))},
                      {QStringLiteral("postID"), postId},
                      {QStringLiteral("allData"), QVariant::fromValue(KivorelDetailRef(record))}};
        out.trailer = {{QStringLiteral("data"), QString::fromStdString(record->trailer.value_or(std::string()))},
                       {QStringLiteral("movieName"), out.title}};
        return out;
    } catch (const std::exception &e) {
        *error = QStringLiteral("the demo's answers could not be read: ") + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

RouteWindow::RouteWindow(QSize size) : m_window(std::make_unique<QQuickWindow>())
{
    // As start-up does (the stack's transitions); once, before Qt Quick Controls load.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        return true;
    }();
    Q_UNUSED(styled)
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    m_window->resize(size);
    m_window->setColor(Qt::black);
    // Laid out right to left as AppRoot lays out every page.
    QQmlComponent component(&m_engine);
    // The component is built from text, so a broken import or a QML error shows up as a null
    // object from create(); the reason is then kept for ready().
    component.setData("import QtQuick\nimport Kivorel.Shell\n"
                      "RouteStackView { LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true }",
                      QUrl(QStringLiteral("qrc:/route_window.qml")));
    m_stack = qobject_cast<QQuickItem *>(component.create());
    if (!m_stack) {
        m_error = component.errorString();
        return;
    }
    // The two parents do different jobs: setParent gives the stack an owner, setParentItem puts it
    // on screen.
    m_stack->setParent(m_window->contentItem());
    m_stack->setParentItem(m_window->contentItem());
    m_stack->setSize(size);
    // The stack is the context of both connections, so they end when it is deleted.
    QObject::connect(m_window.get(), &QQuickWindow::widthChanged, m_stack, [this](int w) { m_stack->setWidth(w); });
    QObject::connect(m_window.get(), &QQuickWindow::heightChanged, m_stack, [this](int h) { m_stack->setHeight(h); });
    m_window->show();
    // Clears routes left by an earlier window before "/home" is pushed, so the depth starts at 1.
    Navigator::instance().resetStack();
    if (!Navigator::instance().pushNamed(QStringLiteral("/home")))
        m_error = QStringLiteral("the first route was refused");
}

// The stack is deleted here, before the members, so its pages go while the engine and the window
// still exist. Deleting null after a failed construction does nothing.
RouteWindow::~RouteWindow()
{
    delete m_stack;
    Navigator::instance().resetStack();
}

// Exposure arrives through the event loop after show(), so this can be false right after
// construction and is worth asking again. The first reason found is the one given, and *error is
// emptied on success.
bool RouteWindow::ready(QString *error) const
{
    QString why = m_error;
    if (why.isEmpty() && !m_window->isExposed())
        why = QStringLiteral("the window is not shown");
    if (why.isEmpty() && depth() != 1)
        why = QStringLiteral("the first route is not on the stack");
    if (error)
        *error = why;
    return why.isEmpty();
}

// Null when the stack could not be created; depth() gives 0 and settled() false in that case, so
// callers need no check of their own.
QQuickItem *RouteWindow::currentPage() const
{
    return m_stack ? m_stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

int RouteWindow::depth() const { return m_stack ? m_stack->property("depth").toInt() : 0; }

bool RouteWindow::settled() const { return m_stack && !m_stack->property("busy").toBool(); }

} // namespace kivorel::test
