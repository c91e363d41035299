/*
 * Fetches the FAQ and converts its records for QML; an error while reading the answer leaves
 * through the awaiting caller.
 */
#include "data/repositories/faq/faq_provider.h"

#include "data/repositories/api_call.h"
#include "data/repositories/faq/faq_fetch.h"

#include <QVariantMap>

namespace kivorel {

QCoro::Task<std::vector<KivorelFaqModel>> kivorelFaqData()
{
    const auto answer = co_await apiGet(kFaqPath);
    co_return kivorelFaqFromAnswer(answer);
}

QVariant faqToQml(const std::vector<KivorelFaqModel> &faq)
{
    QVariantList list;
    // The cast is needed because size() is unsigned while Qt containers count in the signed
    // qsizetype.
    list.reserve(qsizetype(faq.size()));
    for (const auto &f : faq)
        list.push_back(QVariantMap{{QStringLiteral("question"), QString::fromStdString(f.question.value_or(""))},
                                   {QStringLiteral("answer"), QString::fromStdString(f.answer.value_or(""))}});
    return list;
}

} // namespace kivorel
