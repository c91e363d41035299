/*
 * Supplies the reading of one question-and-answer record through the shared macro.
 */
#include "data/models/kivorel_faq_model.h"

KIVOREL_RECORD_READ(kivorel::KivorelFaqModel)
