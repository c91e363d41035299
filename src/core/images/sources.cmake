target_sources(kivorel_core PRIVATE images/image_cache.h images/image_cache.cpp images/cached_image.h images/cached_image.cpp
  images/image_cache_index.h images/image_cache_index.cpp
  images/pixel_pool.h images/pixel_pool.cpp
  images/blurred_copy.h images/blurred_copy.cpp)
