target_sources(kivorel_account PRIVATE
  services/user_id_notifier.h
  services/sign_in_session.h services/sign_in_session.cpp)
