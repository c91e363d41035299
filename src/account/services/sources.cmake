target_sources(kivorel_account PRIVATE
  services/user_id_notifier.h
  services/sign_in_session.h services/sign_in_session.cpp
  services/authenication_result.h
  services/authentication_service.h services/authentication_service.cpp)
