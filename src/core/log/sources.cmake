target_sources(kivorel_core PRIVATE log/app_logger.h log/app_logger.cpp)
