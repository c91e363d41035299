#pragma once

#include <qcoro/qcorotask.h>

namespace kivorel {

// The download-task store. Opened once at start-up.
class DatabaseHelper {
public:
    static DatabaseHelper &instance();

    // Opens the store in the documents folder; throws on any failure.
    QCoro::Task<void> initializeDatabase();
};

} // namespace kivorel
