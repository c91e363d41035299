#pragma once

#include <QSet>
#include <QString>

namespace kivorel::downloads {

// A name that is one plain component of a folder: percent-decoded by the caller,
// without separators, control characters or leading dots, never empty, "." or
// "..", and at most 255 bytes of UTF-8 (the extension kept where it fits).
QString safeFileName(const QString &name);

// The last segment of an address's path, percent-decoded and made safe.
QString fileNameFromAddress(const QString &address);

// folder + "/" + name, or "name (1).ext", "name (2).ext", ... while the path is
// taken by a file on disk or is in `taken` (paths other tasks hold).
QString freePath(const QString &folder, const QString &name, const QSet<QString> &taken);

} // namespace kivorel::downloads
