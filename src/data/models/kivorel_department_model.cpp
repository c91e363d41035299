/*
 * Generates the reading of a department record, which has no writing side.
 */
#include "data/models/kivorel_department_model.h"

KIVOREL_RECORD_READ(kivorel::KivorelDepartmentModel)
