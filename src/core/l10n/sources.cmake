target_sources(kivorel_core PRIVATE l10n/app_localizations.h l10n/app_localizations.cpp)
