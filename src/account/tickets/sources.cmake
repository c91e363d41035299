target_sources(kivorel_account PRIVATE
  tickets/tickets_providers.h
  tickets/ticket_services.h tickets/ticket_services.cpp
  tickets/chat_messages_model.h tickets/chat_messages_model.cpp
  tickets/chat_controller.h tickets/chat_controller.cpp
  tickets/ticket_dialog_controller.h tickets/ticket_dialog_controller.cpp
  tickets/tickets_controller.h tickets/tickets_controller.cpp)
qt_target_qml_sources(kivorel_account QML_FILES
  tickets/qml/TicketsPage.qml tickets/qml/TicketRow.qml tickets/qml/TicketDialog.qml
  tickets/qml/ChatPage.qml tickets/qml/ChatDetail.qml tickets/qml/ChatMessages.qml)
# The chat view's pictures, under qrc:/assets/image/.
qt_add_resources(kivorel_account "kivorel_tickets_assets"
  PREFIX "/"
  BASE "${CMAKE_SOURCE_DIR}"
  FILES
    "${CMAKE_SOURCE_DIR}/assets/image/chat_2.svg"
    "${CMAKE_SOURCE_DIR}/assets/image/chat_5.svg")
