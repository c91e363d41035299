target_sources(kivorel_account PRIVATE
  plans/plan_services.h plans/plan_services.cpp
  plans/buy_plan_controller.h plans/buy_plan_controller.cpp
  plans/checkout_controller.h plans/checkout_controller.cpp)
qt_target_qml_sources(kivorel_account QML_FILES
  plans/qml/BuyPlanPage.qml plans/qml/PlanCardView.qml plans/qml/CheckoutPage.qml)
# The plan pictures, under qrc:/assets/image/.
qt_add_resources(kivorel_account "kivorel_plans_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/plans_1.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/plans_2.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/plans_3.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/plans_4.svg")
