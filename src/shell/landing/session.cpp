#include "landing/session.h"

#include "storage/jwt_token_helper.h"

namespace kivorel {

bool SessionTest::signedIn() const
{
    return JwtTokenHelper().existJwtToken();
}

} // namespace kivorel
