#pragma once

#include <stdexcept>
#include <string>

namespace kivorel::json {

// The error a fetch raises when the service's answer is missing or of the wrong shape.
// Its texts are fixed and never carry the request's address, query or token.
class FetchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    static FetchError noResponse(); // "No response"
    static FetchError invalidResponse(int status); // "Invalid response: 200"
    static FetchError expectedList(); // "Expected a list"
    static FetchError expectedMap(); // "Expected a map"
    static FetchError expectedListAndTotal(); // "Expected a list and total page info"
};

} // namespace kivorel::json
