// The data layer grows here; this file keeps the library non-empty.
