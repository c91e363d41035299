#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace kivorel {

// The chooser could not be shown at all (no window, a dialog that fails to load):
// unlike a cancel, the user must be told.
struct FolderChooserUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Asks the user for a folder. The application installs the window's dialog;
// tests install one that answers at once. Nothing means cancelled; throws
// FolderChooserUnavailable when it cannot ask.
class FolderChooser {
public:
    virtual ~FolderChooser() = default;
    virtual QCoro::Task<std::optional<QString>> chooseFolder(QString prompt) = 0;
};

} // namespace kivorel
