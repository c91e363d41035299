#pragma once

#include "demo_service_process.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace kivorel::test {

// The demo service's media with its 480 clip 30 s long (make_clips.sh's long/),
// long enough for ten-second steps both ways; empty when it could not be made.
QString longClipFolder();

// What the title page pushes for a film of the demo catalogue, built as the resume
// helper builds it: the title record ("single") with the streaming record
// ("getonlineplay", which needs a session) copied into it.
struct DemoFilm {
    QString postId;
    QString title;
    QVariantMap player; // "/player"
    QVariantMap trailer; // "/trailer"
};
// Adds a session to the service for its requests. Empty, with the reason in *error, on failure.
// `place`: the film's place in the demo catalogue; the first film that plays online
// with subtitles when negative.
std::optional<DemoFilm> fetchDemoFilm(DemoServiceProcess &demo, QString *error, int place = -1);

// A window holding the application's route stack as AppRoot does, with "/home"
// as the first page, so a closed page has a page to go back to.
class RouteWindow {
public:
    explicit RouteWindow(QSize size = QSize(960, 540));
    ~RouteWindow();

    // Shown, with the first route on the stack; the reason in *error otherwise.
    bool ready(QString *error) const;
    QQuickWindow &window() { return *m_window; }
    QQuickItem *currentPage() const;
    int depth() const;
    // No push or pop transition is running.
    bool settled() const;

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_stack = nullptr;
    QString m_error;
};

} // namespace kivorel::test
