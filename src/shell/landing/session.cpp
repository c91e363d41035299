/*
 * Builds a new JwtTokenHelper at each call, so SessionTest itself stores no answer.
 */
#include "shell/landing/session.h"

#include "core/storage/jwt_token_helper.h"

namespace kivorel {

bool SessionTest::signedIn() const { return JwtTokenHelper().existJwtToken(); }

} // namespace kivorel
