/*
 * Expands the reading and writing entries of the three comment-reply records.
 */
#include "data/models/comments_result.h"

KIVOREL_RECORD_READ_WRITE(kivorel::comments::Comment)
KIVOREL_RECORD_READ_WRITE(kivorel::comments::Data)
KIVOREL_RECORD_READ_WRITE(kivorel::comments::CommentsResult)
