/*
 * Supplies the JSON readers that the two movie request records declare.
 */
#include "data/models/kivorel_request_movie_model.h"

KIVOREL_RECORD_READ(kivorel::Request)
KIVOREL_RECORD_READ(kivorel::KivorelRequestMovieModel)
