#include "demo_service.h"

// The signed-in user's summary for the side bar's user box and the dashboard.
KIVOREL_DEMO_FEATURE(user)
{
    service.getFixture("user", "user.json", demo::Access::Session);
}
