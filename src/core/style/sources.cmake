target_sources(kivorel_core PRIVATE style/style_constants.h style/style_constants.cpp
  style/eva_icons.h style/eva_icons.cpp)

# Typefaces come from the npm packages fetched at set-up.
if(NOT EXISTS "${KIVOREL_NODE_MODULES}/vazirmatn/fonts/ttf/Vazirmatn-Bold.ttf")
  message(FATAL_ERROR "Fonts missing in ${KIVOREL_NODE_MODULES}: run scripts/setup.sh first")
endif()
qt_add_resources(kivorel_core "kivorel_fonts"
  PREFIX "/fonts"
  BASE "${KIVOREL_NODE_MODULES}"
  FILES
    "${KIVOREL_NODE_MODULES}/vazirmatn/fonts/ttf/Vazirmatn-Bold.ttf"
    "${KIVOREL_NODE_MODULES}/vazirmatn/fonts/ttf/Vazirmatn-Medium.ttf"
    "${KIVOREL_NODE_MODULES}/vazirmatn/fonts/ttf/Vazirmatn-Thin.ttf"
    "${KIVOREL_NODE_MODULES}/eva-icons/style/fonts/Eva-Icons.ttf"
    "${KIVOREL_NODE_MODULES}/eva-icons/style/eva-icons.css"
    "${KIVOREL_NODE_MODULES}/@fontsource/poppins/files/poppins-latin-400-normal.woff"
    "${KIVOREL_NODE_MODULES}/@fontsource/poppins/files/poppins-latin-500-normal.woff"
    "${KIVOREL_NODE_MODULES}/@fontsource/poppins/files/poppins-latin-600-normal.woff"
    "${KIVOREL_NODE_MODULES}/@fontsource/roboto/files/roboto-latin-400-normal.woff"
    "${KIVOREL_NODE_MODULES}/@fontsource/roboto/files/roboto-latin-700-normal.woff"
    "${KIVOREL_NODE_MODULES}/@fontsource/jetbrains-mono/files/jetbrains-mono-latin-500-normal.woff"
)
