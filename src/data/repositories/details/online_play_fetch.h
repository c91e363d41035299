#pragma once

#include "core/json/api_answer.h"
#include "data/models/kivorel_detail_model.h"
#include "data/models/online_play_model.h"
#include "data/repositories/fetch_ticket.h"

#include <exception>
#include <string>
#include <string_view>
#include <variant>

namespace kivorel {

inline constexpr const char *kOnlinePlayPath = "getonlineplay";
inline constexpr const char *kOnlinePlayFailed = "Failed to load online play data";
// The console line of a raised fetch error, followed by the error.
inline constexpr const char *kOnlinePlayErrorPrefix = "Error fetching online play data: ";

// The POST body: {"post_id": id as text}.
json::Json onlinePlayBody(std::string_view postId);

// The streaming record from the decoded answer; no answer or a body that is not an object
// throws json::FetchError "Failed to load online play data"; the reader's errors pass.
OnlinePlayModel onlinePlayFromAnswer(const json::MaybeAnswer &answer);

// The state of one title's online-play holder: loading, data or error. Only the newest
// fetch may set it: an older fetch that completes later is dropped.
class OnlinePlayState {
public:
    struct Loading { };
    struct Error {
        std::exception_ptr error;
        std::string text;
    };
    using Value = std::variant<Loading, OnlinePlayModel, Error>;

    explicit OnlinePlayState(std::string postId) : m_postId(std::move(postId)) { }

    const std::string &postId() const { return m_postId; }
    const Value &value() const { return m_value; }
    bool isLoading() const { return std::holds_alternative<Loading>(m_value); }

    // Starts a fetch: the state becomes loading; keep the ticket for finish().
    FetchTicket::Id begin();
    // Applies a fetch's outcome (answer, or the error the HTTP core raised); returns false
    // when the fetch was superseded and nothing changed. Never throws.
    bool finish(FetchTicket::Id ticket, const json::MaybeAnswer &answer);
    bool fail(FetchTicket::Id ticket, std::exception_ptr error);

private:
    std::string m_postId;
    Value m_value = Loading{};
    FetchTicket m_tickets;
};

// Copies the streaming record's items into the title record's playable items, as the
// play step needs them (episode numbers, ids, durations and percentages are not carried).
void applyOnlinePlayToTitle(const OnlinePlayModel &play, KivorelDetailModel &title);

} // namespace kivorel
