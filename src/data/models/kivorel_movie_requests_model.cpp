/*
 * Supplies the reading of one title request through the shared macro.
 */
#include "data/models/kivorel_movie_requests_model.h"

KIVOREL_RECORD_READ(kivorel::KivorelMovieRequestsModel)
