/*
 * Expands the readers of one payment and of one history page.
 */
#include "data/models/kivorel_transactions_model.h"

KIVOREL_RECORD_READ(kivorel::PaymentResult)
KIVOREL_RECORD_READ(kivorel::KivorelTransactionsModel)
