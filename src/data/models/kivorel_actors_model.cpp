/*
 * Generates the JSON reading and writing functions of the people-directory and person-page records
 * declared in the matching header.
 */
#include "data/models/kivorel_actors_model.h"

KIVOREL_RECORD_READ_WRITE(kivorel::actors::Results)
KIVOREL_RECORD_READ_WRITE(kivorel::actors::KivorelCastListModel)
KIVOREL_RECORD_READ_WRITE(kivorel::actors::Data)
KIVOREL_RECORD_READ_WRITE(kivorel::actors::Posts)
KIVOREL_RECORD_READ_WRITE(kivorel::actors::Series)
KIVOREL_RECORD_READ_WRITE(kivorel::KivorelActorDetailModel)
