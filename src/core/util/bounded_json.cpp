#include "core/util/bounded_json.h"

namespace kivorel {

namespace {

using Json = nlohmann::json;

// A first pass that builds nothing: it counts the values and the open containers and
// stops at the first past either bound, so a refused document costs neither the memory
// of its tree nor the time of reading it to the end.
class Measure {
public:
    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(Json::number_integer_t) { return value(); }
    bool number_unsigned(Json::number_unsigned_t) { return value(); }
    bool number_float(Json::number_float_t, const Json::string_t &) { return value(); }
    bool string(Json::string_t &) { return value(); }
    bool binary(Json::binary_t &) { return value(); }
    bool key(Json::string_t &) { return true; }
    bool start_object(std::size_t) { return open(); }
    bool end_object()
    {
        --m_depth;
        return true;
    }
    bool start_array(std::size_t) { return open(); }
    bool end_array()
    {
        --m_depth;
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &)
    {
        return false;
    }

private:
    bool value() { return ++m_values <= kMaxJsonValues; }
    bool open() { return value() && m_depth++ < kMaxJsonDepth; }

    std::size_t m_values = 0;
    int m_depth = 0;
};

} // namespace

nlohmann::json parseBoundedJson(std::string_view text)
{
    Measure measure;
    if (!Json::sax_parse(text.begin(), text.end(), &measure, nlohmann::detail::input_format_t::json, true))
        return Json(Json::value_t::discarded);
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

} // namespace kivorel
