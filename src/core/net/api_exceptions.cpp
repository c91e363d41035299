/*
 * Gives each exception of the HTTP core a fixed literal as its what() text, so reading it
 * allocates nothing and cannot throw.
 */
#include "core/net/api_exceptions.h"

namespace kivorel {

const char *NoInternetConnectionException::what() const noexcept { return "No internet connection"; }
const char *BadRequestException::what() const noexcept { return "Bad request"; }
const char *NotFoundEndPointException::what() const noexcept { return "Endpoint not found"; }
const char *InternalServerErrorException::what() const noexcept { return "Internal server error"; }

} // namespace kivorel
