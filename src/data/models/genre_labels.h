#pragma once

#include <QString>

namespace kivorel {

// A genre filter holds the sheet's value ("drama"); pages show the label the sheet
// showed for it. A value no sheet showed is shown as it is.
void rememberGenreLabel(const QString &value, const QString &label);
QString genreLabel(const QString &value);

} // namespace kivorel
