/*
 * Reads the notification answer and its entries by the field lists declared beside the two types.
 */
#include "data/models/kivorel_notifications_model.h"

namespace kivorel {

notifications::Items notifications::Items::fromJson(const json::Json &j) { return json::read<Items>(j); }
KivorelNotificationsModel KivorelNotificationsModel::fromJson(const json::Json &j)
{
    return json::read<KivorelNotificationsModel>(j);
}

} // namespace kivorel
