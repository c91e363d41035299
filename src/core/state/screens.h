#pragma once

#include "core/state/provider.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <vector>

namespace kivorel {

// One screen of the landing shell's stack: a QML page made from its file with
// the given arguments. The id names the entry for its whole life, so a screen
// keeps its view and state while screens above it come and go.
struct Screen {
    quint64 id = 0;
    QUrl url;
    QVariantMap arguments;
    QString name{}; // the page's route name in the registry
};

// What to push: the page's file and its checked arguments; empty when the page
// could not be opened (the failure is in the log).
struct ScreenSpec {
    QUrl url;
    QVariantMap arguments;
    QString name{};

    bool valid() const { return !url.isEmpty(); }
    // The page the registry holds for routeName, its arguments checked as a screen's.
    static ScreenSpec route(const QString &routeName, const QVariantMap &arguments = {});
    // The catalogue's home page.
    static ScreenSpec home();
};

// The shell's stack of screens, bottom first. Ids come from a counter, so two
// entries never share one. Every change publishes a new list.
class ScreensNotifier : public state::StateNotifier<std::vector<Screen>> {
public:
    // Pushes spec; with clear the stack is emptied first. A page that could not be
    // opened changes nothing (0).
    quint64 addScreen(const ScreenSpec &spec, bool clear = false);
    // Pops the top screen; the last one is replaced by a new home screen.
    void removeScreen();
    // Leaves only a new home screen (nothing changes when it cannot be opened).
    void clearAllAndGoToHome();
    int lenghtOfScreens() const { return int(state().size()); }

private:
    Screen make(const ScreenSpec &spec) { return Screen{++m_lastId, spec.url, spec.arguments, spec.name}; }
    quint64 m_lastId = 0;
};

// Created at first use and kept for the run: a restart of the view tree keeps it.
inline const state::NotifierProvider<ScreensNotifier> screensProvider{{.name = "screensProvider"}};

} // namespace kivorel
