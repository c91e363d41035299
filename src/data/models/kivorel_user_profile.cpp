/*
 * Expands the reader of the editable profile from the header's field list.
 */
#include "data/models/kivorel_user_profile.h"

KIVOREL_RECORD_READ(kivorel::UserProfiles)
