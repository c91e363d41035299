/*
 * Generates the reading of a ticket and its messages; nothing is written.
 */
#include "data/models/kivorel_chat_model.h"

KIVOREL_RECORD_READ(kivorel::chat::Data)
KIVOREL_RECORD_READ(kivorel::chat::Results)
KIVOREL_RECORD_READ(kivorel::chat::Messages)
KIVOREL_RECORD_READ(kivorel::KivorelChatModel)
