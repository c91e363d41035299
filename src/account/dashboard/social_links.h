#pragma once

#include <QString>

namespace kivorel::account {

// The service's Instagram page and Telegram channel: installation settings, group
// [links] of the installation file ($KIVOREL_INSTALLATION_FILE, else
// kivorel-installation.ini beside the executable). Absent: empty, and the row opens nothing.
struct SocialLinks {
    QString instagram;
    QString telegram;

    static SocialLinks load();
    static SocialLinks load(const QString &path);
};

} // namespace kivorel::account
