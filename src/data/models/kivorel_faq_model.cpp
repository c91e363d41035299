#include "models/kivorel_faq_model.h"

namespace kivorel::json {
template <> struct Fields<KivorelFaqModel> {
    using R = KivorelFaqModel;
    static constexpr auto list = std::tuple{opt("question", &R::question), opt("answer", &R::answer)};
};
} // namespace kivorel::json

namespace kivorel {
KivorelFaqModel KivorelFaqModel::fromJson(const json::Json &j) { return json::read<KivorelFaqModel>(j); }
} // namespace kivorel
