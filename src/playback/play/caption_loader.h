#pragma once

#include "playback/play/captions.h"

#include <QByteArray>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace kivorel {

// The body as UTF-8 text; none when the bytes are not valid UTF-8.
std::optional<QString> decodeUtf8Strictly(const QByteArray &bytes);

// A caption file larger than this is refused: a feature film's has some 100 KiB.
inline constexpr qint64 kMaxCaptionBytes = 8 * 1024 * 1024;

// Fetches a caption file with a plain client (http and https only, no cookies, no
// session values, no status check) and parses it off the event loop. Any failure gives
// no cues, and so do a body past kMaxCaptionBytes and a silence as long as the HTTP
// core's time-out.
// `network` is for tests; without it a network of its own is made for the call.
QCoro::Task<std::vector<CaptionList>> loadCaptionFile(QUrl address, QNetworkAccessManager *network = nullptr);

} // namespace kivorel
