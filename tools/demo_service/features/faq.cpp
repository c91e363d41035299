#include "demo_service.h"

// Questions and answers of the help page.
KIVOREL_DEMO_FEATURE(faq) { service.getFixture("faq", "faq.json"); }
