#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kivorel {

// Asks the user for a folder. The application installs the window's dialog;
// tests install one that answers at once. Nothing means cancelled.
class FolderChooser {
public:
    virtual ~FolderChooser() = default;
    virtual QCoro::Task<std::optional<QString>> chooseFolder(QString prompt) = 0;
};

} // namespace kivorel
