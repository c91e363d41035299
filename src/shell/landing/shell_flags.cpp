/*
 * Turns the stored user id, whatever JSON type it has, into text.
 */
#include "shell/landing/shell_flags.h"

namespace kivorel {

QString storedUserIdText()
{
    try {
        const auto value = LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kUserId));
        if (!value || value->is_null())
            return {};
        if (value->is_string())
            return QString::fromStdString(value->get<std::string>());
        if (value->is_number_integer())
            return QString::number(value->get<long long>());
        // Other types become their JSON text, so 12.5 gives "12.5".
        return QString::fromStdString(value->dump());
    } catch (const std::exception &) {
        // A failed read counts as no id.
        return {};
    }
}

} // namespace kivorel
