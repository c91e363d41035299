#pragma once

#include "core/state/provider.h"
#include "data/models/kivorel_faq_model.h"

#include <QVariant>
#include <qcoro/qcorotask.h>

#include <vector>

namespace kivorel {

// GET "faq". Throws "Expected a list", the reader's errors or the HTTP core's exceptions.
QCoro::Task<std::vector<KivorelFaqModel>> kivorelFaqData();

// [{question, answer}], a missing text as the empty text.
QVariant faqToQml(const std::vector<KivorelFaqModel> &faq);

// The same list for every title: fetched once per run; a failure stays too.
inline const state::FutureProvider<std::vector<KivorelFaqModel>> kivorelFaqDataProvider{{.name =
                                                                                             "kivorelFaqDataProvider"},
                                                                                        &kivorelFaqData};

} // namespace kivorel
