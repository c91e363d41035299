#include "util/bounded_json.h"

namespace kivorel {

namespace {

using Json = nlohmann::json;

// The plain document builder with a count of open containers: the parse stops at the
// first container past the bound. Unlike a parse callback, it costs nothing per value.
class BoundedBuilder {
public:
    explicit BoundedBuilder(Json &out) : m_dom(out, false) {}

    bool null() { return m_dom.null(); }
    bool boolean(bool v) { return m_dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return m_dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return m_dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t &s) { return m_dom.number_float(v, s); }
    bool string(Json::string_t &v) { return m_dom.string(v); }
    bool binary(Json::binary_t &v) { return m_dom.binary(v); }
    bool key(Json::string_t &v) { return m_dom.key(v); }
    bool start_object(std::size_t n) { return open() && m_dom.start_object(n); }
    bool end_object() { --m_depth; return m_dom.end_object(); }
    bool start_array(std::size_t n) { return open() && m_dom.start_array(n); }
    bool end_array() { --m_depth; return m_dom.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &)
    {
        return false;
    }

private:
    bool open() { return m_depth++ < kMaxJsonDepth; }

    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    int m_depth = 0;
};

} // namespace

nlohmann::json parseBoundedJson(std::string_view text)
{
    Json out;
    BoundedBuilder builder(out);
    if (!Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true))
        return Json(Json::value_t::discarded);
    return out;
}

} // namespace kivorel
