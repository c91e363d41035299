target_sources(kivorel_core PRIVATE
  json/json_reader.h json/json_reader.cpp
  json/fetch_error.h json/fetch_error.cpp
  json/api_answer.h
  json/record.h json/record.cpp)
