#pragma once

class QSettings;

namespace kivorel::detail {

// The one process-wide preferences store behind LocalStorageCore and the
// session fallback. Created on first use; its file is kept owner-only.
QSettings &preferences();
// Writes the store to disk now; false when the write failed.
bool syncPreferences();

} // namespace kivorel::detail
