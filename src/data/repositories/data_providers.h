#pragma once

// Every provider of this folder. This header is compiled with the module's meta-objects
// (it has a Q_NAMESPACE), which the program always links, so each provider is registered
// by name for QML pages even when no C++ code of the program names it.

#include "data/repositories/dashboard/plans_provider.h"
#include "data/repositories/dashboard/transactions_provider.h"
#include "data/repositories/details/comments_provider.h"
#include "data/repositories/details/detail_provider.h"
#include "data/repositories/details/dllinks_provider.h"
#include "data/repositories/details/online_play_provider.h"
#include "data/repositories/faq/faq_provider.h"
#include "data/repositories/notifications/notifications_provider.h"
#include "data/repositories/play_settings.h"
#include "data/repositories/watchlist/seen_notifier.h"

#include <QObject>

namespace kivorel::data_providers {
Q_NAMESPACE
} // namespace kivorel::data_providers
