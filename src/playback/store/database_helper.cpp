#include "store/database_helper.h"

#include <stdexcept>

namespace kivorel {

DatabaseHelper &DatabaseHelper::instance()
{
    static DatabaseHelper helper;
    return helper;
}

QCoro::Task<void> DatabaseHelper::initializeDatabase()
{
    throw std::runtime_error("download-task store is not available in this build");
    co_return;
}

} // namespace kivorel
