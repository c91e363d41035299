/*
 * Generates the JSON reading and writing of chart entries and their genres.
 */
#include "data/models/kivorel_charts_model.h"

KIVOREL_RECORD_READ_WRITE(kivorel::charts::Genre)
KIVOREL_RECORD_READ_WRITE(kivorel::charts::Items)
