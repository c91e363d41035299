/*
 * Feeds the record readers damaged copies of recorded answers, each with one value replaced by a
 * value of some other or the same kind, and reports every exception that is not a json::ReadError.
 * A read that succeeds passes as well, whatever it returns.
 */
#include "data/models/kivorel_comments_model.h"
#include "data/models/kivorel_detail_model.h"
#include "data/models/kivorel_dllinks_model.h"
#include "data/models/kivorel_plans_model.h"
#include "data/models/online_play_model.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace kivorel {
namespace {

using json::Json;

// Every value of the answer, replaced in turn by a value of every kind: the read either
// succeeds or fails with the reader's own error, never with anything else.
void everyMutation(const Json &root, const std::function<void(const Json &)> &read)
{
    const Json kinds[] = {nullptr, 7, 7.0, -1, "x", true, Json::array(), Json::object(), Json::array({nullptr})};
    const Json flat = root.flatten();
    std::vector<std::string> pointers;
    // Leaves and every container on the way to them.
    for (auto it = flat.begin(); it != flat.end(); ++it) {
        Json::json_pointer p(it.key());
        // Climbs from each leaf to its containers: "/a/0/b" adds itself, "/a/0" and "/a". It stops
        // at the empty pointer, so the root itself is not replaced.
        while (!p.empty()) {
            pointers.push_back(p.to_string());
            p = p.parent_pointer();
        }
    }
    // Leaves in one container add the same parents, and std::unique drops only neighbouring
    // duplicates, so the sort must come first.
    std::sort(pointers.begin(), pointers.end());
    pointers.erase(std::unique(pointers.begin(), pointers.end()), pointers.end());
    for (const auto &ptr : pointers)
        for (const auto &kind : kinds) {
            // A fresh copy each time, so only one value is wrong at once.
            Json j = root;
            j[Json::json_pointer(ptr)] = kind;
            try {
                read(j);
            } catch (const json::ReadError &) {
            } catch (const std::exception &e) {
                ADD_FAILURE() << ptr << " = " << kind.dump() << " raised a foreign error: " << e.what();
            }
        }
}

TEST(RecordRobustnessTest, OnlyReaderErrorsLeaveTheReaders)
{
    everyMutation(test::fixture("title/film.json"), [](const Json &j) { KivorelDetailModel::fromJson(j); });
    everyMutation(test::fixture("title/series.json"), [](const Json &j) { KivorelDetailModel::fromJson(Json(j)); });
    everyMutation(test::fixture("online_play/series.json"), [](const Json &j) { OnlinePlayModel::fromJson(j); });
    everyMutation(test::fixture("dllinks/series.json"), [](const Json &j) { KivorelDlLinksModel::fromJson(j); });
    everyMutation(test::fixture("plans/catalogue.json"), [](const Json &j) { KivorelPlansModel::fromJson(j); });
    // The fixture is a list, while the reader takes a single comment.
    everyMutation(test::fixture("comments/nested.json")[0], [](const Json &j) { KivorelCommentsModel::fromJson(j); });
}

} // namespace
} // namespace kivorel
