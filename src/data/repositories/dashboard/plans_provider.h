#pragma once

#include "core/state/provider.h"
#include "data/models/kivorel_discount_response_model.h"
#include "data/models/kivorel_plans_model.h"

#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kivorel {

// GET "buyPlans". A missing or non-object answer gives a catalogue without any value;
// a wrongly typed value inside fails, as do the HTTP core's exceptions.
QCoro::Task<KivorelPlansModel> kivorelPlansData();

// POST "discount" with the code (trimmed), the user id and the plan id (empty for none).
// No value for no answer or a status other than 200; the HTTP core's exceptions pass.
QCoro::Task<std::optional<KivorelDiscountResponseModel>> kivorelDiscount(QString code, QString userId,
                                                                         std::optional<QString> planId);

// The catalogue by member name: plans and gateways as lists of maps (absent lists stay
// absent), prices as numbers.
QVariant plansToQml(const KivorelPlansModel &plans);

// Kept for the whole run once fetched; sign-in and sign-out leave it alone.
inline const state::FutureProvider<KivorelPlansModel> kivorelPlansDataProvider{{.name = "kivorelPlansDataProvider"},
                                                                               &kivorelPlansData};

} // namespace kivorel
