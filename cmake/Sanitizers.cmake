# AddressSanitizer and UndefinedBehaviorSanitizer, as an INTERFACE library that
# every target links beside project_warnings: with SERIAL_ENGRAVER_SANITIZE on, it
# compiles and links that target instrumented and any finding aborts; off, it adds
# nothing. Imported libraries (GoogleTest, Qt) are left as Debian built them.
add_library(project_sanitizers INTERFACE)
if(SERIAL_ENGRAVER_SANITIZE)
  set(sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all)
  target_compile_options(project_sanitizers INTERFACE ${sanitize_flags} -fno-omit-frame-pointer)
  target_link_options(project_sanitizers INTERFACE ${sanitize_flags})
endif()
