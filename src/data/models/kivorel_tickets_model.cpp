/*
 * Expands the readers of a ticket row and its state label, and hands out that label's two texts as
 * plain strings, empty where a part is missing.
 */
#include "data/models/kivorel_tickets_model.h"

KIVOREL_RECORD_READ(kivorel::StatusText)
KIVOREL_RECORD_READ(kivorel::KivorelTicketsModel)

namespace kivorel {

QString KivorelTicketsModel::statusLabel() const
{
    // statusText is tested first, because reading through an empty optional is undefined
    // behaviour.
    return statusText && statusText->text ? QString::fromStdString(*statusText->text) : QString();
}

QString KivorelTicketsModel::statusCode() const
{
    return statusText && statusText->statusCode ? QString::fromStdString(*statusText->statusCode) : QString();
}

} // namespace kivorel
