#include "demo_service.h"

// The player preferences stored per account: a signed-in action.
KIVOREL_DEMO_FEATURE(player_settings)
{
    service.postFixture("get_user_player_setting", "get_user_player_setting.json", demo::Access::Session);
}
