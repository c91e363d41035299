/*
 * Generates the reading of the answer to a sent message.
 */
#include "data/models/kivorel_chat_response_model.h"

KIVOREL_RECORD_READ(kivorel::chat_response::Ticket)
KIVOREL_RECORD_READ(kivorel::KivorelChatResponseModel)
